// The rest of the selected output channel: the equaliser mode and reset, level, delay with its
// units and linked speaker groups, polarity, the output switch and the hidden limiter codes.
#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/combo_button.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "controls/response_graph.h"
#include "controls/spin_btn.h"
#include "controls/state_button.h"
#include "model/ktv_data.h"
#include "model/linked_delay.h"
#include "output/output_dlg.h"
#include "output/output_editor_host.h"
#include "resources/output_template.h"
#include "output/output_texts.h"
#include "shell/view_messages.h"

using namespace output_layout;

// Applies the selected output channel's settings other than its bands and crossover. Each handler
// reads one control and writes the record that Current() returns, and most skip the write when the
// value already matches. Level edits and the output switch are posted to the view, which updates
// the record. The EQ mode switch and the reset ask the host first and then leave the band reset to
// it. The delay has a main edit plus three unit edits that share one step value. The hidden
// PhaseAngle and PhaseFreq edits carry the limiter attack and release.
void COutputDlg::ToggleEqMode() {
    CKTV_OutData* r = Current();
    if (!r) return;
    CStateButton* button = StateButton(EqMode);
    // The wanted mode is the opposite of the button's current check, and the button is only
    // flipped after the user confirms, so a "no" leaves the button, the bands and the record as
    // they were.
    const int want = button->GetCheck() ? 0 : 1;
    // Without a host nothing is asked and the mode never changes.
    if (!host_ || !host_->AskYesNo(ShownTextUtf8(want ? ToGraphicQuestion : ToParametricQuestion))) return;
    button->SetCheck(want != 0);
    ApplyEqModeToBands(want);
    r->SetEqMode(static_cast<std::uint8_t>(want));
    RefreshBandThumbs();
    // No band value survives the conversion: the selected channel and its link group go back to
    // the standard bands (the view queues their rows and refreshes the bands).
    host_->ResetOutputEqFrequencies();
    graph_->Redraw(-1);
}

void COutputDlg::ResetEq() {
    if (!host_ || !host_->AskYesNo(ShownTextUtf8(ResetEqQuestion))) return;
    host_->ResetOutputEqFrequencies();
    graph_->Redraw(-1);
}

// The spin's position, in steps 0..600, drives both the fader and the spin. This handler does not
// touch the record; the posted message carries the channel and the value.
void COutputDlg::ApplyChannelGain() {
    const int v = Spin(GainSpin)->GetPos();
    Slider(GainFader)->SetPos(v);
    Spin(GainSpin)->SetPos(v);
    // The view sets the level, switches the channel on and moves the linked channels along.
    if (host_) host_->PostToView(WM_SET_CHANNEL_GAIN, Selected(), v);
    MarkEdited();
}

void COutputDlg::ApplyLevelSlider(int) {
    // The fader's raw position has to be accepted by the spin first; if the spin refuses it,
    // nothing is posted and the focus stays where it was.
    const int v = Slider(GainFader)->GetRawPos();
    if (!ShowOn(Spin(GainSpin), v)) return;
    Edit(Gain)->setFocus(Qt::OtherFocusReason);
    if (host_) host_->PostToView(WM_SET_CHANNEL_GAIN, Selected(), v);
    MarkEdited();
}

// Unlike the main level, this one writes the record directly and switches an off channel on,
// keeping onState_ in step with it. If the value is unchanged it returns before moving the slider.
void COutputDlg::ApplyDirectGain() {
    CKTV_OutData* r = Current();
    if (!r) return;
    const int v = Spin(SecondGainSpin)->GetPos();
    if (v == r->GetGain()) return;
    r->SetGain(static_cast<std::int16_t>(v));
    if (r->GetOutputOn() == 0) {
        r->SetOutputOn(1);
        onState_ = 1;
    }
    Slider(SecondGainSlider)->SetValue(v);
}

void COutputDlg::ApplyDelayEdit() {
    CKTV_OutData* r = Current();
    if (!r) return;
    const int v = Edit(Delay)->GetValue();
    if (v == r->GetDelay()) return;
    // The spin must accept the typed value before the record is written, so a refused value leaves
    // the old delay in place.
    if (!ShowOn(Spin(DelaySpin), v)) return;
    r->SetDelay(static_cast<std::int16_t>(v));
}

void COutputDlg::ApplyDelaySpin() {
    CKTV_OutData* r = Current();
    if (!r) return;
    const int v = Spin(DelaySpin)->GetPos();
    if (v != r->GetDelay()) r->SetDelay(static_cast<std::int16_t>(v));
}

