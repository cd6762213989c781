// The crossover pair of the selected output channel: type and slope from the lists, frequency
// from the edits and the quick lists, the high-pass never above the low-pass; each change copied
// to the linked channels and drawn on the graph.
#include "controls/combo_button.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "controls/response_graph.h"
#include "model/crossover_rules.h"
#include "model/ktv_data.h"
#include "model/linked_copy.h"
#include "model/speaker_positions.h"
#include "output/output_dlg.h"
#include "resources/output_template.h"

using namespace output_layout;

// Handles the crossover controls of the selected output channel: type, slope and frequency for the
// high-pass and the low-pass. Every drop-list message enters through OnDropListPicked, which
// dispatches on the list id. Type and slope picks share PickCode, which writes the filter and
// copies the value to the linked channels only when it really changes. Typed frequencies pass
// through LimitHighPassFrequency or LimitLowPassFrequency, which are given the opposite filter's
// frequency, and a corrected value is shown in the spin before it is stored. The graph is redrawn
// with index 31 for the high-pass and 32 for the low-pass, the same indexes the dragged-filter
// code uses.
void COutputDlg::OnDropListPicked(int listId) {
    switch (listId) {
    case HighPassTypeList: OnHighPassTypePicked(); break;
    case HighPassSlopeList: OnHighPassSlopePicked(); break;
    case LowPassTypeList: OnLowPassTypePicked(); break;
    case LowPassSlopeList: OnLowPassSlopePicked(); break;
    case HighPassFreqList: PickHighPassFrequency(); break;
    case LowPassFreqList: break;  // the low-pass quick list does nothing
    case DelayUnitList: PickDelayUnit(); break;
    default: break;
    }
    // This runs after every list, including the delay unit list and unknown ids, so any pick
    // clears the marked band label.
    MarkBandLabel(-1, false);
}

namespace {
// Selects which of the two per-filter codes a list pick writes: the crossover type or the slope.
enum class Code { Type, Slope };

// One list command: the selected channel's record is read afresh for every pick, so a pick always
// lands on the channel the editor shows.
void PickCode(CKTV_OutData* r, bool high, Code code, int v, int s) {
    // A negative index, meaning no selection, changes nothing.
    if (!r || v < 0) return;
    CFilter* x = high ? r->GetHighPass() : r->GetLowPass();
    const int now = code == Code::Type ? x->GetXoverType() : x->GetSlope();
    // An unchanged code is neither set nor copied, but the callers still redraw and mark the
    // channel edited.
    if (now == v) return;
    if (code == Code::Type) x->SetXoverType(v, true);
    else x->SetSlope(v, true);
    const LinkedValue what = code == Code::Type ? (high ? LinkedValue::HighPassType : LinkedValue::LowPassType)
                                                : (high ? LinkedValue::HighPassSlope : LinkedValue::LowPassSlope);
    // Crossover values belong to the whole channel, so the band argument is always 0 here.
    CopyToLinked(s, what, 0, v);
}
}  // namespace

void COutputDlg::OnHighPassTypePicked() {
    PickCode(Current(), true, Code::Type, List(HighPassType)->GetCurSel(), Selected());
    graph_->Redraw(31);
    MarkEdited();
}

void COutputDlg::OnHighPassSlopePicked() {
    PickCode(Current(), true, Code::Slope, List(HighPassSlope)->GetCurSel(), Selected());
    graph_->Redraw(31);
    MarkEdited();
}

void COutputDlg::OnLowPassTypePicked() {
    PickCode(Current(), false, Code::Type, List(LowPassType)->GetCurSel(), Selected());
    graph_->Redraw(32);
    MarkEdited();
}

void COutputDlg::OnLowPassSlopePicked() {
    PickCode(Current(), false, Code::Slope, List(LowPassSlope)->GetCurSel(), Selected());
    graph_->Redraw(32);
    MarkEdited();
}

