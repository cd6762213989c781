// The 31 equaliser bands of the selected output channel: frequency, Q and gain from the edits,
// spins and sliders, the bypass buttons, the all-bands bypass, and the bands dragged on the graph.
// Each change goes into the band's filter, is copied to the linked channels and shown.
#include <mutex>

#include "controls/bitmap_slider.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "controls/response_graph.h"
#include "controls/state_button.h"
#include "model/all_bypass.h"
#include "model/ktv_data.h"
#include "model/linked_copy.h"
#include "model/shared_state.h"
#include "model/link_groups.h"
#include "output/output_dlg.h"
#include "output/output_editor_host.h"
#include "resources/output_template.h"
#include "output/output_texts.h"

using namespace output_layout;

void COutputDlg::MarkEdited() {
    const int s = Selected();
    MarkChannelEdited(s);
}

namespace {
bool IsBand(int band) { return band >= 0 && band < BandCount; }
}  // namespace

void COutputDlg::ApplyBandFrequency(int band) {
    CKTV_OutData* r = Current();
    if (!r || !IsBand(band)) return;
    CFilter* b = r->GetBand(band);
    const int v = Spin(BandFreqSpin + band)->GetPos();
    if (b->GetFreq() != v) {
        b->SetFreq(v, true);
        CopyToLinked(Selected(), LinkedValue::BandFrequency, band, v);
    }
    graph_->Redraw(band);
    MarkBandLabel(band, true);
    HighlightBandEdit(band, 0, true);
    MarkEdited();
}

void COutputDlg::ApplyBandQ(int band) {
    CKTV_OutData* r = Current();
    if (!r || !IsBand(band)) return;
    CFilter* b = r->GetBand(band);
    const int v = Spin(BandQSpin + band)->GetPos();
    if (b->GetBandwidthIndex() != v) {
        b->SetBandwidthIndex(v);
        CopyToLinked(Selected(), LinkedValue::BandQ, band, v);
    }
    graph_->Redraw(band);
    MarkBandLabel(band, true);
    HighlightBandEdit(band, 1, true);
    MarkEdited();
}

void COutputDlg::ApplyBandGain(int band) {
    CKTV_OutData* r = Current();
    if (!r || !IsBand(band)) return;
    CFilter* b = r->GetBand(band);
    const int v = Spin(BandGainSpin + band)->GetPos();
    Slider(output_layout::BandSlider + band)->SetValue(v);
    if (b->GetGainSteps() != v) {
        // 0.0 dB bypasses the band by the band's own rule; any other gain lifts its bypass.
        b->SetGainSteps(v);
        ShowBandBypass(b->IsBypassed(), band);
        CopyToLinked(Selected(), LinkedValue::BandGain, band, v);
        ShowAllBypassState();
    }
    graph_->Redraw(band);
    MarkBandLabel(band, true);
    HighlightBandEdit(band, 2, true);
    MarkEdited();
}

void COutputDlg::ApplyBandGainFromSlider(int band) {
    CKTV_OutData* r = Current();
    if (!r || !IsBand(band)) return;
    CFilter* b = r->GetBand(band);
    const int v = Slider(output_layout::BandSlider + band)->GetValue();
    if (!ShowOn(Spin(BandGainSpin + band), v)) return;
    if (b->GetGainSteps() != v) {
        b->SetGainSteps(v);
        ShowBandBypass(b->IsBypassed(), band);
        CopyToLinked(Selected(), LinkedValue::BandGain, band, v);
        ShowAllBypassState();
    }
    graph_->Redraw(band);
    MarkBandLabel(band, true);
    HighlightBandEdit(band, 2, true);
}

