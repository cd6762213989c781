// The output editor's refresh: every control from the selected channel's record, stopped at once
// when a control refuses a value and the user chooses to restore the device's data. Also the
// small display helpers the commands share.
#include <QLabel>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/eq_band_column.h"
#include "controls/btn_png.h"
#include "controls/combo_button.h"
#include "controls/font_static.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "controls/response_graph.h"
#include "controls/state_button.h"
#include "model/crossover_rules.h"
#include "model/input_choice.h"
#include "model/ktv_data.h"
#include "model/link_groups.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/view_selection.h"
#include "output/output_dlg.h"
#include "output/output_editor_host.h"
#include "resources/output_template.h"
#include "platform/gui/gdi.h"

using namespace output_layout;

namespace {

// A list code the device sent outside the list shows as the nearest entry; the model keeps it.
int ClampToList(int code, const CComBoxBtn* list) {
    // A null or empty list shows entry 0. For example, with nine entries, code 12 shows entry 8
    // and code -1 shows entry 0.
    const int count = list ? list->EntryCount() : 0;
    if (count <= 0) return 0;
    return code < 0 ? 0 : code >= count ? count - 1 : code;
}
}  // namespace

bool COutputDlg::ShowOn(CNumSpin* spin, int value) {
    if (!spin) return true;
    // A nonzero result from SetPos counts as shown, as does a missing spin. A zero makes the host
    // queue system item 98 and returns false, so every caller stops its refresh there.
    if (spin->SetPos(value) != 0) return true;
    if (host_) host_->QueueSystemItem98();
    return false;
}

// The bypass and mode buttons and every band's values; false when a device value was out of range
// and the user chose to stop the refresh.
bool COutputDlg::ShowBands(CKTV_OutData& r) {
    // The result is kept in allBypassed_ as well as shown on the button.
    allBypassed_ = r.UpdateAllBypassed();
    StateButton(AllBypass)->SetCheck(allBypassed_ != 0);
    const int mode = r.GetEqMode();
    StateButton(EqMode)->SetCheck(mode != 0);
    // The mode is applied before the values, so the enabled state of the frequency and Q edits is
    // settled first.
    ApplyEqModeToBands(mode);
    for (int i = 0; i < BandCount; ++i) {
        CFilter* band = r.GetBand(i);
        if (!band) continue;
        const int gain = band->GetGainSteps();
        // Each band checks frequency, then Q, then gain. The first refusal ends the whole refresh,
        // leaving later bands and controls at their old values.
        if (!ShowOn(Spin(BandFreqSpin + i), band->GetFreq())) return false;
        if (!ShowOn(Spin(BandQSpin + i), band->GetBandwidthIndex())) return false;
        if (!ShowOn(Spin(BandGainSpin + i), gain)) return false;
        // The slider takes the gain without the ShowOn check.
        Slider(output_layout::BandSlider + i)->SetValue(gain);
        band->SetLinkedSlider(BandLink(i));
        ShowBandBypass(band->IsBypassed(), i);
    }
    return true;
}

bool COutputDlg::RefreshAll() {
    CKTV_OutData* r = Current();
    // With no current record there is nothing to show, and this counts as success.
    if (!r) return true;
    if (!ShowBands(*r)) return false;
    // The slope list is refilled before an entry is chosen, so ClampToList counts the refilled
    // list.
    RefillHighPassSlopeList();
    CFilter* hp = r->GetHighPass();
    if (!ShowOn(Spin(HighPassSpin), hp->GetFreq())) return false;
    List(HighPassType)->SetCurSel(ClampToList(hp->GetXoverType(), List(HighPassType)));
    List(HighPassSlope)->SetCurSel(ClampToList(hp->GetSlope(), List(HighPassSlope)));
    CFilter* lp = r->GetLowPass();
    // The thumbs read the record's pass frequencies directly, so their place in the order does not
    // depend on the spins.
    RefreshBandThumbs();
    if (!ShowOn(Spin(LowPassSpin), lp->GetFreq())) return false;
    List(LowPassType)->SetCurSel(ClampToList(lp->GetXoverType(), List(LowPassType)));
    List(LowPassSlope)->SetCurSel(ClampToList(lp->GetSlope(), List(LowPassSlope)));
    MarkBandLabel(0, false);
    HighlightBandEdit(0, 0, false);
    const int gain = r->GetGain();
    if (!ShowOn(Spin(GainSpin), gain)) return false;
    Slider(GainFader)->SetPos(gain);
    List(DelayUnit)->SetCurSel(OutputDelayUnit);
    const int delay = r->GetDelay();
    Edit(Delay)->SetValue(delay);
    if (!ShowOn(Spin(DelaySpin), delay)) return false;
    // The value goes into the edit and the spin first; the edit's kind then follows the delay
    // unit.
    Edit(Delay)->SetKind(OutputDelayUnit);
    const int polarity = r->GetPolarity();
    BitButton(Polarity)->SetCheck(polarity != 0);
    ShowPolarityThumb(polarity);
    // Mute is checked when the output is off.
    BitButton(Mute)->SetCheck(r->GetOutputOn() == 0);
    // The phase angle and phase frequency controls are fed from the record's limiter attack and
    // release values, the same fields the phase panel shows.
    Edit(PhaseAngle)->SetValue(r->GetLimiterAttack());
    if (!ShowOn(Spin(PhaseAngleSpin), r->GetLimiterAttack())) return false;
    Edit(PhaseFreq)->SetValue(r->GetLimiterRelease());
    if (!ShowOn(Spin(PhaseFreqSpin), r->GetLimiterRelease())) return false;
    graph_->ShowOutputChannel(Selected());
    ShowInputSourceMark();
    ApplySpeakerGroupDelayLink();
    // For example, selected channel 0 shows "CH1".
    channelName_->setText(QStringLiteral("CH%1").arg(Selected() + 1));
    return true;
}

