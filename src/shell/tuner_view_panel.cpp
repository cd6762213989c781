// The main view's top-bar buttons and lists: window buttons, modes, pages, the editor panels,
// the two source lists, stereo, the level, the lock display and the WIFI restore's result.
#include <algorithm>
#include <cstring>

#include "controls/bit_button.h"
#include "controls/combo_button.h"
#include "link/link_state.h"
#include "model/frame_builders.h"
#include "model/input_choice.h"
#include "model/input_source_rules.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "presets/data_lock.h"
#include "model/ui_text.h"
#include "model/view_selection.h"
#include "protocol/device_frame.h"
#include "shell/shell_texts.h"
#include "shell/tuner_view.h"
#include "resources/view_skins.h"

namespace {
// Drop-list entries to sources and back.
constexpr int InputEntrySource[4] = {0, 2, 3, 1};
// Entry i of the input list stands for source InputEntrySource[i], so entries 0..3 give sources 0,
// 2, 3, 1; the second list has one more entry, 4, which is stored as 0xFF.
constexpr int SecondEntrySource[5] = {0, 2, 3, 1, 0xFF};
// The inverse of InputEntrySource: source 1 gives entry 3 and source 2 gives entry 1; any source
// outside 0..3 gives -1, which callers take as no entry to select.
int InputEntryOf(int source) {
    static constexpr int Entry[4] = {0, 3, 1, 2};
    return source >= 0 && source <= 3 ? Entry[source] : -1;
}
// Any source outside 0..3, such as the 0xFF stored for entry 4, maps to the last entry, 4.
int SecondEntryOf(int source) {
    return source >= 0 && source <= 3 ? InputEntryOf(source) : 4;
}
}  // namespace

void CTunerView::OnModeButton(int k) {
    // Pressing the button that the mode table already holds changes nothing and sends nothing.
    if (SystemRows.modeTable[96] == k) return;
    SelectModeButton(k, 1);
    SendSystemItem(SysModeTable, 0);
}

void CTunerView::OnPageButton(int id) {
    // Button 2561 opens page 1, 2562 opens page 0 and 2563 opens page 2; any other id, or the page
    // already shown, does nothing.
    const int page = id == 2561 ? 1 : id == 2562 ? 0 : id == 2563 ? 2 : -1;
    if (page >= 0 && page != currentPage_) SelectPage(page, true);
}

void CTunerView::ShowEditorPage(int, int mix) {
    // While button 1415 is checked (OnLockStateChanged keeps it equal to the data-lock state), the
    // overlay covers the editors and neither editor shows. Otherwise a nonzero mix shows the mix
    // panel and a zero mix shows the output editor.
    if (Button(1415)->GetCheck()) {
        parts_.lockOverlay->show();
        parts_.output->ShowEditor(false);
        parts_.mix->Widget()->hide();
    } else {
        parts_.lockOverlay->hide();
        parts_.mix->Widget()->setVisible(mix != 0);
        parts_.output->ShowEditor(mix == 0);
    }
    update();
}

void CTunerView::OnPanelToggle() {
    // The new state is the inverse of the button's check; it is applied to the panels first and
    // then written back to the button.
    const bool mix = !Button(2823)->GetCheck();
    ShowEditorPage(0, mix);
    Button(2823)->SetCheck(mix);
}

void CTunerView::OnMixPanelButton() {
    // This is the same toggle as OnPanelToggle, but it skips the lock check in ShowEditorPage and
    // keeps its state on button 2819.
    const bool mix = !Button(2819)->GetCheck();
    parts_.mix->Widget()->setVisible(mix);
    parts_.output->ShowEditor(!mix);
    Button(2819)->SetCheck(mix);
}

void CTunerView::OnDropListPicked(int id, int entry) {
    if (id == 2820) {
        // Entries outside 0..3 are ignored, and so is a pick of the source already in the input
        // row; otherwise the echo hold starts before the source is selected and sent.
        if (entry < 0 || entry > 3) return;
        const int source = InputEntrySource[entry];
        if (source == SystemRows.inputRow[0]) return;
        StartEchoHold();
        SelectInputSource(source, 1);
    } else if (id == 1310) {
        // The second list's entry is read from the list itself, not from the entry argument.
        const int at = secondList_->GetCurSel();
        if (at < 0 || at > 4) return;
        const int source = SecondEntrySource[at];
        if (source == SystemRows.optionRow[4]) return;
        // Entry 4 stores 0xFF here, which matches no source, so the mark below then reads 0.
        SystemRows.optionRow[4] = static_cast<std::uint8_t>(source);
        SendSystemItem(SysOptionRow, 0);
        // The mark is 1 only while the current input source equals the second source.
        StateFlags[StateSourceMark] = SystemRows.inputRow[0] == source ? 1 : 0;
        secondList_->update();
    }
}