void COutputDlg::OnHighPassFrequency() {
    CKTV_OutData* r = Current();
    if (!r) return;
    CFilter* x = r->GetHighPass();
    CNumSpin* spin = Spin(HighPassSpin);
    const int typed = spin->GetPos();
    // The high-pass limit is given the low-pass's GetFreqValue and the channel's speaker
    // assignment. The low-pass limit below gets only the high-pass value and no speaker
    // assignment.
    const int f = LimitHighPassFrequency(typed, x->GetFreq(), r->GetLowPass()->GetFreqValue(),
                                         SpeakerAssignment(Selected()));
    // The spin is only corrected when the limit changed the typed value. If the spin refuses the
    // corrected value, nothing is stored and the graph is not redrawn.
    if (f != typed && !ShowOn(spin, f)) return;
    if (x->GetFreq() != f) {
        x->SetFreq(f, true);
        // The band slider thumbs are refreshed whenever a crossover frequency really changes.
        RefreshBandThumbs();
        CopyToLinked(Selected(), LinkedValue::HighPassFrequency, 0, f);
    }
    graph_->Redraw(31);
    MarkBandLabel(-1, false);
    MarkEdited();
}

void COutputDlg::OnLowPassFrequency() {
    CKTV_OutData* r = Current();
    if (!r) return;
    CFilter* x = r->GetLowPass();
    CNumSpin* spin = Spin(LowPassSpin);
    const int typed = spin->GetPos();
    const int f = LimitLowPassFrequency(typed, x->GetFreq(), r->GetHighPass()->GetFreqValue());
    if (f != typed && !ShowOn(spin, f)) return;
    if (x->GetFreq() != f) {
        x->SetFreq(f, true);
        RefreshBandThumbs();
        CopyToLinked(Selected(), LinkedValue::LowPassFrequency, 0, f);
    }
    graph_->Redraw(32);
    MarkBandLabel(-1, false);
    MarkEdited();
}

void COutputDlg::PickHighPassFrequency() {
    CKTV_OutData* r = Current();
    const int at = List(HighPassList)->GetCurSel();
    // The list index must fall inside StandardBandFrequencies; an index out of range, or no
    // record, ignores the pick.
    if (!r || at < 0 || at >= static_cast<int>(StandardBandFrequencies.size())) return;
    CFilter* x = r->GetHighPass();
    int f = StandardBandFrequencies[static_cast<std::size_t>(at)];
    // On a tweeter position a pick below 20 is raised to 20 before anything is compared.
    if (IsTweeterPosition(SpeakerAssignment(Selected())) && f < 20) f = 20;
    if (f != x->GetFreq()) {
        const int lp = r->GetLowPass()->GetFreq();
        // The pick is capped at the low-pass frequency: with the low-pass at 3000, a pick of 5000
        // stores 3000. The cap is applied after the comparison with the current value, so a capped
        // pick can write the same frequency again.
        if (lp < f) f = lp;
        x->SetFreq(f, true);
        RefreshBandThumbs();
        CopyToLinked(Selected(), LinkedValue::HighPassFrequency, 0, f);
    }
    graph_->Redraw(31);
    MarkBandLabel(-1, false);
    MarkEdited();
}

void COutputDlg::RefreshCrossover() {
    CKTV_OutData* r = Current();
    if (!r) return;
    // The slope list is refilled first so that the selection below lands on fresh entries.
    RefillHighPassSlopeList();
    CFilter* hp = r->GetHighPass();
    // If a spin refuses the record's frequency, the rest of the refresh is skipped, including the
    // thumbs and the redraw.
    if (!ShowOn(Spin(HighPassSpin), hp->GetFreq())) return;
    auto select = [this](int id, int code) {
        CComBoxBtn* list = List(id);
        const int n = list->EntryCount();
        // Codes are clamped to the list: a negative code selects entry 0, and a code of 12 in a
        // nine-entry list selects entry 8.
        list->SetCurSel(code < 0 ? 0 : code >= n ? n - 1 : code);
    };
    select(HighPassType, hp->GetXoverType());
    select(HighPassSlope, hp->GetSlope());
    CFilter* lp = r->GetLowPass();
    if (!ShowOn(Spin(LowPassSpin), lp->GetFreq())) return;
    select(LowPassType, lp->GetXoverType());
    select(LowPassSlope, lp->GetSlope());
    RefreshBandThumbs();
    graph_->Redraw(-1);
}