bool COutputDlg::RefreshAndMarkPositions() {
    // Markers are redrawn only when the whole refresh succeeded.
    if (!RefreshAll()) return false;
    MarkAllPositions();
    return true;
}

void COutputDlg::RefreshEqBands() {
    CKTV_OutData* r = Current();
    if (!r) return;
    // Only the bypass, mode and band controls are refreshed. The crossover, gain and delay
    // controls stay as they are.
    if (!ShowBands(*r)) return;
    MarkBandLabel(0, false);
    HighlightBandEdit(0, 0, false);
}

void COutputDlg::RedrawGraphNoHighlight() { graph_->Redraw(-1); }

void COutputDlg::ShowBandBypass(int bypassed, int band) {
    if (band < 0 || band >= BandCount) return;
    ShowEqBandBypass(Column(band), bypassed != 0);
}

void COutputDlg::SetBandThumb(int band, bool grey) {
    CBitmapSlider* s = Slider(output_layout::BandSlider + band);
    // The grey look uses one bitmap for both thumb states.
    if (grey) s->SetBitmapThumb(612, 612, true, CBitmapSlider::PixelKey, 0, 0);
    else s->SetBitmapThumb(611, 613, true, CBitmapSlider::PixelKey, 0, 0);
}

void COutputDlg::RefreshBandThumbs() {
    CKTV_OutData* r = Current();
    if (!r) return;
    const bool graphic = r->GetEqMode() != 0;
    const int hp = r->GetHighPass()->GetFreq(), lp = r->GetLowPass()->GetFreq();
    // A thumb is greyed only in graphic mode, for bands that lie outside the passband set by the
    // high-pass and low-pass frequencies.
    for (int i = 0; i < BandCount; ++i) SetBandThumb(i, graphic && IsBandOutsidePassband(i, hp, lp));
}

void COutputDlg::ApplyEqModeToBands(int mode) {
    for (int i = 0; i < BandCount; ++i) {
        // Frequency and Q are editable only in mode 0. The gain edits are not touched.
        Edit(BandFreq + i)->EnableControl(mode == 0);
        Edit(BandQ + i)->EnableControl(mode == 0);
    }
}

void COutputDlg::SetInputSourceMark(int index) {
    // The language picks one of two bitmap bases, and the input index is added to it.
    const unsigned id = static_cast<unsigned>((LanguageFlag.load() != 0 ? 459 : 452) + index);
    BitButton(InputSourceMark)->SetDisabledBitmaps(id, id);
}

void COutputDlg::ShowInputSourceMark() { SetInputSourceMark(CurrentInputSource.load()); }

void COutputDlg::MarkBandLabel(int band, bool on) {
    // The previous label is always greyed and the mark cleared first. A call with on false, or
    // with a band out of range, therefore only clears.
    if (markedBand_ >= 0) BandLabel(markedBand_)->SetTextStyle(QString(), 14, BandLabelGrey, 1);
    markedBand_ = -1;
    if (!on || band < 0 || band >= BandCount) return;
    markedBand_ = band;
    BandLabel(band)->SetTextStyle(QString(), 14, BandLabelRed, 1);
}

