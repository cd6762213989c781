// Pictures of the output editor: both equaliser modes in the three languages, into main-window/.
#include "gallery/gallery.h"
#include "controls/state_button.h"
#include "model/shared_state.h"
#include "output/output_dlg.h"
#include "support/ui/output_editor_support.h"

// Both equaliser modes are drawn for every language, each in a fresh editor world. Mode 0 is saved
// as parametric and mode 1 as graphic, for example output-editor-graphic-tc.
GALLERY_PAGE("main-window", OutputEditor)
{
    static const char* Tags[3] = {"en", "sc", "tc"};
    for (int mode = 0; mode < 2; ++mode) {
        for (int language = 0; language < 3; ++language) {
            OutputEditorWorld world;
            LanguageFlag = language;
            ShowcaseSettings(*world.model);
            // Only channel 2's record gets the mode. The refresh then shows that channel with band
            // 9 marked and its edit highlighted.
            world.model->GetOutput(2)->SetEqMode(static_cast<std::uint8_t>(mode));
            COutputDlg& editor = *world.editor;
            editor.FillLanguageLists();
            if (!page.Check(editor.RefreshAndMarkPositions(), "refresh")) return;
            editor.MarkBandLabelAndGraph(9);
            editor.HighlightBandEdit(9, 2, true);
            page.Save(QStringLiteral("output-editor-%1-%2").arg(mode ? "graphic" : "parametric", Tags[language]),
                      editor.grab().toImage());
        }
    }
}
