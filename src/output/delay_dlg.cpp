/*
 * Builds the delay-unit panel's six bitmap buttons from a placement table and keeps three unit
 * flags whose buttons act as one exclusive choice. Until OnInitDialog has run, Button returns
 * nullptr and the setters only store their flag. A unit click sets its own flag, clears the others
 * and posts the pick to the parent. The other three buttons only get bitmaps for the language.
 * Enter and Escape are caught on every button and on the panel, and they only move focus to the
 * panel.
 */
#include "output/delay_dlg.h"

#include <QKeyEvent>
#include <QPainter>

#include "controls/bit_button.h"
#include "model/shared_state.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/resources.h"
#include "shell/view_messages.h"

namespace {
// Position and starting visible/enabled state of one button; the lock button starts hidden and
// disabled.
struct ButtonPlace {
    int id;
    QRect rect;
    bool visible;
    bool enabled;
};
// In the order of the panel's fields.
constexpr ButtonPlace Places[6] = {
    // Reset and link wear the bar's 56-pixel faces.
    {CDelayDlg::ResetButton, {9, 150, 56, 24}, true, true},
    {CDelayDlg::LinkButton, {67, 150, 56, 24}, true, true},
    {CDelayDlg::LockButton, {15, 178, 100, 24}, false, false},
    {CDelayDlg::MsButton, {15, 40, 100, 28}, true, true},
    {CDelayDlg::CmButton, {15, 74, 100, 28}, true, true},
    {CDelayDlg::InchButton, {15, 108, 100, 28}, true, true},
};

// Six bitmap ids per language, passed to SetBitmaps in this order.
struct InertSkin {
    int id;
    unsigned chinese[6];
    unsigned english[6];
};
constexpr InertSkin InertSkins[3] = {
    {CDelayDlg::ResetButton, {1166, 1167, 1168, 0, 0, 0}, {1169, 1170, 1171, 0, 0, 0}},
    {CDelayDlg::LockButton, {1146, 1150, 1156, 1160, 1161, 1146}, {1157, 1158, 1159, 1162, 1163, 1157}},
    {CDelayDlg::LinkButton, {1138, 1139, 1140, 1140, 1141, 1138}, {1142, 1143, 1144, 1144, 1145, 1142}},
};
}  // namespace

CDelayDlg::CDelayDlg(QWidget* parent) : QWidget(parent) {}

CDelayDlg::~CDelayDlg() = default;

bool CDelayDlg::OnInitDialog() {
    setFixedSize(Width, Height);
    setFocusPolicy(Qt::StrongFocus);
    // Buttons are created in table order, so buttons_[i] belongs to Places[i].
    for (std::size_t i = 0; i < std::size(Places); ++i) {
        const ButtonPlace& p = Places[i];
        auto* b = new CBitButton(this);
        SetDlgCtrlID(b, p.id);
        b->setGeometry(p.rect);
        b->setVisible(p.visible);
        b->setEnabled(p.enabled);
        // The filter lets Enter and Escape pressed on any button reach this panel's eventFilter.
        b->installEventFilter(this);
        buttons_[i] = b;
        // The three inert buttons keep their clicks to themselves.
        if (p.id == MsButton) QObject::connect(b, &QAbstractButton::clicked, this, [this] { OnMs(); });
        if (p.id == CmButton) QObject::connect(b, &QAbstractButton::clicked, this, [this] { OnCm(); });
        if (p.id == InchButton) QObject::connect(b, &QAbstractButton::clicked, this, [this] { OnInch(); });
    }
    // Applies any flags stored before initialisation (all 0 by default) now that the buttons
    // exist.
    SetMsState(ms_);
    SetCmState(cm_);
    SetInchState(inch_);
    SkinInertButtons();
    return true;
}

CBitButton* CDelayDlg::Button(int id) const {
    for (CBitButton* b : buttons_)
        if (b && GetDlgCtrlID(b) == id) return b;
    return nullptr;
}