void COutputDlg::OnSliderMoving(int id, bool released) {
    if (id >= output_layout::BandSlider && id < output_layout::BandSlider + BandCount) {
        const int band = id - output_layout::BandSlider;
        ApplyBandGainFromSlider(band);
        MarkEdited();
        if (released && highlightedEdit_) highlightedEdit_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (id == GainFader) return ApplyLevelSlider(id);
    if (id == SecondGainSlider) {
        CKTV_OutData* r = Current();
        if (!r) return;
        const int v = Slider(SecondGainSlider)->GetValue();
        if (v != r->GetGain()) {
            r->SetGain(static_cast<std::int16_t>(v));
            if (!ShowOn(Spin(SecondGainSpin), v)) return;
            if (r->GetOutputOn() == 0) {
                r->SetOutputOn(1);
                onState_ = 1;
            }
        }
        if (released) Edit(SecondGain)->setFocus(Qt::OtherFocusReason);
        MarkEdited();
    }
}

void COutputDlg::ToggleBandBypass(int band) {
    CKTV_OutData* r = Current();
    if (!r || !IsBand(band)) return;
    CFilter* b = r->GetBand(band);
    // The button does not toggle itself: the want comes from its state.
    const int want = StateButton(BandBypass + band)->GetCheck() ? 0 : 1;
    b->SetBypass(want);
    const int bypassed = b->IsBypassed();
    if (bypassed) {
        ShowBandBypass(1, band);
    } else {
        const int gain = b->GetGainSteps();
        if (!ShowOn(Spin(BandGainSpin + band), gain)) return;
        Slider(output_layout::BandSlider + band)->SetValue(gain);
        StateButton(BandBypass + band)->SetCheck(false);
    }
    // The linked bands take the state the selected band ended in, not the one asked for.
    CopyToLinked(Selected(), LinkedValue::BandBypass, band, bypassed);
    ShowAllBypassState();
    graph_->Redraw(band);
    MarkBandLabel(band, true);
    HighlightBandEdit(band, 2, true);
    if (highlightedEdit_) highlightedEdit_->setFocus(Qt::OtherFocusReason);
    MarkEdited();
}

void COutputDlg::ShowAllBypassState() {
    CKTV_OutData* r = Current();
    if (!r) return;
    allBypassed_ = r->UpdateAllBypassed();
    StateButton(AllBypass)->SetCheck(allBypassed_ != 0);
}

void COutputDlg::ToggleAllBypass() {
    CKTV_OutData* r = Current();
    if (!r) return;
    const int s = Selected();
    MarkBandLabel(0, false);
    HighlightBandEdit(0, 0, false);
    graph_->ClearCurrentBand();
    graph_->Redraw(-1);

    CStateButton* button = StateButton(AllBypass);
    const AllBypassClick click = BeginAllBypass(*r, button->GetCheck() != 0);
    if (!click.ask) {
        allBypassed_ = 1;
        button->SetCheck(true);
        return;
    }
    const int state = click.state;
    allBypassed_ = state;
    const bool yes = host_ && host_->AskYesNo(ShownTextUtf8(state ? BypassAllQuestion : RestoreAllQuestion));
    if (!yes) {
        UndoAllBypass(*r, state);
        allBypassed_ = 1 - state;
        button->SetCheck(state == 0);
        return;
    }
    // Show the bands. A value the edits refuse does not keep the rows from the device: the PC
    // shows the new state, so the device must get it too.
    bool refused = false;
    for (int j = 0; j < BandCount && !refused; ++j) {
        CFilter* band = r->GetBand(j);
        if (!band) continue;
        if (state == 0) {
            const int gain = band->GetGainSteps();
            if (Spin(BandGainSpin + j)->SetPos(gain) == 0) {
                refused = true;
                break;
            }
            Slider(output_layout::BandSlider + j)->SetValue(gain);
        }
        ShowBandBypass(band->IsBypassed(), j);
    }
    if (host_) {
        // The selected channel's row first, then every row of its group (its own again), kept
        // together in the queue.
        std::lock_guard lock(SendLock);
        host_->QueueOutputRow(s);
        for (int c : ApplyAllBypassToLinked(s, state)) host_->QueueOutputRow(c);
    } else {
        ApplyAllBypassToLinked(s, state);
    }
    if (refused && host_) host_->QueueSystemItem98();
    button->SetCheck(state != 0);
    graph_->Redraw(-1);
    MarkEdited();
}

void COutputDlg::ShowDraggedFilter(int index) {
    CKTV_OutData* r = Current();
    // The graph keeps reporting the released drag until the flag is cleared: clear it whatever
    // happens below, so that a refused value is not asked about again on every tick.
    const bool focusBack = graph_->released_ != 0;
    graph_->released_ = 0;
    if (!r) return;
    if (index >= 0 && index < BandCount) {
        CFilter* b = r->GetBand(index);
        const int freq = b->GetFreq(), q = b->GetBandwidthIndex(), gain = b->GetGainSteps();
        const int bypassed = b->IsBypassed();
        if (!ShowOn(Spin(BandFreqSpin + index), freq)) return;
        if (!ShowOn(Spin(BandQSpin + index), q)) return;
        if (!ShowOn(Spin(BandGainSpin + index), gain)) return;
        Slider(output_layout::BandSlider + index)->SetValue(gain);
        ShowBandBypass(bypassed, index);
        CopyBandToLinked(Selected(), index);
        graph_->Redraw(-1);
        ShowAllBypassState();
        MarkBandLabel(index, true);
        HighlightBandEdit(index, 2, true);
        if (focusBack && highlightedEdit_) highlightedEdit_->setFocus(Qt::OtherFocusReason);
        MarkEdited();
        return;
    }
    if (index != 31 && index != 32) return;
    const bool high = index == 31;
    MarkBandLabel(-1, false);
    const int f = (high ? r->GetHighPass() : r->GetLowPass())->GetFreq();
    if (!ShowOn(Spin(high ? HighPassSpin : LowPassSpin), f)) return;
    CopyToLinked(Selected(), high ? LinkedValue::HighPassFrequency : LinkedValue::LowPassFrequency, 0, f);
    RefreshBandThumbs();
    graph_->Redraw(index);
    if (highlightedEdit_) highlightedEdit_->SetHighlight(false);
    highlightedEdit_ = Edit(high ? HighPassFreq : LowPassFreq);
    highlightedEdit_->SetHighlight(true);
    if (focusBack) highlightedEdit_->setFocus(Qt::OtherFocusReason);
}

void COutputDlg::OnGraphBandPicked(int index) {
    if (index >= 0 && index < BandCount) {
        MarkBandLabel(index, true);
        HighlightBandEdit(index, 2, true);
        Edit(BandGain + index)->setFocus(Qt::OtherFocusReason);
    } else if (index == 31 || index == 32) {
        MarkBandLabel(-1, false);
        Edit(index == 31 ? HighPassFreq : LowPassFreq)->setFocus(Qt::OtherFocusReason);
    }
}
