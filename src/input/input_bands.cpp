// The band columns of the input equaliser page: frequency, Q and gain from the edits, spins and
// sliders into the record's filters, bypass and all-bands bypass, the reset and the EQ mode, and
// the bands dragged on the graph. Each change goes into the band's filter, which marks it for the
// device, and is shown.
#include <string>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/eq_band_column.h"
#include "controls/font_static.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "controls/response_graph.h"
#include "controls/state_button.h"
#include "input/input_dlg.h"
#include "input/input_page_host.h"
#include "model/input_choice.h"
#include "model/ktv_data.h"
#include "model/shared_state.h"
#include "resources/input_template.h"

using namespace input_layout;

namespace {

// Band indices count from 0 and are added to each control's base id, so callers check one here
// before reaching a control or a filter.
bool IsBand(int band) { return band >= 0 && band < BandCount; }

// The questions of the page: English, and Chinese shown as it stands in every Chinese interface.
struct Question {
    const char* en;
    const char* cn;
};
constexpr Question BypassAll{"Whether ByPass All EQ?", "是否直通所有均衡?"};
constexpr Question RestoreAll{"Whether Restore All EQ?", "是否恢复所有均衡?"};
constexpr Question ResetAll{"Whether the reset All EQ?", "是否重置所有均衡?"};
constexpr Question ToGraphic{"Whether the P.EQ Mode convert to G.EQ Mode?", "是否把参量均衡模式转换为图示均衡模式?"};
constexpr Question ToParametric{"Whether the G.EQ Mode convert to P.EQ Mode?", "是否把图示均衡模式转换为参量均衡模式?"};

// Asks q through the host in the language the flag picks, and returns the host's yes or no.
bool Ask(InputPageHost& host, const Question& q)
{
    const bool cn = LanguageFlag.load() != 0;
    return host.AskYesNo(cn ? q.cn : q.en, cn ? "提示" : "Prompting", cn ? -2 : -3);
}

}  // namespace

// At most one label is marked: the previous one returns to LabelColour first, and a call with on
// false or a bad band leaves none marked.
void CInPutDlg::MarkBandLabel(int band, bool on)
{
    if (markedBand_ >= 0) BandLabel(markedBand_)->SetTextStyle(QString(), 14, LabelColour, 1);
    markedBand_ = -1;
    if (!on || !IsBand(band)) return;
    markedBand_ = band;
    BandLabel(band)->SetTextStyle(QString(), 14, LabelMarked, 1);
}

void CInPutDlg::HighlightBandEdit(int band, int row, bool on)
{
    if (highlightedEdit_) highlightedEdit_->SetHighlight(false);
    highlightedEdit_ = nullptr;
    if (!on || !IsBand(band)) return;
    // Row 0 is frequency, 1 is Q and any other row is gain; band 3 with row 1 gives Edit(BandQ +
    // 3).
    const int base = row == 0 ? BandFreq : row == 1 ? BandQ : BandGain;
    highlightedEdit_ = Edit(base + band);
    if (highlightedEdit_) highlightedEdit_->SetHighlight(true);
}

void CInPutDlg::MarkBandAndRedraw(int band)
{
    MarkBandLabel(band, true);
    graph_->Redraw(band);
}

void CInPutDlg::ShowBandBypass(int bypassed, int band)
{
    if (IsBand(band)) ShowEqBandBypass(Column(band), bypassed != 0);
}

// Caches the record's UpdateAllBypassed value in allBypassed_ and shows it on the all-bypass
// button, after any single band has changed.
void CInPutDlg::ShowAllBypassState()
{
    CMusic_InData* r = Record();
    if (!r) return;
    allBypassed_ = r->UpdateAllBypassed();
    BitButton(AllBypass)->SetCheck(allBypassed_ != 0);
}

// Ends each band change: redraws its curve, marks its label and highlights the edit of row, even
// when the value was unchanged.
void CInPutDlg::FinishBand(int band, int row)
{
    graph_->Redraw(band);
    MarkBandLabel(band, true);
    HighlightBandEdit(band, row, true);
}

void CInPutDlg::FocusHighlighted()
{
    if (highlightedEdit_) highlightedEdit_->setFocus(Qt::OtherFocusReason);
}

// The value comes from the hidden spin, which the edit steps, not from the edit's text; the filter
// is set only when it differs.
void CInPutDlg::ApplyBandFrequency(int band)
{
    CMusic_InData* r = Record();
    if (!r || !IsBand(band)) return;
    CFilter* b = r->GetBand(band);
    const int v = Spin(BandFreqSpin + band)->GetPos();
    if (b->GetFreq() != v) b->SetFreq(v, true);
    FinishBand(band, 0);
}

void CInPutDlg::ApplyBandQ(int band)
{
    CMusic_InData* r = Record();
    if (!r || !IsBand(band)) return;
    CFilter* b = r->GetBand(band);
    const int v = Spin(BandQSpin + band)->GetPos();
    if (b->GetBandwidthIndex() != v) b->SetBandwidthIndex(v);
    FinishBand(band, 1);
}

