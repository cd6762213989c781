// The level-and-delay page's delay diagram: the channels placed at their speaker positions on the
// car, their delay edits, the link toggles of the speaker groups, the unit buttons and the delays
// of a linked group that follow each step of one member.
#include "controls/bit_button.h"
#include "controls/btn_png.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "controls/spin_btn.h"
#include "model/ktv_data.h"
#include "model/linked_delay.h"
#include "model/speaker_positions.h"
#include "output/level_delay_dlg.h"
#include "platform/gui/dialog_template.h"
#include "resources/gui_objects.h"
#include "resources/level_delay_template.h"
#include "resources/skin.h"

namespace {
// The upper bound of every delay spin. It also fits the int16 that OnDelay writes.
constexpr int MaxDelay = 1920;

// The first of the three pictures (normal, hover, pressed) of position p's icon.
int IconImage(int p) {
    // Positions that share artwork share a first picture, and any other value falls back to the
    // default icon.
    switch (p) {
    case 1: case 13: return 7100;
    case 2: case 4: case 5: case 6: return 7103;
    case 3: case 14: case 15: return 7106;
    case 7: case 16: return 7110;
    case 8: case 10: case 11: case 12: return 7113;
    case 9: case 17: case 18: return 7116;
    case 19: return 7120;
    case 20: case 21: return 7123;
    case 22: return 585;
    case 23: return 588;
    default: return 582;
    }
}

// Converts a dialog-unit point to pixels with Arial 8 base units, going through a 1×1 rectangle
// only to take its top left, and keeps the given pixel size.
QRect Px(const QPoint& dlu, const QSize& size) {
    return QRect(DialogUnitsToPixels(QRect(dlu, QSize(1, 1)), BaseUnitsFor(QStringLiteral("Arial"), 8)).topLeft(), size);
}

// These ids sit inside the page's ranges: 6052 and 6053 are Icon + 12 and + 13, and 6006 and 6007
// are DelayEdit + 6 and + 7.
constexpr int CentreTweeterIcon = 6052, CentreWooferIcon = 6053, CentreTweeterEdit = 6006, CentreWooferEdit = 6007;
}  // namespace

void CLevel_Delay_Dlg::SetUpDiagram() {
    using namespace level_delay_layout;
    for (int p = 1; p <= SpeakerPositionMax; ++p) {
        CBtnPng* icon = Png(DiagramPlaceOf(p).icon);
        const int image = IconImage(p);
        // Unchecked icons use normal, hover and pressed pictures. Checked icons show the pressed
        // picture in all three states.
        icon->SetPngImages(image, image + 1, image + 2);
        icon->SetCheckedPngImages(image + 2, image + 2, image + 2);
        icon->EnableMouseMoveNotify(true);
    }
    for (int id = LinkToggleFirst; id < LinkToggleFirst + 12; ++id) {
        const int image = LinkToggleImage(id);
        Png(id)->SetPngImages(image, image + 1, image + 2);
        // Toggles use six consecutive pictures: the first three unchecked, the next three checked.
        Png(id)->SetCheckedPngImages(image + 3, image + 4, image + 5);
    }
    for (int k = 0; k < DelayPlaces; ++k) {
        CNumEdit* e = Edit(DelayEdit + k);
        CNumSpin* s = Spin(DelaySpin + k);
        s->SetAlignRight(false);  // hidden: the edit keeps its whole width
        s->SetBuddy(e);
        s->SetRange(0, MaxDelay);
        s->SetStepKind(2);
        // Units 1..3 become edit kinds 0..2.
        e->SetKind(LevelDelayUnit - 1, QString());
        e->setFont(UiFont(FontArial14Alt));
        e->SetValue(0);
        // Each delay edit gets its own step button; for example, place 3 gets id 5803.
        e->CreateSpinButton(DelayStepButton + k);
        if (CSpinBtn* b = e->SpinButton())
            b->SetBitmaps(SkinId::SmallStepButtonFirst, SkinId::SmallStepButtonFirst + 1,
                          SkinId::SmallStepButtonFirst + 2, SkinId::SmallStepButtonFirst + 3);
        e->LinkSpinButton(DelaySpin + k, s);
        e->SetReadOnlyMode(false);
    }
    // The centre places alone come from the form; side by side they move apart.
    singleTweeter_ = Png(CentreTweeterIcon)->geometry();
    singleWoofer_ = Png(CentreWooferIcon)->geometry();
    singleTweeterEdit_ = Edit(CentreTweeterEdit)->geometry();
    singleWooferEdit_ = Edit(CentreWooferEdit)->geometry();
    pairedTweeter_ = Px(PairedTweeterIcon, singleTweeter_.size());
    pairedWoofer_ = Px(PairedWooferIcon, singleWoofer_.size());
    pairedTweeterEdit_ = Px(PairedTweeterEdit, singleTweeterEdit_.size());
    pairedWooferEdit_ = Px(PairedWooferEdit, singleWooferEdit_.size());
}