void CTunerView::SelectInputSource(int s, int send) {
    // A source from the device outside 0..4 selects nothing and stores nothing.
    if (const int entry = InputEntryOf(s); entry >= 0 && inputList_) inputList_->SetCurSel(entry);
    // Only when send is set does a source in 0..4 become the current, stored and sent one; source
    // 4 is stored but has no input-list entry. The poll-reply count at the moment of the pick is
    // kept along with the picked flag.
    if (send && s >= 0 && s <= 4) {
        CurrentInputSource = s;
        SystemRows.inputRow[0] = static_cast<std::uint8_t>(s);
        sourcePicked_ = true;
        sourcePickReply_ = PollRepliesSeen.load();
        SendSystemItem(SysInputRow, 0);
    }
    // Every change of the current source passes here (the user's pick, the device's rows, a file):
    // the second-source menus, such as the advanced settings', then offer what it allows.
    OfferSecondSourceChoices(AuxInputMode.load(), CurrentInputSource.load());
    // These refreshes run even when nothing was sent, so a call with send 0 only brings the
    // display in line with the stored rows.
    RefreshGainPanel();
    parts_.mix->ShowRowsForSource(SystemRows.inputRow[0]);
    FillSecondSourceList(0, 0);
    StateFlags[StateSourceMark] = SystemRows.inputRow[0] == SystemRows.optionRow[4] ? 1 : 0;
    if (secondList_) secondList_->update();
}

void CTunerView::FillSecondSourceList(int, int) {
    if (!secondList_) return;
    secondList_->ResetContent();
    for (int i = 0; i < SecondSourceEntries; ++i)
        secondList_->AddString(QString::fromStdString(PickText(SecondSourceText(i), LanguageFlag)));
    // The list is refilled in the current language and pointed at the stored second source; a
    // stored value outside 0..3 selects entry 4.
    secondList_->SetCurSel(SecondEntryOf(SystemRows.optionRow[4]));
}

void CTunerView::FillInputSourceList() {
    if (!inputList_) return;
    inputList_->ResetContent();
    for (int i = 0; i < InputSourceEntries; ++i)
        inputList_->AddString(QString::fromStdString(PickText(InputSourceText(i), LanguageFlag)));
    // A stored source with no entry leaves the list without a selection.
    if (const int entry = InputEntryOf(SystemRows.inputRow[0]); entry >= 0) inputList_->SetCurSel(entry);
}

void CTunerView::OnStereoButton() {
    // Only a switch away from optionRow[2] = 0 asks first. It uses an OK/Cancel box (style 1)
    // whose code, -3 or -2, picks the prompt caption by language; any answer but 1 (OK) cancels.
    if (SystemRows.optionRow[2] == 0) {
        const int answer = parts_.dialogs->MessageBox(PickText(StereoNoteText, LanguageFlag),
                                                      LanguageFlag == 0 ? PromptCaptionEn : UiText(PromptCaptionCn), 1,
                                                      LanguageFlag == 0 ? -3 : -2);
        if (answer != 1) return;
    }
    // The new value follows the button's current check: checked stores 0 and unchecked stores 1.
    // ApplyStereoMode then sets the check to match the stored value.
    SystemRows.optionRow[2] = Button(4700)->GetCheck() ? 0 : 1;
    ApplyStereoMode();
    SendSystemItem(SysOptionRow, 0);
}

