// The input equaliser page's sources: the current input source, the source layout and the second
// source with their buttons, the system items they send, the page lock and the load of the page
// from the model. Sources 4..6 have no music-input record: the page shows them with band editing
// disabled, never reading past the four records.
#include <QMenu>

#include <algorithm>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/num_edit.h"
#include "controls/response_graph.h"
#include "controls/state_button.h"
#include "input/input_dlg.h"
#include "input/input_mode_dlg.h"
#include "input/input_page_host.h"
#include "model/input_source_rules.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "protocol/device_frame.h"
#include "resources/input_template.h"
#include "shell/view_state.h"

using namespace input_layout;

namespace {

bool Chinese() { return LanguageFlag.load() != 0; }
// The lock lives in byte 4 of the level row. Any non-zero value locks the page;
// PrepareSourceChange resets it to 0.
bool PageLocked() { return SystemRows.levelRow[4] != 0; }
int Layout() { return AuxInputMode.load(); }
int Source() { return CurrentInputSource.load(); }

// The source button of a source (0..5), or 0.
int SourceButtonOf(int source) { return source >= 0 && source < SourceButtons ? SourceFirst + source : 0; }

}  // namespace

// ---- loading

void CInPutDlg::ShowSourcePicture()
{
    // The clamped source picks one of seven consecutive picture ids from the language's base;
    // source 3 in English gives 452 + 3 = 455.
    const int s = std::clamp(Source(), 0, 6);
    const unsigned id = static_cast<unsigned>((Chinese() ? 459 : 452) + s);
    BitButton(SourcePicture)->SetDisabledBitmaps(id, id);
    BitButton(SourcePicture)->update();
}

void CInPutDlg::ShowSecondSourceButton()
{
    // The offset c is added to both the normal and the hover base, so both pictures follow the
    // same choice.
    const int c = SecondSourceFromValue(InputSourceType.load());
    const unsigned normal = static_cast<unsigned>((Chinese() ? 3100 : 3120) + c);
    const unsigned hover = static_cast<unsigned>((Chinese() ? 3110 : 3130) + c);
    BitButton(SecondSource)->SetBitmaps(normal, hover, hover);
}

void CInPutDlg::SkinSourceButtons(bool locked)
{
    const bool cn = Chinese();
    for (int i = 0; i < SourceButtons; ++i) {
        const unsigned n = static_cast<unsigned>((cn ? 8130 : 8100) + i);
        // Unlocked, a button's checked picture is its third picture (n + 20); locked, it comes
        // from a separate set at the same offset i.
        const unsigned checked = locked ? static_cast<unsigned>((cn ? 8200 : 8210) + i) : n + 20;
        BitButton(SourceFirst + i)->SetBitmaps(n, n + 10, n + 20, checked, checked, checked);
    }
}

// editing_ follows the controls, so BandEditingEnabled reports what the user sees. Disabling also
// drops the label mark and the edit highlight, so no band stays marked on a page that cannot be
// edited.
void CInPutDlg::EnableBandEditing(bool enable)
{
    editing_ = enable;
    for (int id : {int(AllBypass), int(EqMode), int(ResetButton)}) BitButton(id)->setEnabled(enable);
    for (int i = 0; i < BandCount; ++i) {
        for (int id : {BandFreq + i, BandQ + i, BandGain + i}) Edit(id)->setEnabled(enable);
        // Bands 16..31 stay as their set-up left them.
        if (i < ShownBands) {
            Slider(BandSlider + i)->Enable(enable);
            StateButton(BandBypass + i)->setEnabled(enable);
        }
    }
    if (!enable) {
        MarkBandLabel(0, false);
        HighlightBandEdit(0, 0, false);
    }
    graph_->EnableGraph(enable);
}

void CInPutDlg::LoadInput()
{
    LoadBands();
    ShowSourcePicture();
    ShowSecondSourceButton();
    if (Record()) graph_->ShowMusicInput(Source());
    graph_->SetMode(CFStatic::ModeMusic);
    // Editing is on only with a record and an unlocked page, so sources without a record and a
    // locked page both load read-only.
    EnableBandEditing(Record() != nullptr && !PageLocked());
}

// The flag is not read. All layout buttons are cleared before the current one is checked, and
// layouts outside 0..2 are clamped. Layout 1 hides source button 5, layout 2 buttons 4 and 5;
// nothing here shows them again. LoadInput at the end reloads the bands on every refresh.
void CInPutDlg::RefreshPage(int)
{
    ShowSourcePicture();
    for (int k = 0; k < LayoutCount; ++k) BitButton(LayoutFirst + k)->SetCheck(false);
    panel_->ShowLayout();
    const int layout = std::clamp(Layout(), 0, 2);
    BitButton(LayoutFirst + layout)->SetCheck(true);
    if (layout == 1) BitButton(SourceFirst + 5)->hide();
    if (layout == 2) {
        BitButton(SourceFirst + 4)->hide();
        BitButton(SourceFirst + 5)->hide();
    }
    panel_->MarkSource();
    if (const int b = SourceButtonOf(Source())) BitButton(b)->SetCheck(true);
    LoadInput();
}

