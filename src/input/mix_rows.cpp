// The input mixer's rows: the five ways a level changes, the refresh from the shown channel's
// record, and the messages that carry a change into the live image and to the view.
#include <QLabel>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "input/mix_in_put_com.h"
#include "input/mix_layout.h"
#include "input/mix_messages.h"
#include "model/parameter_image.h"
#include "model/view_selection.h"
#include "platform/gui/control_messages.h"

using namespace mix_layout;

bool CMixInPutCom::RefreshFromOutput() {
    state_.Show(SelectedOutputChannel.load());
    if (controlsWaiting_) {
        bool accepted = true;
        for (int n = 1; n <= 16; ++n) accepted = accepted && MixLevelAccepted(state_.StoredLevel(n));
        // The rows' own spin asks the restore question: a level it refuses builds them now.
        if (!accepted) BuildControls();
    }
    if (controlsWaiting_) {
        for (int n = 1; n <= 16; ++n) {
            const int level = state_.StoredLevel(n);
            state_.Save(n, level);
            shownLevels_[static_cast<std::size_t>(n - 1)] = level;
        }
        return true;
    }
    if (!controlsMade_) return true;
    for (int n = 1; n <= 16; ++n) {
        const int level = state_.StoredLevel(n);
        state_.Save(n, level);
        // A stored level above 100 (a device reply or a file can bring one) is refused by the
        // spin, which asks whether to restore the default data.
        if (!RowAt(n)->spin->SetPos(level)) {
            SlotEcho();
            return false;
        }
        ShowLevel(n, level);
    }
    return true;
}

void CMixInPutCom::SlotEcho() {
    if (queueSlotEcho_) queueSlotEcho_();
}

void CMixInPutCom::Change(MixWay way, int row, int level) {
    if (!RowAt(row)) return;
    RunMixRowUpdate(way, row, level, *this);
}

void CMixInPutCom::OnRowEdit(int row) {
    if (Row* r = RowAt(row)) Change(MixWay::EditCommit, row, MixLevelFor(MixWay::EditCommit, r->edit->GetValue()));
}

void CMixInPutCom::OnRowSpin(int row) {
    if (Row* r = RowAt(row)) Change(MixWay::SpinStep, row, MixLevelFor(MixWay::SpinStep, r->spin->GetPos()));
}

void CMixInPutCom::OnRowStepDown(int row) {
    if (Row* r = RowAt(row)) Change(MixWay::StepDown, row, MixLevelFor(MixWay::StepDown, r->spin->GetPos()));
}

void CMixInPutCom::OnRowStepUp(int row) {
    if (Row* r = RowAt(row)) Change(MixWay::StepUp, row, MixLevelFor(MixWay::StepUp, r->spin->GetPos()));
}

void CMixInPutCom::OnRowSlider(int row) {
    if (Row* r = RowAt(row)) Change(MixWay::SliderChange, row, MixLevelFor(MixWay::SliderChange, r->slider->GetValue()));
}

void CMixInPutCom::Run(MixStep step, int row, int level) {
    Row& r = *RowAt(row);
    switch (step) {
    case MixStep::PostMeterRedraw: PostMessage(this, WM_MIX_METER_REDRAW, row, 0); break;
    case MixStep::ShowEdit: r.edit->SetValue(level); break;
    case MixStep::SetSpin: r.spin->SetPos(level); break;
    case MixStep::ShowSlider: r.slider->SetValue(level); break;
    case MixStep::ShowCompactSlider: r.compact->SetValue(level); break;
    case MixStep::ShowLabel: r.label->setText(r.edit->text()); break;
    case MixStep::StoreRecord: state_.Store(row, level); break;
    case MixStep::SetSwitch: r.onOff->SetCheck(level != 0); break;
    case MixStep::SetIndicator: SetIndicator(r, level); break;
    case MixStep::SaveLevel: state_.Save(row, level); break;
    case MixStep::PostLevelEdited:
        PostMessage(this, WM_MIX_LEVEL_EDITED, reinterpret_cast<std::intptr_t>(state_.Record(row)), level);
        break;
    }
}

bool CMixInPutCom::SetSpin(int row, int level) { return RowAt(row)->spin->SetPos(level) != 0; }

void CMixInPutCom::OnSpinRefused(int) { SlotEcho(); }

void CMixInPutCom::OnMixLevelEdited(std::intptr_t record, int level) {
    const auto* change = reinterpret_cast<const MixChangeRecord*>(record);
    // A record naming no row or channel stores nothing and is still reported.
    MixEditorState::StoreInImage(LiveParameterImage, change, level);
    if (owner_) PostMessage(owner_, WM_MIX_LEVEL_CHANGED, record, level);
}

void CMixInPutCom::OnCommand(int id) {
    if (int row = RowOf(&RowIds::edit, id)) return OnRowEdit(row);
    if (int row = RowOf(&RowIds::spin, id)) return OnRowSpin(row);
    if (int row = RowOf(&RowIds::minus, id)) return OnRowStepDown(row);
    if (int row = RowOf(&RowIds::plus, id)) return OnRowStepUp(row);
    // A level slider's click and the spare buttons do nothing.
}

std::intptr_t CMixInPutCom::OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) {
    const int w = static_cast<int>(wParam), l = static_cast<int>(lParam);
    switch (msg) {
    case WM_COMMAND: OnCommand(w & 0xFFFF); return 0;
    case WM_SLIDER_MOVING:
    case WM_SLIDER_RELEASED:
        // Only the level sliders change levels; the compact ones only show them.
        if (int row = RowOf(&RowIds::slider, w)) OnRowSlider(row);
        return 1;
    case WM_MIX_LEVEL_EDITED: OnMixLevelEdited(wParam, l); return 0;
    case WM_MIX_METER_REDRAW:
        ++meterRedraws_;
        update(QRect(10, 20, 70, 428));
        return 0;
    case WM_MIX_TILE_CLICKED:
        if (owner_) PostMessage(owner_, WM_MIX_SELECT_CHANNEL, wParam, lParam);
        return 0;
    case WM_EDIT_FOCUS_STEP: OnEditFocusStep(w, l); return 0;
    case WM_EDIT_FOCUS_NEXT: FocusNextRowEdit(w); return 0;
    default: return 0;
    }
}
