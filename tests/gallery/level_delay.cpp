// Pictures of the level-and-delay page in the three languages: as refreshed, in each delay unit,
// with linked speaker groups and a selected column, and with an AUX layout, a channel without a
// position, the master off and the source flag set. Into dialogs/.
#include "controls/num_edit.h"
#include "gallery/gallery.h"
#include "model/input_choice.h"
#include "model/ktv_data.h"
#include "model/level_delay_rules.h"
#include "model/music_in_data.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "output/level_delay_dlg.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "support/model_world.h"
#include "support/ui/recording_view_ops.h"

namespace {

const char* const Tags[3] = {"en", "sc", "tc"};

// A front stage of three and two ways, a rear pair, centre and subwoofers on the twelve channels.
void Showcase(CKTV_Data& model, const std::array<int, 12>& positions) {
    InitSpeakerPositions();
    for (int c = 0; c < 12; ++c) SpeakerAssignment(c) = static_cast<std::uint8_t>(positions[std::size_t(c)]);
    ApplyAssignedSpeakerPositions();
    SpeakerGroups.Rebuild();
    for (int c = 0; c < 12; ++c) {
        CKTV_OutData& r = *model.GetOutput(c);
        r.SetGain(static_cast<std::int16_t>(560 - 25 * c));
        r.SetDelay(static_cast<std::int16_t>(40 + 52 * c));
        r.SetOutputOn(c == 5 ? 0 : 1);
        r.SetPolarity(c == 2 ? 1 : 0);
    }
    for (int i = 0; i < 4; ++i) model.GetMusicInput(i)->SetGain(600 - 90 * i);
    SystemRows.levelRow[0] = 52;
    SystemRows.levelRow[1] = 0;
    SystemRows.levelRow[6] = 1;
    CurrentInputSource = 1;
}

struct Scene {
    const char* name;
    std::array<int, 12> positions;
    int unit;
    bool linked;
    int aux;
};

}  // namespace

GALLERY_PAGE("dialogs", LevelDelayPage)
{
    const Scene scenes[] = {
        {"ms", {1, 2, 3, 7, 9, 13, 14, 16, 17, 19, 20, 24}, 1, false, 0},
        {"cm-linked", {1, 2, 3, 7, 9, 13, 14, 16, 17, 19, 20, 24}, 2, true, 1},
        {"inch-sparse", {6, 12, 22, 23, 0, 21, 15, 18, 0, 0, 0, 0}, 3, false, 2},
    };
    for (int language = 0; language < 3; ++language) {
        for (const Scene& scene : scenes) {
            std::unique_ptr<CKTV_Data> model = StartQuietModel();
            InstallSkin();
            CreateGuiObjects();
            LanguageFlag = language;
            Showcase(*model, scene.positions);
            SetAuxInputMode(scene.aux);
            // The sparse scene also has the master off and the source flag set (dark source mark).
            SystemRows.levelRow[4] = scene.aux == 2 ? 1 : 0;
            SystemRows.levelRow[6] = scene.aux == 2 ? 0 : 1;
            RecordingViewOps view;
            LevelDelayUnit = scene.unit;
            CLevel_Delay_Dlg dialog(model.get(), view);
            if (!page.Check(dialog.RefreshAll(), "refresh")) return;
            if (scene.linked) {
                for (int g = 0; g < DiagramGroupCount; ++g) {
                    const auto group = static_cast<DiagramGroup>(g);
                    if (GroupLinkState(SpeakerGroups, group) != 0) continue;
                    const bool front = group == DiagramGroup::FrontLeft || group == DiagramGroup::FrontRight;
                    dialog.OnLinkToggle(LinkToggleOf(group, front ? GroupKind(SpeakerGroups, group) : 0));
                }
                ChannelLinkTable[3] = 0;
                dialog.OnEditFocusStep(CLevel_Delay_Dlg::OutputEdit + 7, 39);
                dialog.ShowLinkMates(0);
                dialog.SelectColumn(0);
            }
            page.Save(QStringLiteral("level-delay-%1-%2").arg(scene.name, Tags[language]), dialog.grab().toImage());
        }
    }
    LanguageFlag = 0;
    LevelDelayUnit = 1;
    ResetAll();
}
