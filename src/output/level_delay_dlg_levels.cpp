// The level-and-delay page's levels, switches and input sources: the handlers of the master,
// input and output columns, the source buttons, the column selection, the keyboard focus order and
// the refresh of the whole page from the model.
#include <QLabel>
#include <algorithm>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/btn_png.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "controls/s_lamp.h"
#include "model/channel_links.h"
#include "model/input_choice.h"
#include "model/ktv_data.h"
#include "model/music_in_data.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "output/level_delay_dlg.h"
#include "shell/dialog_view_ops.h"

namespace {
// Upper bounds that slider readings are clamped to before they are stored. The master slider reads
// 0..66, and each input and output slider reads 0..600. Values taken from the spin boxes are not
// clamped here.
constexpr int MasterMax = 66, LevelMax = 600;
}  // namespace

// ---- master

void CLevel_Delay_Dlg::OnMasterLevel() { StoreMasterLevel(Spin(MasterSpin)->GetPos(), false, false); }

// `released` is true when the drag ends. It is passed through so that the keyboard focus moves to
// the master edit only then.
void CLevel_Delay_Dlg::OnMasterSlider(bool released) {
    StoreMasterLevel(std::clamp(Slider(MasterSlider)->GetValue(), 0, MasterMax), true, released);
}

// Writes the model only when the value differs from `MasterLevel()`. The column selection is
// cleared and the release focus is applied even when the value is unchanged.
void CLevel_Delay_Dlg::StoreMasterLevel(int v, bool fromSlider, bool released) {
    if (v != MasterLevel()) {
        // The device's echo of the old row must not undo the change before it is sent.
        view_.StartEchoHold();
        // The level is stored in two bytes, low byte first. For example, 300 gives
        // `levelRow[0]`=44 and `levelRow[1]`=1, and 66 gives 66 and 0.
        SystemRows.levelRow[0] = static_cast<std::uint8_t>(v & 0xFF);
        SystemRows.levelRow[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
        // A level change turns the master on.
        if (SystemRows.levelRow[6] == 0) {
            SystemRows.levelRow[6] = 1;
            Button(MasterSwitch)->SetCheck(true);
        }
        // Only the control that did not produce the value is moved, so the spin and the slider end
        // up showing the same level.
        if (fromSlider) Spin(MasterSpin)->SetPos(v);
        else Slider(MasterSlider)->SetValue(v);
        view_.RequestSystemRow5(1);
    }
    ClearColumnSelection();
    // The focus moves only on release, so a drag still in progress keeps the slider under the
    // mouse.
    if (released) Focus(MasterEdit);
}

void CLevel_Delay_Dlg::OnMasterSwitch() {
    // The button still shows the state from before the click, so the new state is its inverse. The
    // check is set to match only after the row has been written.
    const bool on = !Button(MasterSwitch)->GetCheck();
    view_.StartEchoHold();
    SystemRows.levelRow[6] = on ? 1 : 0;
    view_.RequestSystemRow5(1);
    Button(MasterSwitch)->SetCheck(on);
    ClearColumnSelection();
}

// ---- inputs

void CLevel_Delay_Dlg::OnInputLevel(int i, bool fromSlider, bool released) {
    // Yields null without a model or for an index outside `0..InputColumns-1`. In that case the
    // handler leaves the controls untouched.
    CMusic_InData* input = model_ && i >= 0 && i < InputColumns ? model_->GetMusicInput(i) : nullptr;
    if (!input) return;  // a source without a record in the model
    // A slider reading is clamped to 0..600. A spin reading is taken as it is.
    const int v = fromSlider ? std::clamp(Slider(InputSlider + i)->GetValue(), 0, LevelMax) : Spin(InputSpin + i)->GetPos();
    // The gain is written only when it changed, but both controls are resynchronised either way.
    if (v != input->GetGain()) input->SetGain(v);
    if (fromSlider) Spin(InputSpin + i)->SetPos(v);
    else Slider(InputSlider + i)->SetValue(v);
    ClearColumnSelection();
    if (released) Focus(InputEdit + i);
}

void CLevel_Delay_Dlg::MarkSourceButtons() {
    const int current = CurrentInputSource.load();
    // Only the sources with a level column in the model are ever marked.
    for (int i = 0; i < InputColumns; ++i) Button(SourceButton + i)->SetCheck(i <= 3 && i == current);
}

void CLevel_Delay_Dlg::OnInputSource(int k) {
    if (k < 0 || k >= InputColumns) return;
    // Falls back to the shared `InputEqPage` when the dialog has no page of its own.
    InputSourcePage* inputPage = inputPage_ ? inputPage_ : InputEqPage;
    // The message carries the flag and source from before this call changes them, because
    // arguments are evaluated at the call.
    if (inputPage) PostMessage(inputPage, WM_INPUT_SOURCE_SYNC, SystemRows.levelRow[4], CurrentInputSource.load());
    // A set `levelRow[4]` flag is cleared and sent as system item 5 before the source itself is
    // handled, and the buttons are reskinned to match.
    if (SystemRows.levelRow[4] != 0) {
        SystemRows.levelRow[4] = 0;
        view_.SendSystemItem(5, 0);
        SkinSourceButtons();
    }
    // Choosing the source that is already current sends nothing. Otherwise the row, the marks, the
    // input page's button and system item 2 are updated in that order.
    if (k != CurrentInputSource.load()) {
        CurrentInputSource = k;
        SystemRows.inputRow[0] = static_cast<std::uint8_t>(k);
        MarkSourceButtons();
        if (inputPage) inputPage->RefreshSourceButton(k, AuxInputMode.load());
        view_.SendSystemItem(2, 0);
    }
    ClearColumnSelection();
}

void CLevel_Delay_Dlg::OnInputSourceSync(int sourceFlag, int source) {
    // Each part is redrawn only where the given value differs from what this dialog holds.
    if (sourceFlag != SystemRows.levelRow[4]) SkinSourceButtons();
    if (source != CurrentInputSource.load()) MarkSourceButtons();
}

void CLevel_Delay_Dlg::OnSourceRemark(int source) {
    if (source == CurrentInputSource.load()) MarkSourceButtons();
}

// ---- outputs

void CLevel_Delay_Dlg::OnOutputLevel(int c, bool fromSlider, bool released) {
    // Returns silently for a column outside `0..OutputColumns-1` or one that has no record.
    CKTV_OutData* r = c >= 0 && c < OutputColumns ? Output(c) : nullptr;
    if (!r) return;
    const int v = fromSlider ? std::clamp(Slider(OutputSlider + c)->GetValue(), 0, LevelMax) : Spin(OutputSpin + c)->GetPos();
    if (v != r->GetGain()) {
        // The value fits `int16_t` from the slider, which is clamped to 0..600. Spin values are
        // passed unclamped.
        r->SetGain(static_cast<std::int16_t>(v));
        // Unlike the input handler, the controls are resynchronised only when the gain actually
        // changed.
        if (fromSlider) Spin(OutputSpin + c)->SetPos(v);
        else Slider(OutputSlider + c)->SetValue(v);
        // A level change turns the channel's sound on.
        if (r->GetOutputOn() == 0) {
            r->SetOutputOn(1);
            Button(SoundOn + c)->SetCheck(true);
        }
    }
    // Linked channels are redrawn and their icons checked even when this channel's gain did not
    // change.
    ShowLinkMates(c);
    SelectColumn(c, false);
    if (released) Focus(OutputEdit + c);
}

void CLevel_Delay_Dlg::OnSoundOn(int c) {
    CKTV_OutData* r = c >= 0 && c < OutputColumns ? Output(c) : nullptr;
    if (!r) return;
    const bool on = !Button(SoundOn + c)->GetCheck();
    // Remembered for `CopySoundOnToMates`, which applies this last choice to the linked channels,
    // so it must run after this handler.
    lastOn_ = on ? 1 : 0;
    r->SetOutputOn(on ? 1 : 0);
    Button(SoundOn + c)->SetCheck(on);
    SelectColumn(c);
}

void CLevel_Delay_Dlg::OnPolarity(int c) {
    CKTV_OutData* r = c >= 0 && c < OutputColumns ? Output(c) : nullptr;
    if (!r) return;
    // As with the sound switch, the new state is the inverse of the check from before the click.
    const bool inverted = !Button(PolaritySwitch + c)->GetCheck();
    r->SetPolarity(inverted ? 1 : 0);
    Button(PolaritySwitch + c)->SetCheck(inverted);
    SelectColumn(c);
}

void CLevel_Delay_Dlg::ShowLinkMates(int c) {
    // `LinkedChannels` may name channels at or above `OutputColumns`. Those have no level
    // controls, so only their icon is checked.
    for (int i : LinkedChannels(c)) {
        CKTV_OutData* mate = Output(i);
        if (!mate) continue;
        if (i < OutputColumns) {
            // A linked channel's stored gain is clamped to 0..600 for display only. The model
            // keeps its value.
            const int gain = std::clamp(mate->GetGain(), 0, LevelMax);
            Spin(OutputSpin + i)->SetPos(gain);
            Slider(OutputSlider + i)->SetValue(gain);
        }
        SetIcon(i, true);
    }
}

// `checkIcons` decides whether the linked channels' icons are checked as well as their sound
// state.
void CLevel_Delay_Dlg::CopySoundOnToMates(int c, bool checkIcons) {
    for (int i : LinkedChannels(c)) {
        CKTV_OutData* mate = Output(i);
        if (!mate) continue;
        mate->SetOutputOn(static_cast<std::uint8_t>(lastOn_));
        if (i < OutputColumns) Button(SoundOn + i)->SetCheck(lastOn_ != 0);
        if (checkIcons) SetIcon(i, true);
    }
}

// ---- column selection and focus

void CLevel_Delay_Dlg::SetIcon(int channel, bool checked) {
    // Only channels 0..11 have an icon triple. Other values are ignored.
    if (channel < 0 || channel >= 12) return;
    if (CBtnPng* icon = Png(triples_[static_cast<std::size_t>(channel)].icon)) icon->SetCheck(checked);
}

// With `evenIfCurrent` false, reselecting the current column does nothing. For example, with
// `column_`=2, `SelectColumn(2, false)` returns at once.
void CLevel_Delay_Dlg::SelectColumn(int a, bool evenIfCurrent) {
    if (!evenIfCurrent && a >= 0 && a == column_) return;
    if (column_ >= 0) {
        SetIcon(column_, false);
        // The old column's linked channels are unchecked too, because `ShowLinkMates` checked
        // them.
        for (int i : LinkedChannels(column_)) SetIcon(i, false);
    }
    // An index outside 0..11 clears the selection. For example, `a`=15 leaves `column_` at -1 with
    // no icon checked.
    column_ = a >= 0 && a < 12 ? a : -1;
    if (column_ >= 0) SetIcon(column_, true);
}

void CLevel_Delay_Dlg::OnEditFocusStep(int id, int direction) {
    // `LevelFocusStep` picks the next edit in the given direction, skipping the columns that
    // `IsShown` rejects.
    const int to = LevelFocusStep(id, direction, [this](int c) { return IsShown(c); });
    Focus(to);
    if (to >= OutputEdit && to < OutputEdit + OutputColumns) {
        const int c = to - OutputEdit;
        ShowLinkMates(c);
        SelectColumn(c, false);
        // Checks the icon again, because `SelectColumn` returns early when `c` is already the
        // current column.
        SetIcon(c, true);
    } else if (to >= DelayEdit && to < DelayEdit + DelayPlaces) {
        // A delay edit selects the column given by its spin's `GetIndex`, not by the edit's own
        // position.
        SelectColumn(Spin(DelaySpin + to - DelayEdit)->GetIndex(), false);
    } else {
        ClearColumnSelection();
    }
}

void CLevel_Delay_Dlg::RepairFocus() {
    // Focus already on a numeric edit is left where it is.
    if (dynamic_cast<CNumEdit*>(focusWidget())) return;
    Focus(MasterEdit);
    ClearColumnSelection();
}

// ---- the operations nothing on the form calls

void CLevel_Delay_Dlg::UpdateLamps(std::span<const std::uint8_t> pollReply) {
    std::array<CSLamp*, LevelLampCount> lamps{};
    // One lamp per level column, in column order, is collected for `FeedLevelLamps` to update from
    // the poll reply.
    for (int c = 0; c < LevelLampCount; ++c) lamps[static_cast<std::size_t>(c)] = LampOf(c);
    FeedLevelLamps(lamps, pollReply);
}

void CLevel_Delay_Dlg::RelayoutInputs() {
    // Input columns 0 and 2 are hidden entirely: their edit, slider and source button.
    for (int i : {0, 2})
        for (int id : {InputEdit + i, InputSlider + i, SourceButton + i})
            if (QWidget* w = Find<QWidget>(id)) w->hide();
    // Columns 1, 3, 4 and 5 move into stored places 0 to 3 in that order, so column 4 takes place
    // 2. Edits get the full rectangle, while sliders and buttons keep their size and only move.
    const int moved[4] = {1, 3, 4, 5};
    for (std::size_t to = 0; to < 4; ++to) {
        const int from = moved[to];
        Edit(InputEdit + from)->setGeometry(inputEditPlaces_[to]);
        Slider(InputSlider + from)->move(inputSliderPlaces_[to].topLeft());
        Button(SourceButton + from)->move(inputButtonPlaces_[to].topLeft());
    }
    SkinSourceButtons();
    MarkSourceButtons();
}

// ---- refresh

bool CLevel_Delay_Dlg::RefreshAll() {
    // Without a model there is nothing to show, which counts as success. A false result from any
    // `ShowValue` stops the refresh, leaving the later controls as they were.
    if (!model_) return true;
    // Master.
    const int master = MasterLevel();
    if (!ShowValue(Spin(MasterSpin), master)) return false;
    // The slider is clamped to 0..66, while the spin above receives the raw level.
    Slider(MasterSlider)->SetValue(std::clamp(master, 0, MasterMax));
    Button(MasterSwitch)->SetCheck(SystemRows.levelRow[6] != 0);
    indicator_->setVisible(LrLinkOn.load() != 0);

    // Inputs: the four music inputs of the model; AUX2 and AUX3 only as source buttons, by layout.
    for (int i = 0; i < 4; ++i) {
        // Inputs missing from the model are skipped, leaving their controls as they were.
        CMusic_InData* input = model_->GetMusicInput(i);
        if (!input) continue;
        if (!ShowValue(Spin(InputSpin + i), input->GetGain())) return false;
        Slider(InputSlider + i)->SetValue(std::clamp(input->GetGain(), 0, LevelMax));
        Edit(InputEdit + i)->setEnabled(true);
        Slider(InputSlider + i)->Enable(true);
    }
    const int layout = AuxInputMode.load();
    // Layout 0 shows both extra source buttons, layout 1 only button 4, and any other value
    // neither.
    Button(SourceButton + 4)->setVisible(layout == 0 || layout == 1);
    Button(SourceButton + 5)->setVisible(layout == 0);
    MarkSourceButtons();
    ClearColumnSelection();

    // Outputs 1 to 8.
    const bool chinese = LanguageFlag.load() != 0;
    for (int c = 0; c < OutputColumns; ++c) {
        CKTV_OutData* r = Output(c);
        if (!r) continue;
        if (!ShowValue(Spin(OutputSpin + c), r->GetGain())) return false;
        Slider(OutputSlider + c)->SetValue(std::clamp(r->GetGain(), 0, LevelMax));
        Button(SoundOn + c)->SetCheck(r->GetOutputOn() != 0);
        Button(PolaritySwitch + c)->SetCheck(r->GetPolarity() != 0);
        // Only an assignment in `1..SpeakerPositionMax` counts as placed. For example, 0 or a
        // value above the maximum selects label 0 and hides the column's controls.
        const int p = SpeakerAssignment(c);
        const bool placed = p >= 1 && p <= SpeakerPositionMax;
        const int label = PositionLabelBitmap(placed ? p : 0, chinese);
        Button(PositionLabel + c)->SetDisabledBitmaps(label, label);
        for (int id : {OutputEdit + c, OutputSlider + c, SoundOn + c, PolaritySwitch + c, Lamp + c, PositionLabel + c})
            if (QWidget* w = Find<QWidget>(id)) w->setVisible(placed);
        // An unplaced column shows the blank label in place of its hidden controls.
        Button(BlankLabel + c)->setVisible(!placed);
    }
    // The diagram is refreshed last, and its result becomes the result of the whole refresh.
    return RefreshDiagram();
}