void COutputDlg::MarkBandLabelAndGraph(int band) {
    MarkBandLabel(band, true);
    graph_->Redraw(band);
}

void COutputDlg::HighlightBandEdit(int band, int row, bool on) {
    // Switching off releases both the highlighted edit and the active slider.
    if (!on) {
        if (highlightedEdit_) highlightedEdit_->SetHighlight(false);
        highlightedEdit_ = nullptr;
        if (activeSlider_) activeSlider_->SetActive(false);
        activeSlider_ = nullptr;
        return;
    }
    if (highlightedEdit_) highlightedEdit_->SetHighlight(false);
    // With the band out of range, or a row other than 0 to 2, the pointer is unchanged, so the
    // previous edit is highlighted again.
    if (band >= 0 && band < BandCount) {
        if (row == 0) highlightedEdit_ = Edit(BandFreq + band);
        else if (row == 1) highlightedEdit_ = Edit(BandQ + band);
        else if (row == 2) highlightedEdit_ = Edit(BandGain + band);
    }
    if (highlightedEdit_) highlightedEdit_->SetHighlight(true);
}

void COutputDlg::ClearBandMarks() {
    MarkBandLabel(0, false);
    HighlightBandEdit(0, 0, false);
    // Clears the label, the edit highlight and the graph's current band, then redraws the graph
    // with no band highlighted.
    graph_->ClearCurrentBand();
    graph_->Redraw(-1);
}

void COutputDlg::ShowPolarityPicture(int inverted) {
    // Exactly one of the two polarity pictures is visible afterwards.
    if (auto* w = Find<QLabel>(Polarity180Picture)) w->setVisible(inverted != 0);
    if (auto* w = Find<QLabel>(Polarity0Picture)) w->setVisible(inverted == 0);
}

void COutputDlg::ShowPolarityThumb(int inverted) {
    CBitmapSlider* s = Slider(PolarityPicture);
    // The thumb is cleared first, then set to the bitmap for the polarity.
    s->SetBitmapThumb(0, 0, false, CBitmapSlider::PixelKey, 0, 0);
    const int thumb = inverted ? 1179 : 1178;
    s->SetBitmapThumb(thumb, thumb, false, CBitmapSlider::PixelKey, 0, 0);
}

void COutputDlg::ReadOutputOnSwitches() {
    if (!model_) return;
    for (int c = 0; c < 12; ++c)
        if (CKTV_OutData* out = model_->GetOutput(c)) onState_ = out->GetOutputOn();
}

void COutputDlg::SetChannelOutputOn(int channel, int on) {
    CKTV_OutData* out = model_ ? model_->GetOutput(channel) : nullptr;
    if (!out) return;
    // The stored value is normalised to 0 or 1. The mute button changes only for the selected
    // channel.
    if (out->GetOutputOn() != on) out->SetOutputOn(static_cast<std::uint8_t>(on != 0));
    if (channel == Selected()) BitButton(Mute)->SetCheck(out->GetOutputOn() == 0);
}

void COutputDlg::SetChannelPolarity(int channel, int polarity) {
    CKTV_OutData* out = model_ ? model_->GetOutput(channel) : nullptr;
    if (!out) return;
    // Normalised to 0 or 1 as well. Button and thumb follow only for the selected channel.
    if (out->GetPolarity() != polarity) out->SetPolarity(static_cast<std::uint8_t>(polarity != 0));
    if (channel == Selected()) {
        BitButton(Polarity)->SetCheck(out->GetPolarity() != 0);
        ShowPolarityThumb(out->GetPolarity());
    }
}

int COutputDlg::GainCopy(int channel) const {
    CKTV_OutData* out = model_ ? model_->GetOutput(channel) : nullptr;
    // A channel without a record reads as gain 0.
    return out ? out->GetGain() : 0;
}

bool COutputDlg::MuteChecked() const { return BitButton(Mute)->GetCheck(); }
void COutputDlg::SetMuteChecked(bool checked) { BitButton(Mute)->SetCheck(checked); }

void COutputDlg::SetLinkIndicators(bool) {
    // The link-group statics of the form are not bound to anything: nothing to show.
}

unsigned COutputDlg::TileLinkMask(int channel) const {
    return LinkMaskOf(channel);
}

void COutputDlg::SetTileLinkMask(int channel, unsigned mask) {
    // Only the low twelve bits are kept, one per channel. For example, 0x1003 is stored as 0x003.
    // A channel outside 0..11 is ignored.
    if (channel >= 0 && channel < 12) LinkMasks[static_cast<std::size_t>(channel)] = mask & 0xFFFu;
}