// Returns 0 for any unit outside 1..3; the shown callers pass only 1..3.
int CDelayDlg::UnitBitmapBase(int unit) {
    const bool chinese = LanguageFlag.load() != 0;
    switch (unit) {
    case 1: return chinese ? 4330 : 4320;
    case 2: return chinese ? 4333 : 4323;
    case 3: return chinese ? 4336 : 4326;
    default: return 0;
    }
}

void CDelayDlg::SetUnitLook(CBitButton* button, int unit, int on) {
    if (!button) return;
    const unsigned b = static_cast<unsigned>(UnitBitmapBase(unit));
    // On shows base+2 in the first two slots and base in the third. Off shows base, base+1,
    // base+2. For example, the English milliseconds base 4320 gives 4322, 4322, 4320 when on.
    if (on) button->SetBitmaps(b + 2, b + 2, b, 0, 0, 0);
    else button->SetBitmaps(b, b + 1, b + 2, 0, 0, 0);
}

void CDelayDlg::SetMsState(int on) {
    ms_ = on;
    SetUnitLook(Button(MsButton), 1, on);
}
void CDelayDlg::SetCmState(int on) {
    cm_ = on;
    SetUnitLook(Button(CmButton), 2, on);
}
void CDelayDlg::SetInchState(int on) {
    inch_ = on;
    SetUnitLook(Button(InchButton), 3, on);
}

void CDelayDlg::SetUnitStates(int ms, int cm, int inch) {
    SetMsState(ms);
    SetCmState(cm);
    SetInchState(inch);
    // UnitBitmapBase reads LanguageFlag on each call, so this refill also re-skins the unit
    // buttons; the inert buttons are re-skinned here the same way.
    SkinInertButtons();
    // Repaints so the background of the current language is drawn.
    update();
}

void CDelayDlg::SkinInertButtons() {
    const bool chinese = LanguageFlag.load() != 0;
    for (const InertSkin& s : InertSkins) {
        CBitButton* b = Button(s.id);
        if (!b) continue;
        const unsigned* ids = chinese ? s.chinese : s.english;
        b->SetBitmaps(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]);
    }
}

void CDelayDlg::Picked(int unit) {
    // A click on the unit already chosen is reported again.
    const int id = GetDlgCtrlID(this);
    // wParam is the panel's control id, or 0 when GetDlgCtrlID is negative; lParam is the unit
    // 1..3.
    PostToParent(this, WM_DELAY_UNIT_PICKED, id < 0 ? 0 : id, unit);
}

// The own flag is set before the others are cleared, so a click on the current unit still re-skins
// it and posts again.
void CDelayDlg::OnMs() {
    SetMsState(1);
    if (cm_ == 1) SetCmState(0);
    if (inch_ == 1) SetInchState(0);
    Picked(1);
}

void CDelayDlg::OnCm() {
    SetCmState(1);
    if (ms_ == 1) SetMsState(0);
    if (inch_ == 1) SetInchState(0);
    Picked(2);
}

void CDelayDlg::OnInch() {
    SetInchState(1);
    if (ms_ == 1) SetMsState(0);
    if (cm_ == 1) SetCmState(0);
    Picked(3);
}

void CDelayDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The background id is chosen by the language on every paint; a null image means nothing is
    // drawn.
    const QImage& bg = background_.Get(LanguageFlag.load() != 0 ? 873 : 1005);
    if (!bg.isNull()) p.drawImage(0, 0, bg);
}

bool CDelayDlg::eventFilter(QObject* watched, QEvent* event) {
    // Enter and Escape only give the panel the focus, from any of its buttons.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            setFocus(Qt::OtherFocusReason);
            // Returning true consumes the key, so the button never acts on Enter or Escape.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CDelayDlg::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The same keys are caught when the panel itself has focus, and they are not passed to the
    // parent.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