int CLevel_Delay_Dlg::PlaceOfChannel(int c) const {
    // Covers all twelve output channels, including 9..12, which have no level column.
    return c >= 0 && c < 12 ? triples_[static_cast<std::size_t>(c)].place : -1;
}

int CLevel_Delay_Dlg::IconOfChannel(int c) const {
    return c >= 0 && c < 12 ? triples_[static_cast<std::size_t>(c)].icon : 0;
}

void CLevel_Delay_Dlg::PlaceChannel(int c, int p) {
    Triple& t = triples_[static_cast<std::size_t>(c)];
    // The entry is reset first, so a channel without a valid position keeps place -1 and icon 0.
    t = Triple{};
    const DiagramPlace place = DiagramPlaceOf(p);
    if (place.edit < 0) return;  // no position, or a value the device should not have sent
    // The spin's index records which channel the place shows. A later channel on the same place
    // overwrites it.
    Spin(DelaySpin + place.edit)->SetIndex(c);
    Edit(DelayEdit + place.edit)->show();
    Png(place.icon)->show();
    t = Triple{place.edit, place.icon};
}

void CLevel_Delay_Dlg::PlaceCentre() {
    CBtnPng* tweeter = Png(CentreTweeterIcon);
    CBtnPng* woofer = Png(CentreWooferIcon);
    // Must run after every channel is placed, since it reads which icons are now visible.
    const bool both = !tweeter->isHidden() && !woofer->isHidden();
    const bool full = !Png(DiagramPlaceOf(21).icon)->isHidden();
    // Side by side when both show (or with the full-range speaker below them).
    tweeter->setGeometry(both || full ? pairedTweeter_ : singleTweeter_);
    woofer->setGeometry(both || full ? pairedWoofer_ : singleWoofer_);
    // The edits move apart only when both centre icons show. The full-range speaker alone moves
    // just the icons.
    Edit(CentreTweeterEdit)->setGeometry(both ? pairedTweeterEdit_ : singleTweeterEdit_);
    Edit(CentreWooferEdit)->setGeometry(both ? pairedWooferEdit_ : singleWooferEdit_);
}

bool CLevel_Delay_Dlg::RefreshDiagram() {
    // Every place, icon and lock is cleared first, so channels whose positions were removed vanish
    // from the diagram.
    for (int k = 0; k < DelayPlaces; ++k) {
        Edit(DelayEdit + k)->hide();
        Edit(DelayEdit + k)->SetReadOnlyMode(false);
        Spin(DelaySpin + k)->SetIndex(-1);
    }
    for (int id = Icon; id < Icon + 24; ++id) {
        Png(id)->hide();
        Png(id)->SetCheck(false);
    }
    for (int c = 0; c < 12; ++c) PlaceChannel(c, SpeakerAssignment(c));
    PlaceCentre();
    for (int c = 0; c < 12; ++c) {
        const int place = triples_[static_cast<std::size_t>(c)].place;
        // A place shows the channel placed there last.
        if (place < 0 || Spin(DelaySpin + place)->GetIndex() != c) continue;
        CKTV_OutData* r = Output(c);
        // A value refused by ShowValue ends the refresh at once and leaves later places, toggles
        // and the unit unset.
        if (r && !ShowValue(Spin(DelaySpin + place), r->GetDelay())) return false;
    }
    for (int g = 0; g < DiagramGroupCount; ++g) {
        const auto group = static_cast<DiagramGroup>(g);
        const int state = GroupLinkState(SpeakerGroups, group);
        const bool front = group == DiagramGroup::FrontLeft || group == DiagramGroup::FrontRight;
        // Front groups have four toggle pictures, one per group kind. All are hidden and only the
        // one for the current kind is shown; other groups use kind 0.
        if (front)
            for (int kind = 1; kind <= 4; ++kind) Png(LinkToggleOf(group, kind))->hide();
        if (CBtnPng* toggle = Png(LinkToggleOf(group, front ? GroupKind(SpeakerGroups, group) : 0))) {
            // State -1 (no group) hides the toggle, 1 checks it and locks the members, and 0 shows
            // it unchecked.
            toggle->setVisible(state >= 0);
            toggle->SetCheck(state == 1);
        }
        if (state == 1) ApplyGroupLock(group);
    }
    // Runs last so every delay edit rewrites its text in the current unit.
    SetUnit(LevelDelayUnit);
    return true;
}

