// Pictures of the input side in the three languages: the input equaliser page in both equaliser
// modes, with a band marked and a source without a record, its input-source panel in each source
// layout, and the advanced input settings with the noise gate off and on; into main-window/ and
// dialogs/.
#include "controls/control_prompt.h"
#include "core/reset_all.h"
#include "gallery/dialog_picture.h"
#include "gallery/gallery.h"
#include "input/input_dlg.h"
#include "input/input_mode_dlg.h"
#include "input/input_noise.h"
#include "model/default_image.h"
#include "model/input_choice.h"
#include "model/ktv_data.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "platform/gui/dialog_results.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "shell/view_state.h"
#include "support/ui/recording_input_host.h"
#include "support/ui/recording_view_ops.h"

namespace {

void PrepareInput()
{
    InstallSkin();
    CreateGuiObjects();
    ResetAll();
    BuildDefaultImage();
}

// A record with a few bands lifted and cut, so that the graph and the columns show something.
void Showcase(CKTV_Data& model)
{
    CMusic_InData* in = model.GetMusicInput(1);
    const int spread[15] = {20, 32, 53, 87, 143, 235, 386, 632, 1035, 1696, 2778, 4551, 7455, 12210, 20000};
    for (int i = 0; i < 15; ++i) {
        in->GetBand(i)->ResetBand(spread[i]);
        in->GetBand(i)->SetBandwidthIndex(95);  // an octave wide
    }
    const int gains[] = {260, 240, 180, 150, 200, 230, 290, 170};
    for (int i = 0; i < 8; ++i) in->GetBand(i * 2)->SetGainSteps(gains[i]);
}

}  // namespace

GALLERY_PAGE("main-window", InputEqPage)
{
    PrepareInput();
    SetControlPromptHandler([](const ControlPromptRequest&) { return IDNO; });
    for (int language = 0; language < 3; ++language) {
        for (int mode = 0; mode < 2; ++mode) {
            LanguageFlag = language;
            CKTV_Data model;
            model.LoadFromImage(LiveParameterImage, 0);

            CurrentInputSource = 1;
            AuxInputMode = 0;
            InputSourceType = 0;
            RecordingInputHost host;
            CInPutDlg dlg(host);
            if (!page.Check(dlg.OnInitDialog(), "page set up")) return;
            dlg.AttachModel(&model);
            // After the graph laid the curves out for its plot, as the program's edits come.
            Showcase(model);
            model.GetMusicInput(1)->SetEqMode(mode);
            dlg.RefreshSourceButton();
            dlg.RefreshPage(0);
            dlg.MarkBandAndRedraw(6);
            dlg.HighlightBandEdit(6, 2, true);
            page.Save(QStringLiteral("input-eq-%1-%2").arg(mode ? "graphic" : "parametric", LanguageTag(language)),
                      dlg.grab().toImage());
        }
        // Layout 1 with the fourth AUX source, which has no record: the band columns are disabled.
        CKTV_Data model;
        model.LoadFromImage(LiveParameterImage, 0);
        RecordingInputHost host;
        CInPutDlg dlg(host);
        dlg.OnInitDialog();
        dlg.AttachModel(&model);
        AuxInputMode = 1;
        CurrentInputSource = 4;
        dlg.RefreshPage(0);
        page.Check(!dlg.BandEditingEnabled(), "no record, no editing");
        page.Save(QStringLiteral("input-eq-no-record-%1").arg(LanguageTag(language)), dlg.grab().toImage());
    }
    SetControlPromptHandler({});
    ResetAll();
}

GALLERY_PAGE("main-window", InputSourcePanel)
{
    PrepareInput();
    struct State {
        int layout, source;
    };
    for (int language = 0; language < 3; ++language) {
        LanguageFlag = language;
        for (const State& s : {State{0, 4}, State{1, 3}, State{2, 1}}) {
            AuxInputMode = s.layout;
            CurrentInputSource = s.source;
            CInMode_Dlg panel;
            page.Check(panel.OnInitDialog(), "panel art");
            QImage ground(panel.size(), QImage::Format_RGB32);
            ground.fill(QColor(30, 33, 40));
            panel.CaptureBackground(ground);
            panel.ShowLayout();
            panel.MarkSource();
            page.Save(QStringLiteral("input-source-panel-layout%1-%2").arg(s.layout).arg(LanguageTag(language)),
                      panel.grab().toImage());
        }
    }
    ResetAll();
}

GALLERY_PAGE("dialogs", AdvancedInputSettings)
{
    PrepareInput();
    RecordingViewOps view;
    for (int language = 0; language < 3; ++language) {
        LanguageFlag = language;
        for (int gate : {0, 45}) {
            SystemRows.optionRow[6] = 25;
            SystemRows.levelRow[3] = static_cast<std::uint8_t>(gate);
            CInputNoise dialog(view, nullptr);
            page.Save(QStringLiteral("advanced-input-%1-%2").arg(gate ? "gate-on" : "gate-off", LanguageTag(language)),
                      DialogPicture(&dialog));
        }
    }
    ResetAll();
}