// ---- the source check and source changes

bool CInPutDlg::RefreshSourceButton()
{
    // InputSourceType is rewritten even when kept. Returns true when the second source stands;
    // otherwise it redraws the button and returns false.
    const int before = InputSourceType.load();
    const int kept = CheckSecondSource(Layout(), Source(), before);
    InputSourceType = kept;
    if (kept == before) return true;
    ShowSecondSourceButton();
    return false;
}

void CInPutDlg::RefreshSourceButton(int, int)
{
    RefreshSourceButton();
}

// Unlocks before a source change: clears the lock byte, sends the level row and reskins. Does
// nothing on an unlocked page.
void CInPutDlg::PrepareSourceChange()
{
    if (!PageLocked()) return;
    SystemRows.levelRow[4] = 0;
    BitButton(SecondSource)->SetCheck(false);
    host_.SendSystemItem(SysLevelRow);
    ApplyPageLock();
}

// Keeps the shared source and byte 0 of the input row in step; the row goes out only when the
// caller sends SysInputRow.
void CInPutDlg::SetSource(int source)
{
    CurrentInputSource = source;
    SystemRows.inputRow[0] = static_cast<std::uint8_t>(source);
}

// The page is unlocked even when the source is unchanged, before the early return. The old button
// is unchecked while Source() still names it. Then the source is stored, checked against the
// second source, sent, the page redrawn and the view's queue drained.
void CInPutDlg::SelectSource(int source)
{
    PrepareSourceChange();
    if (source == Source()) return;
    if (const int b = SourceButtonOf(Source())) BitButton(b)->SetCheck(false);
    SetSource(source);
    RefreshSourceButton();
    host_.SendSystemItem(SysInputRow);
    RefreshPage(0);
    host_.DrainPendingMessages();
}

void CInPutDlg::OnInputSourcePicked(int source)
{
    // The panel only reports its own buttons' sources; anything else changes nothing.
    if (source < 0 || source > 6) return;
    PrepareSourceChange();
    // Unlike SelectSource, a pick of the current source still sends the row and refreshes the
    // page.
    if (source != Source())
        if (const int b = SourceButtonOf(Source())) BitButton(b)->SetCheck(false);
    SetSource(source);
    RefreshSourceButton();
    host_.SendSystemItem(SysInputRow);
    RefreshPage(1);
    host_.DrainPendingMessages();
}

// A repeat of the current layout only rechecks its button, after unlocking. Otherwise the buttons
// the old layout hid are shown again, and RefreshPage hides the new layout's ones. SourceForLayout
// works from the old source, before it is replaced.
void CInPutDlg::SelectSourceLayout(int layout)
{
    if (layout < 0 || layout > 2) return;
    PrepareSourceChange();
    const int old = Layout();
    if (layout == old) {
        BitButton(LayoutFirst + layout)->SetCheck(true);
        return;
    }
    if (old == 1) BitButton(SourceFirst + 5)->show();
    if (old == 2) {
        BitButton(SourceFirst + 4)->show();
        BitButton(SourceFirst + 5)->show();
    }
    for (int k = 0; k < LayoutCount; ++k) BitButton(LayoutFirst + k)->SetCheck(false);
    const int source = SourceForLayout(layout, Source());
    if (const int b = SourceButtonOf(Source())) BitButton(b)->SetCheck(false);
    AuxInputMode = layout;
    SetSource(source);
    RefreshSourceButton();
    host_.SendSystemItem(SysInputRow);
    RefreshPage(1);
    host_.DrainPendingMessages();
}

void CInPutDlg::SelectLayoutAndSource(int layout, int source)
{
    // Unlike the other changes, this one neither unlocks the page, nor checks the second source,
    // nor drains the view's queue.
    if (layout < 0 || layout > 2 || source < 0 || source > 6) return;
    if (Layout() == 2 && layout != 2) BitButton(SourceFirst + 5)->show();
    if (const int b = SourceButtonOf(Source())) BitButton(b)->SetCheck(false);
    AuxInputMode = layout;
    SetSource(source);
    host_.SendSystemItem(SysInputRow);
    RefreshPage(1);
}

