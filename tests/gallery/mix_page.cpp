// Pictures of the input mixer: every input source's faces in the three languages, a row being
// edited and a channel routed by default, into main-window/.
#include <QLabel>

#include "gallery/gallery.h"
#include "controls/num_edit.h"
#include "input/mix_in_put_com.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/shared_state.h"
#include "model/view_selection.h"
#include "shell/view_state.h"
#include "support/model_world.h"

namespace {

// Each picture gets a fresh world: a quiet model, the language, model variant 2 and output channel
// 3 selected. Output 3's sixteen mix levels give every third input zero and the rest n * 6, so n =
// 4 shows 24 and n = 16 shows 96. The panel is built last, over that model.
struct MixWorld {
    MixWorld(int language) {
        model = StartQuietModel();
        LanguageFlag = language;
        ModelVariant = 2;
        SelectedOutputChannel = 3;
        for (int n = 1; n <= 16; ++n) model->GetOutput(3)->SetMixLevel(n, std::uint8_t(n % 3 == 0 ? 0 : n * 6));
        // The panel holds the model by reference. Members are destroyed in reverse order, so the
        // panel goes before the model it reads.
        panel = std::make_unique<CMixInPutCom>(*model);
        panel->InitControls();
    }
    // Puts the shared language back to 0 (English), so the next page does not start in this page's
    // language.
    ~MixWorld() { LanguageFlag = 0; }
    std::unique_ptr<CKTV_Data> model;
    std::unique_ptr<CMixInPutCom> panel;
};

const char* const Tags[3] = {"en", "sc", "tc"};

}  // namespace

GALLERY_PAGE("main-window", MixPage)
{
    struct Source {
        int source;
        const char* name;
    };
    for (int language = 0; language < 3; ++language) {
        // The numbers are the sources the panel is asked to show; the loop order only sets the
        // order of the pictures.
        for (const Source& s : {Source{1, "high-level"}, Source{3, "aux"}, Source{0, "spdif"}, Source{2, "bluetooth"}}) {
            MixWorld world(language);
            world.panel->ShowRowsForSource(s.source);
            page.Save(QStringLiteral("mix-%1-%2").arg(s.name, Tags[language]), world.panel->grab().toImage());
        }
        // Source 1 with default routing applied for output 3 and 21, and edit 2 lit as if being
        // edited. The check holds the picture to edit 11 showing 50.
        MixWorld routed(language);
        routed.panel->ShowRowsForSource(1);
        routed.panel->ApplyDefaultRouting(3, 21);
        routed.panel->Edit(2)->SetHighlight(true);
        page.Check(routed.panel->Edit(11)->GetValue() == 50, "centre routing shows 50 on AUX 1");
        page.Save(QStringLiteral("mix-centre-routed-%1").arg(Tags[language]), routed.panel->grab().toImage());
    }
}