void CTunerView::ApplyStereoMode() {
    const bool stereo = SystemRows.optionRow[2] != 0;
    // In stereo, output channel 1 cannot stay selected, so the selection moves to channel 0 and
    // channel 1's select button is disabled.
    if (stereo && SelectedOutputChannel == 1) SelectOutputChannel(0);
    parts_.tiles->SetSelectButtonEnabled(1, !stereo);
    // While the L/R link is active, channel 1's position button is left as it is.
    if (!lrLinkActive_) {
        parts_.tiles->SetPositionButtonDisabledBitmaps(1, TilePositionDisabled, TilePositionDisabled);
        parts_.tiles->SetPositionButtonEnabled(1, !stereo);
    }
    Button(4700)->SetCheck(stereo);
}

void CTunerView::OnGainChanged() {
    StartEchoHold();
    const int v = parts_.gain->Level();
    // The level is stored in the input row at the byte that LevelByteIndex gives for the current
    // source.
    const int byte = LevelByteIndex(SystemRows.inputRow[0]);
    // A source outside 0..4 has no level byte: nothing is stored or sent.
    if (byte < 0 || v == SystemRows.inputRow[byte]) return;
    // The stored value is clamped to 0..66, while the comparison above uses the unclamped level; a
    // level of 70 stores 66.
    SystemRows.inputRow[byte] = static_cast<std::uint8_t>(std::clamp(v, 0, 66));
    // A zero in levelRow[6] is raised to 1, and a checked mute is cleared, before row 5 is
    // requested and the input row is sent.
    if (SystemRows.levelRow[6] == 0) SystemRows.levelRow[6] = 1;
    if (parts_.gain->MuteChecked()) parts_.gain->SetMuteChecked(false);
    RequestSystemRow5(1);
    SendSystemItem(SysInputRow, 0);
}

void CTunerView::OnLockStateChanged() {
    // With the lock on, the lock password is taken from the live parameter image and the overlay
    // hides both editors. With the lock off, the panel shown follows button 2823: checked shows
    // the mix panel.
    if (StateFlags[StateDataLockOn] == 1) {
        TakeLockPasswordFromImage(LiveParameterImage);
        parts_.lockOverlay->show();
        parts_.output->ShowEditor(false);
        parts_.mix->Widget()->hide();
    } else {
        parts_.lockOverlay->hide();
        const bool mix = Button(2823)->GetCheck();
        parts_.mix->Widget()->setVisible(mix);
        parts_.output->ShowEditor(!mix);
    }
    RefreshAllPanels();
    update();
    // Button 1415 is set last, to the same state that ShowEditorPage reads.
    Button(1415)->SetCheck(StateFlags[StateDataLockOn] == 1);
}

void CTunerView::OnDeviceItemResult(int ok) {
    const bool chinese = LanguageFlag != 0;
    // Over USB the busy flag is always cleared and the result box closes itself after 2000 ms. The
    // address is reset to its defaults only on success, and only while the advanced dialog is open
    // to show it.
    if (LinkType == LinkUsb) {
        TransferBusy = 0;
        if (ok) {
            parts_.dialogs->MessageBox(chinese ? WifiResetOkTextCn : WifiResetOkTextEn, std::string(), 0, 2000);
            if (parts_.dialogs->AdvancedDialogOpen()) {
                DeviceIpAddress.Set(DefaultDeviceIpAddress);
                DevicePort = DefaultDevicePort;
                parts_.dialogs->ShowAdvancedTcpAddress();
            }
        } else {
            parts_.dialogs->MessageBox(chinese ? WifiResetFailTextCn : WifiResetFailTextEn, std::string(), 0, 2000);
        }
    } else if (LinkType == LinkNetwork) {
        if (!ok) {
            // Refused: the module keeps its address, so the link and the address stay.
            TransferBusy = 0;
            parts_.dialogs->MessageBox(chinese ? WifiResetFailTextCn : WifiResetFailTextEn, std::string(), 0, 2000);
            return;
        }
        // On success the defaults are set, the connection is toggled and the defaults are set
        // again, so they stand after the toggle returns.
        DeviceIpAddress.Set(DefaultDeviceIpAddress);
        DevicePort = DefaultDevicePort;
        link_->conn.ToggleConnection();
        DeviceIpAddress.Set(DefaultDeviceIpAddress);
        DevicePort = DefaultDevicePort;
        if (parts_.dialogs->AdvancedDialogOpen()) parts_.dialogs->ShowAdvancedTcpAddress();
        parts_.dialogs->MessageBox(chinese ? UiText(WifiFailTextCn) : WifiFailTextEn, std::string(), 0, 2000);
    }
}