// Shows again the source buttons that RefreshPage hides for the current layout, and leaves the
// current source's button unchecked.
void CInPutDlg::ReskinSourceButtons()
{
    ShowSecondSourceButton();
    BitButton(UpperOption)->SetCheck(false);
    BitButton(LowerOption)->SetCheck(false);
    ArrangeSourceButtons();
    if (Layout() == 1) BitButton(SourceFirst + 5)->show();
    if (Layout() == 2) {
        BitButton(SourceFirst + 4)->show();
        BitButton(SourceFirst + 5)->show();
    }
    if (const int b = SourceButtonOf(Source())) BitButton(b)->SetCheck(false);
    ShowSecondSourceButton();
}

// ---- second source and options

std::array<bool, 7> CInPutDlg::SecondSourceMenuState() const
{
    std::array<bool, 7> on{};
    // Menu position p takes its availability straight from InputChoiceRecord entry p.
    for (std::size_t p = 0; p < on.size(); ++p) on[p] = InputChoiceRecord.Available[p] != 0;
    return on;
}

void CInPutDlg::ShowSecondSourceMenu()
{
    static const char* const En[7] = {"S/PDIF", "Hi.Level", "Phone", "AUX1", "AUX2", "AUX3", "OFF"};
    static const char* const Cn[7] = {"数字", "高电平", "蓝牙", "AUX1", "AUX2", "AUX3", "关闭"};
    QMenu menu(this);
    const std::array<bool, 7> on = SecondSourceMenuState();
    for (int p = 0; p < 7; ++p) {
        QAction* a = menu.addAction(QString::fromUtf8(Chinese() ? Cn[p] : En[p]));
        // The data is SourceMenuFirst + p, so the choice is recovered by subtraction whatever
        // trackMenu returns.
        a->setData(SourceMenuFirst + p);
        a->setEnabled(on[static_cast<std::size_t>(p)]);
    }
    CBitButton* button = BitButton(SecondSource);
    const QPoint at = button->mapToGlobal(QPoint(0, button->height() + 2));
    // When set, trackMenu replaces the modal exec, so no menu appears.
    QAction* chosen = trackMenu ? trackMenu(menu, at) : menu.exec(at);
    // A greyed entry cannot be picked.
    if (!chosen || !chosen->isEnabled() || !chosen->data().isValid()) return;
    SetSecondSource(chosen->data().toInt() - SourceMenuFirst);
}

void CInPutDlg::SetSecondSource(int choice)
{
    // Rejects out-of-range and unchanged choices. Choice 6 is stored in the option row as 255, the
    // others as themselves; for example, choice 2 writes 2.
    if (choice < 0 || choice > 6 || choice == InputSourceType.load()) return;
    InputSourceType = choice;
    InputChoiceRecord.CurrentChoice = choice;
    ShowSecondSourceButton();
    // The choice lives in byte 4 of the option row, where the view reads it back after every read
    // of the device: that row goes out with it, or the next read would undo the choice.
    SystemRows.optionRow[4] = static_cast<std::uint8_t>(choice < 6 ? choice : 255);
    host_.SendSystemItem(SysInputRow);
    host_.SendSystemItem(SysOptionRow);
}

void CInPutDlg::CheckUpperOption()
{
    // The two options are exclusive on screen; only the input row is sent, and nothing is written
    // into it here.
    BitButton(UpperOption)->SetCheck(true);
    BitButton(LowerOption)->SetCheck(false);
    host_.SendSystemItem(SysInputRow);
}

void CInPutDlg::CheckLowerOption()
{
    BitButton(LowerOption)->SetCheck(true);
    BitButton(UpperOption)->SetCheck(false);
    host_.SendSystemItem(SysInputRow);
}

// ---- page lock and notices

void CInPutDlg::ApplyPageLock()
{
    // The same rule as LoadInput: editing needs an unlocked page and a record.
    const bool locked = PageLocked();
    SkinSourceButtons(locked);
    EnableBandEditing(!locked && Record() != nullptr);
}

void CInPutDlg::OnSourceNotice(int source)
{
    // The source is only taken over and shown; the page is not unlocked and nothing is sent.
    if (source < 0 || source > 6 || source == Source()) return;
    if (const int b = SourceButtonOf(Source())) BitButton(b)->SetCheck(false);
    SetSource(source);
    RefreshPage(0);
}

void CInPutDlg::OnLevelPageNotice(int lock, int source)
{
    // A lock notice drops the second-source check and reskins the buttons for the current lock
    // byte.
    if (lock) {
        BitButton(SecondSource)->SetCheck(false);
        ApplyPageLock();
    }
    // Refreshes only when the reported source differs from the stored one. The reported source's
    // button is unchecked, and RefreshPage then checks the stored source's button.
    if (source != Source() && source >= 0 && source <= 6) {
        if (const int b = SourceButtonOf(source)) BitButton(b)->SetCheck(false);
        RefreshPage(0);
    }
}
