/*
 * A stand-alone output editor for unit tests. RecordingEditorHost records the editor's requests
 * and mirrors only channel selection and EQ resets back into the editor. OutputEditorWorld builds
 * the skin, the drawing objects, a quiet model, the host and the editor in the order they depend
 * on. ShowcaseSettings fills the model with values that make a picture worth looking at.
 * RestoreAnswer answers control prompts for as long as it lives, and the gesture helpers type into
 * or pick from editor controls.
 */
#include "support/ui/output_editor_support.h"

#include <QTest>

#include "controls/combo_button.h"
#include "controls/control_prompt.h"
#include "controls/drop_list.h"
#include "controls/num_edit.h"
#include "model/default_image.h"
#include "model/filter.h"
#include "model/speaker_positions.h"
#include "model/view_selection.h"
#include "platform/gui/dialog_results.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "support/model_world.h"
#include "support/ui/controls_support.h"

void RecordingEditorHost::ResetOutputEqFrequencies() {
    // Counts the reset and then redraws the bands.
    ++resets;
    if (editor) editor->RefreshEqBands();
}

void RecordingEditorHost::SelectOutputChannel(int channel) {
    // Every request is recorded, including those rejected as outside 0–11 or already selected.
    selections.push_back(channel);
    if (channel < 0 || channel > 11 || channel == SelectedOutputChannel) return;
    // The old channel's position marker is cleared before the selection moves, so only one marker
    // stays selected.
    if (editor) editor->SetPositionMarkerSelected(SpeakerAssignment(SelectedOutputChannel), false);
    SelectedOutputChannel = channel;
    if (editor) {
        editor->SetPositionMarkerSelected(SpeakerAssignment(channel), true);
        editor->RefreshAll();
    }
}

OutputEditorWorld::OutputEditorWorld() {
    // The controls application, skin and GUI objects must exist before the editor is created and
    // initialised.
    ControlsApp();
    InstallSkin();
    CreateGuiObjects();
    model = StartQuietModel();
    host.model = model.get();
    editor = std::make_unique<COutputDlg>();
    editor->OnInitDialog();
    // The dialog is initialised first, then bound to the model, and then given the host as owner.
    editor->BindOutputRoute(model.get());
    editor->SetOwner(&host);
    host.editor = editor.get();
}

OutputEditorWorld::~OutputEditorWorld() {
    // The editor goes before the model it is bound to, and ResetAll runs only after both are gone.
    editor.reset();
    model.reset();
    ResetAll();
}

void ShowcaseSettings(CKTV_Data& model) {
    // Channels 0–8 get these positions, and channels 9–11 get 0.
    const int positions[12] = {1, 3, 7, 9, 14, 17, 19, 20, 24, 0, 0, 0};
    InitSpeakerPositions();
    for (int c = 0; c < 12; ++c) SpeakerAssignment(c) = static_cast<std::uint8_t>(positions[c]);
    ApplyAssignedSpeakerPositions();
    for (int c = 0; c < 12; ++c) {
        CKTV_OutData& r = *model.GetOutput(c);
        // All 31 bands are first reset to their third-octave frequency, so only the five bands set
        // below differ.
        for (int i = 0; i < 31; ++i) r.GetBand(i)->ResetBand(ThirdOctaveFrequencies[static_cast<std::size_t>(i)]);
        const int gains[] = {236, 170, 260, 140, 215};
        for (int k = 0; k < 5; ++k) {
            // Bands 3, 9, 15, 21 and 27 get the gains in order and bandwidth indices 40, 60, 80,
            // 100 and 120.
            CFilter* b = r.GetBand(3 + 6 * k);
            b->SetGainSteps(gains[k]);
            b->SetBandwidthIndex(40 + 20 * k);
        }
        r.GetHighPass()->SetFreq(80, false);
        r.GetLowPass()->SetFreq(12500, false);
        r.GetHighPass()->SetSlope(3, false);
        r.GetLowPass()->SetSlope(1, false);
        r.GetHighPass()->SetXoverType(0, false);
        r.GetLowPass()->SetXoverType(1, false);
        // Gain falls by 10 per channel, from 540 on channel 0 to 430 on channel 11, while delay
        // grows by 96, reaching 1056 on channel 11.
        r.SetGain(static_cast<std::int16_t>(540 - 10 * c));
        r.SetDelay(static_cast<std::int16_t>(96 * c));
        r.UpdateCurve();
    }
    // The channel is set directly, without going through the host's SelectOutputChannel.
    SelectedOutputChannel = 2;
}

RestoreAnswer::RestoreAnswer(bool yes) : count_(std::make_shared<int>(0)) {
    // The handler and this object share the counter, so Questions() sees every prompt the handler
    // answers.
    auto count = count_;
    SetControlPromptHandler([count, yes](const ControlPromptRequest&) {
        ++*count;
        return yes ? IDYES : IDNO;
    });
}

// Installs an empty handler when the object goes.
RestoreAnswer::~RestoreAnswer() { SetControlPromptHandler({}); }

void TypeInto(CNumEdit* e, const QString& text) {
    QTest::mouseClick(e, Qt::LeftButton);
    e->selectAll();
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Escape);
    ProcessEvents();
}

bool PickFromList(CComBoxBtn* list, int index) {
    // The click at (20,10) opens the drop list, and a null list means it did not open.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(20, 10));
    CDropListBox* box = list->DropList();
    if (!box) return false;
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(index)).center());
    ProcessEvents();
    return true;
}