void CInPutDlg::ApplyBandGain(int band)
{
    CMusic_InData* r = Record();
    if (!r || !IsBand(band)) return;
    CFilter* b = r->GetBand(band);
    const int v = Spin(BandGainSpin + band)->GetPos();
    // The slider follows the spin before the comparison, so it matches even when the filter
    // already held the value.
    Slider(BandSlider + band)->SetValue(v);
    if (b->GetGainSteps() != v) {
        // 0.0 dB bypasses the band by the band's own rule; any other gain lifts its bypass.
        b->SetGainSteps(v);
        ShowBandBypass(b->IsBypassed(), band);
        ShowAllBypassState();
    }
    FinishBand(band, 2);
}

// Mirror of ApplyBandGain for a slider move: the spin takes the slider's value, but only when the
// gain changed.
void CInPutDlg::ApplySliderGain(int band)
{
    CMusic_InData* r = Record();
    if (!r || !IsBand(band)) return;
    CFilter* b = r->GetBand(band);
    const int v = Slider(BandSlider + band)->GetValue();
    if (b->GetGainSteps() != v) {
        Spin(BandGainSpin + band)->SetPos(v);
        b->SetGainSteps(v);
        ShowBandBypass(b->IsBypassed(), band);
        ShowAllBypassState();
    }
    FinishBand(band, 2);
}

void CInPutDlg::ToggleBandBypass(int band)
{
    CMusic_InData* r = Record();
    if (!r || !IsBand(band)) return;
    CFilter* b = r->GetBand(band);
    // The button does not toggle itself: the want comes from its state.
    b->SetBypass(StateButton(BandBypass + band)->GetCheck() ? 0 : 1);
    // Turning bypass off puts the filter's kept gain back on the spin and slider, and unchecks the
    // button by hand.
    if (b->IsBypassed()) {
        ShowBandBypass(1, band);
    } else {
        const int gain = b->GetGainSteps();
        Spin(BandGainSpin + band)->SetPos(gain);
        Slider(BandSlider + band)->SetValue(gain);
        StateButton(BandBypass + band)->SetCheck(false);
    }
    ShowAllBypassState();
    FinishBand(band, 2);
    FocusHighlighted();
}

// s is the want read from the button before any change: 1 (bypass all) when unchecked, 0 (restore)
// when checked. The change is made at once, then confirmed or undone.
void CInPutDlg::ToggleAllBypass()
{
    CMusic_InData* r = Record();
    if (!r) return;
    MarkBandLabel(0, false);
    HighlightBandEdit(0, 0, false);
    graph_->ClearCurrentBand();
    graph_->Redraw(-1);

    CBitButton* button = BitButton(AllBypass);
    int s = button->GetCheck() ? 0 : 1;
    r->BypassAllBands(s);
    if (s == 0 && r->UpdateAllBypassed()) {
        // Every band was bypassed by its own button: there is nothing to restore.
        r->BypassAllBands(1);
        allBypassed_ = 1;
        button->SetCheck(true);
        return;
    }
    // From here on, s is the record's all-bypassed state after the change, and it picks the
    // question.
    s = r->UpdateAllBypassed();
    if (!Ask(host_, s ? BypassAll : RestoreAll)) {
        // A No undoes the change: the opposite of s is applied and shown on the button.
        r->BypassAllBands(1 - s);
        allBypassed_ = 1 - s;
        button->SetCheck(s == 0);
        return;
    }
    for (int j = 0; j < BandCount; ++j) {
        CFilter* b = r->GetBand(j);
        // On a restore, each band's spin and slider are reloaded from its filter's gain; all
        // BandCount bands are handled, hidden columns too.
        if (s == 0) {
            const int gain = b->GetGainSteps();
            Spin(BandGainSpin + j)->SetPos(gain);
            Slider(BandSlider + j)->SetValue(gain);
        }
        ShowBandBypass(b->IsBypassed(), j);
    }
    // The bypass marks nothing for the scan: the whole row carries it to the device.
    host_.SendInputRow(CurrentInputSource.load());
    allBypassed_ = s;
    button->SetCheck(s != 0);
    graph_->Redraw(-1);
}

// Nothing is reset without a record or without a yes; the host resets the current source's
// frequencies.
void CInPutDlg::ConfirmEqReset()
{
    if (!Record()) return;
    if (Ask(host_, ResetAll)) host_.ResetInputEqFrequencies(CurrentInputSource.load());
}