void CLevel_Delay_Dlg::ApplyGroupLock(DiagramGroup group) {
    // The lock follows the stored state, so the same call locks or unlocks the members.
    const bool linked = GroupLinkState(SpeakerGroups, group) == 1;
    for (int m : GroupMembers(SpeakerGroups, group)) {
        const int place = PlaceOfChannel(m);
        if (place < 0) continue;
        // A linked member steps only by its step buttons, so the group moves together.
        CNumEdit* e = Edit(DelayEdit + place);
        e->SetReadOnlyMode(linked);
        if (CSpinBtn* b = e->SpinButton()) b->setVisible(linked);
    }
}

void CLevel_Delay_Dlg::OnLinkToggle(int toggleId) {
    DiagramGroup group;
    if (!GroupOfLinkToggle(toggleId, group)) return;
    int& state = GroupLinkState(SpeakerGroups, group);
    if (state < 0) return;  // no group at these positions
    // Flips between 0 and 1. The lock then follows the new state.
    state = state == 1 ? 0 : 1;
    ApplyGroupLock(group);
    const bool front = group == DiagramGroup::FrontLeft || group == DiagramGroup::FrontRight;
    // A front group's visible toggle is the one for its kind, which may differ from the one
    // clicked. A zero id falls back to the clicked toggle.
    const int shown = front ? LinkToggleOf(group, GroupKind(SpeakerGroups, group)) : toggleId;
    if (CBtnPng* toggle = Png(shown ? shown : toggleId)) toggle->SetCheck(state == 1);
    ClearColumnSelection();
}

void CLevel_Delay_Dlg::OnDelay(int place) {
    if (place < 0 || place >= DelayPlaces) return;
    CNumSpin* spin = Spin(DelaySpin + place);
    // The channel comes from the spin's index rather than from triples_, so a shared place writes
    // the channel it shows.
    const int c = spin->GetIndex();
    CKTV_OutData* r = Output(c);
    if (!r) return;  // an empty place
    const int v = spin->GetPos();
    // Only a changed value is written to the record.
    if (v != r->GetDelay()) r->SetDelay(static_cast<std::int16_t>(v));
    SelectColumn(c);
}

void CLevel_Delay_Dlg::OnIcon(int iconId) {
    for (int c = 0; c < 12; ++c) {
        const Triple& t = triples_[static_cast<std::size_t>(c)];
        // Finds the first channel on this icon that has a place, then selects the channel that
        // place actually shows.
        if (t.icon != iconId || t.place < 0) continue;
        SelectColumn(Spin(DelaySpin + t.place)->GetIndex());
        Focus(DelayEdit + t.place);
        return;
    }
}

void CLevel_Delay_Dlg::SetUnit(int unit) {
    // Out-of-range units become 1. For example, SetUnit(2) from unit 1 unchecks UnitMs, checks
    // UnitCm (2684) and gives every delay edit kind 1.
    if (unit < 1 || unit > 3) unit = 1;
    const int old = LevelDelayUnit >= 1 && LevelDelayUnit <= 3 ? LevelDelayUnit : 1;
    Button(UnitMs + old - 1)->SetCheck(false);
    LevelDelayUnit = unit;
    Button(UnitMs + unit - 1)->SetCheck(true);
    for (int k = 0; k < DelayPlaces; ++k) {
        CNumEdit* e = Edit(DelayEdit + k);
        e->SetKind(unit - 1, QString());
        e->UpdateText();
    }
}

void CLevel_Delay_Dlg::OnUnitButton(int unit) {
    // Skipped only when milliseconds is already current and its button is checked. Any other click
    // re-applies the unit, and the selection is cleared either way.
    if (!(unit == 1 && LevelDelayUnit == 1 && Button(UnitMs)->GetCheck())) SetUnit(unit);
    ClearColumnSelection();
}

void CLevel_Delay_Dlg::StepLinkedDelays(int spinId, int delta) {
    const int place = spinId - DelaySpin;
    if (!model_ || place < 0 || place >= DelayPlaces) return;
    const int c = Spin(spinId)->GetIndex();
    if (c < 0 || c >= 12) return;
    // The helper steps every linked mate in the current unit index. The callback updates a mate's
    // spin only where its place still shows that mate.
    StepLinkedDelaysInUnit(*model_, c, delta, LevelDelayUnit - 1, [this](int d, int value) {
        const int at = PlaceOfChannel(d);
        if (at >= 0 && Spin(DelaySpin + at)->GetIndex() == d) Spin(DelaySpin + at)->SetPos(value);
    });
}