void COutputDlg::PickDelayUnit() {
    const int u = List(DelayUnit)->GetCurSel();
    // The list index is the edit kind: 0, 1 and 2 are the ms, cm and inch kinds set up in
    // SetUpNumericControls.
    if (u < 0 || u > 2) return;
    // Only the display changes: the delay keeps its steps.
    Edit(Delay)->SetKind(u);
    OutputDelayUnit = u;
}

void COutputDlg::OnDelayUnitPicked(int unit) {
    // The message counts units from 1, so unit 1 becomes kind 0. Unlike PickDelayUnit, this does
    // not store OutputDelayUnit.
    if (unit >= 1 && unit <= 3) Edit(Delay)->SetKind(unit - 1);
}

void COutputDlg::ApplyDelayInUnit(int spinId) {
    CKTV_OutData* r = Current();
    if (!r) return;
    const int v = Spin(spinId)->GetPos();
    // The three unit edits hold the same step value and differ only in how they show it. A step of
    // 96 typed in ms is pushed unchanged into the cm and inch spins, and if either one refuses it
    // the record is not written.
    for (int other : {DelayMsSpin, DelayCmSpin, DelayInchSpin}) {
        if (other == spinId) continue;
        if (!ShowOn(Spin(other), v)) return;
    }
    if (v != r->GetDelay()) r->SetDelay(static_cast<std::int16_t>(v));
}

void COutputDlg::OnSpinStepped(int spinId, int step) {
    // Without a bound model, steps from the embedded buttons do nothing.
    if (model_) StepLinkedDelays(*model_, Selected(), step, spinId);
}

void COutputDlg::ApplySpeakerGroupDelayLink() { SetDelayEditsLocked(); }

void COutputDlg::SetDelayEditsLocked() {
    const QWidget* marker = Find<QWidget>(StateMarker);
    // The lock follows whether the StateMarker label is shown. While locked, the three edits are
    // read-only and their step buttons are visible.
    const bool locked = marker && marker->isVisible();
    for (int id : {DelayMs, DelayCm, DelayInch}) {
        CNumEdit* e = Edit(id);
        e->SetReadOnlyMode(locked);
        if (CSpinBtn* b = e->SpinButton()) b->setVisible(locked);
    }
}

void COutputDlg::TogglePolarity() {
    CKTV_OutData* r = Current();
    if (!r) return;
    // The new polarity comes from the record, not from the button, so the picture, the button and
    // the record all end up on the same value.
    const int inverted = r->GetPolarity() != 0 ? 0 : 1;
    ShowPolarityThumb(inverted);
    BitButton(Polarity)->SetCheck(inverted != 0);
    r->SetPolarity(static_cast<std::uint8_t>(inverted));
}

void COutputDlg::OnOutputOnButton() {
    CBitButton* mute = BitButton(Mute);
    const bool muted = mute->GetCheck();
    mute->SetCheck(!muted);
    // The view is told 1 when the mute button was checked before this click, and 0 otherwise.
    if (host_) host_->PostToView(WM_SET_CHANNEL_OUTPUT_ON, Selected(), muted ? 1 : 0);
}

void COutputDlg::ApplyLimiterAttack(bool fromSpin) {
    CKTV_OutData* r = Current();
    if (!r) return;
    // The value comes from the spin or from the edit depending on fromSpin. The edit is rewritten
    // either way, and the spin, whose range is 20..200, has to accept the value before the record
    // takes it.
    const int v = fromSpin ? Spin(PhaseAngleSpin)->GetPos() : Edit(PhaseAngle)->GetValue();
    if (v == r->GetLimiterAttack()) return;
    Edit(PhaseAngle)->SetValue(v);
    if (!ShowOn(Spin(PhaseAngleSpin), v)) return;
    r->SetLimiterAttack(static_cast<std::int16_t>(v));
}

void COutputDlg::ApplyLimiterRelease(bool fromSpin) {
    CKTV_OutData* r = Current();
    if (!r) return;
    const int v = fromSpin ? Spin(PhaseFreqSpin)->GetPos() : Edit(PhaseFreq)->GetValue();
    if (v == r->GetLimiterRelease()) return;
    Edit(PhaseFreq)->SetValue(v);
    if (!ShowOn(Spin(PhaseFreqSpin), v)) return;
    // The release setter copies the whole limiter block to the linked channels itself.
    r->SetLimiterRelease(static_cast<std::int16_t>(v));
}