void CInPutDlg::ToggleEqMode()
{
    CMusic_InData* r = Record();
    if (!r) return;
    // m is the wanted mode, 1 (graphic) when the button is unchecked; a No leaves the button,
    // layout, record and cache untouched.
    const int m = BitButton(EqMode)->GetCheck() ? 0 : 1;
    if (!Ask(host_, m ? ToGraphic : ToParametric)) return;
    BitButton(EqMode)->SetCheck(m != 0);
    ApplyEqModeLayout(m);
    r->SetEqMode(m);
    eqMode_ = m;
    host_.ResetInputEqFrequencies(CurrentInputSource.load());
    graph_->Redraw(-1);
}

// Lays out the shown columns from the places recorded at creation, so switching modes never
// drifts. In graphic mode the gain edit takes the frequency edit's place and the slider starts at
// the Q edit's top.
void CInPutDlg::ApplyEqModeLayout(int mode)
{
    auto setup = [this](int id) { return setupPlaces_[static_cast<std::size_t>(id)]; };
    const bool graphic = mode != 0;
    for (int i = 0; i < ShownBands; ++i) {
        Edit(BandFreq + i)->ShowControl(graphic ? 0 : 5);
        Edit(BandQ + i)->ShowControl(graphic ? 0 : 5);
        Edit(BandGain + i)->move((graphic ? setup(BandFreq + i) : setup(BandGain + i)).topLeft());
        QRect slider = setup(BandSlider + i);
        if (graphic) slider.moveTop(setup(BandQ + i).top());
        Slider(BandSlider + i)->move(slider.topLeft());
        // First, last and middle columns get different track bitmaps in each mode; only graphic
        // mode sets the thumb.
        const int track = graphic ? (i == 0 ? 621 : i == ShownBands - 1 ? 622 : 620)
                                  : (i == 0 ? 624 : i == ShownBands - 1 ? 625 : 623);
        Slider(BandSlider + i)->SetBitmapChannel(track, 610, false, CBitmapSlider::PixelKey, 0, 0);
        if (graphic) Slider(BandSlider + i)->SetBitmapThumb(626, 627, true, CBitmapSlider::PixelKey, 0, 0);
    }
    BitButton(GraphicMarker)->setVisible(graphic);
}

// Fills the page from the current record: all-bypass, mode (reduced to 0 or 1) and its layout,
// then each shown band, ending with nothing marked or highlighted.
void CInPutDlg::LoadBands()
{
    CMusic_InData* r = Record();
    if (!r) return;
    allBypassed_ = r->UpdateAllBypassed();
    BitButton(AllBypass)->SetCheck(allBypassed_ != 0);
    eqMode_ = r->GetEqMode() != 0 ? 1 : 0;
    BitButton(EqMode)->SetCheck(eqMode_ != 0);
    ApplyEqModeLayout(eqMode_);
    for (int i = 0; i < ShownBands; ++i) {
        CFilter* b = r->GetBand(i);
        // A value from the device outside an edit's range is refused by the spin (which asks to
        // restore the device's data); the page goes on with the other bands.
        Spin(BandFreqSpin + i)->SetPos(b->GetFreq());
        Spin(BandQSpin + i)->SetPos(b->GetBandwidthIndex());
        Spin(BandGainSpin + i)->SetPos(b->GetGainSteps());
        Slider(BandSlider + i)->SetValue(b->GetGainSteps());
        // Hooks the filter to this page's link for the band's slider; the destructor unhooks it.
        b->SetLinkedSlider(BandLink(i));
        ShowBandBypass(b->IsBypassed(), i);
    }
    MarkBandLabel(0, false);
    HighlightBandEdit(0, 0, false);
}

// The graph's released_ flag is read and cleared before the record check, so it never carries into
// the next drag. Focus returns to the gain edit only once the drag has ended.
void CInPutDlg::ShowDraggedFilter(int band)
{
    CMusic_InData* r = Record();
    const bool focusBack = graph_->released_ != 0;
    graph_->released_ = 0;
    if (!r || !IsBand(band)) return;
    CFilter* b = r->GetBand(band);
    Spin(BandFreqSpin + band)->SetPos(b->GetFreq());
    Spin(BandQSpin + band)->SetPos(b->GetBandwidthIndex());
    Spin(BandGainSpin + band)->SetPos(b->GetGainSteps());
    Slider(BandSlider + band)->SetValue(b->GetGainSteps());
    ShowBandBypass(b->IsBypassed(), band);
    ShowAllBypassState();
    MarkBandLabel(band, true);
    HighlightBandEdit(band, 2, true);
    if (focusBack) FocusHighlighted();
}

void CInPutDlg::OnGraphFilterChanged(int band, int source)
{
    // Graph messages for any source other than the current one are ignored.
    if (source != CurrentInputSource.load()) return;
    ShowDraggedFilter(band);
}

// Picking a band on the graph marks it and puts the focus in its gain edit without changing the
// filter.
void CInPutDlg::OnGraphBandPicked(int band, int source)
{
    if (source != CurrentInputSource.load() || !IsBand(band)) return;
    MarkBandLabel(band, true);
    HighlightBandEdit(band, 2, true);
    FocusHighlighted();
}
