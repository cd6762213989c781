/*
 * Keeps the level edit, spin and slider in step and reports each user change to the parent. The
 * constructor creates the controls at fixed spots, wires the buttons and installs the key filter;
 * OnInitDialog then configures the controls. A change from the slider, the step buttons or the
 * edit passes through ShowInSpin and then Post, which sends WM_GAIN_CHANGED. OnMessage routes the
 * controls' notifications to those handlers, and the key filter posts focus steps that OnMessage
 * hands on to the view. SetValue moves the slider and spin without posting.
 */
#include "shell/gain_dlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/combo_button.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "output/output_texts.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/resources.h"
#include "platform/gui/ui_style.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "shell/dialog_messages.h"
#include "shell/dialog_view_ops.h"
#include "shell/view_messages.h"

namespace {

constexpr int LevelKind = 25;  // whole dB with the off text at the minimum

}  // namespace

CGainDlg::CGainDlg(DialogViewOps& view, QWidget* parent) : QWidget(parent), view_(view)
{
    setFixedSize(Width, Height);
    // The controls in the panel's order, laid out on its own art.
    down_ = CreateControl<CBitButton>(this, StepDown, QRect(4, 4, 22, 22));
    edit_ = CreateControl<CNumEdit>(this, LevelEdit, QRect(30, 5, 70, 21));
    spin_ = CreateControl<CNumSpin>(this, LevelSpin, QRect(86, 5, 14, 21));
    up_ = CreateControl<CBitButton>(this, StepUp, QRect(104, 4, 22, 22));
    slider_ = CreateControl<CBitmapSlider>(this, Slider, QRect(130, 3, 124, 26));
    mute_ = CreateControl<CBitButton>(this, Mute, QRect(258, 4, 26, 22));
    units_ = CreateControl<CComBoxBtn>(this, UnitList, QRect(288, 4, 58, 22));
    connect(down_, &QAbstractButton::clicked, this, [this] { OnStep(-1); });
    connect(up_, &QAbstractButton::clicked, this, [this] { OnStep(+1); });
    connect(mute_, &QAbstractButton::clicked, this, [this] { OnMute(); });
    edit_->installEventFilter(this);
    OnInitDialog();
}

CGainDlg::~CGainDlg() = default;

// The spin is bound to the edit before the ranges are set, and the spin and slider both span
// 0..MaxLevel.
void CGainDlg::OnInitDialog()
{
    spin_->SetBuddy(edit_);
    spin_->SetRange(0, MaxLevel);
    edit_->SetScale(1.0);
    edit_->SetOffset(60.0);
    edit_->SetKind(LevelKind, QString());
    edit_->setFont(UiFont(FontArial14Alt));
    edit_->SetCompanionSlider(slider_);
    slider_->SetRange(0, MaxLevel, false);
    slider_->SetMargin(3, 6, 3, 3);
    slider_->SetVertical(false);
    slider_->SetBitmapChannel(SkinId::LevelTrack, SkinId::LevelTrackActive, true);
    slider_->SetBitmapThumb(SkinId::LevelThumb, SkinId::LevelThumbActive, true);
    // The slider takes the size of its track bitmap when one is known; otherwise it keeps the size
    // it was created with.
    slider_->setGeometry(QRect(slider_->pos(), slider_->TrackSize().isEmpty() ? slider_->size() : slider_->TrackSize()));
    mute_->SetBitmaps(1007, 1006, 1008, 1008, 1008, 1007);
    units_->SetBitmaps(SkinId::UnitComboNormal, SkinId::UnitComboHover);
    units_->CreateDropList(this, UnitList);
    units_->EnableMouseMoveNotify(true);
    FillUnits(0);
    up_->SetBitmaps(1208, 1209, 1209);
    down_->SetBitmaps(1211, 1212, 1212);
    SetBackgroundBitmap(LanguageFlag == 0 ? 1153 : 739);
}

int CGainDlg::GetValue() { return spin_->GetPos(); }

// const_cast is needed because GetPos is not const.
int CGainDlg::Level() const { return const_cast<CNumSpin*>(spin_)->GetPos(); }

void CGainDlg::SetValue(int v)
{
    slider_->SetPos(v);
    spin_->SetPos(v);
}

void CGainDlg::SetRange(int minimum, int maximum, bool redraw) { slider_->SetRange(minimum, maximum, redraw); }

void CGainDlg::SetSliderChannelBitmaps(int channelId, int activeId, bool transparent, std::uint32_t colour, int x, int y)
{
    slider_->SetBitmapChannel(channelId, activeId, transparent, colour, x, y);
}

void CGainDlg::SetSliderThumbBitmaps(int thumbId, int activeId, bool transparent, std::uint32_t colour, int x, int y)
{
    slider_->SetBitmapThumb(thumbId, activeId, transparent, colour, x, y);
}

void CGainDlg::SetUnitBitmaps(int normalId, int hoverId) { units_->SetBitmaps(normalId, hoverId); }
void CGainDlg::AddUnit(const QString& text) { units_->AddString(text); }
void CGainDlg::SetUnit(int index) { units_->SetCurSel(index); }

void CGainDlg::SetMuteChecked(bool checked) { mute_->SetCheck(checked); }
bool CGainDlg::MuteChecked() const { return mute_->GetCheck(); }

void CGainDlg::SetBackgroundBitmap(int id)
{
    background_ = id;
    update();
}

// A negative current selection makes FillUnits pick entry 0.
void CGainDlg::RefreshLanguage()
{
    edit_->RefreshLanguage();
    FillUnits(units_->GetCurSel());
}

void CGainDlg::FillUnits(int selected)
{
    // The same three delay units as the output editor's list, in the interface's language.
    units_->ResetContent();
    for (const QString& text : DelayUnitEntries()) units_->AddString(text);
    units_->SetCurSel(selected >= 0 ? selected : 0);
}

// Uses the panel's own control id when it has one, and PanelId otherwise.
void CGainDlg::Post(int level)
{
    const int id = GetDlgCtrlID(this) >= 0 ? GetDlgCtrlID(this) : PanelId;
    PostToParent(this, WM_GAIN_CHANGED, id, level);
}

bool CGainDlg::ShowInSpin(int level)
{
    if (spin_->SetPos(level)) return true;
    view_.QueueSystemItem98();
    return false;
}

void CGainDlg::OnLevelCommitted()
{
    const int level = spin_->GetPos();
    slider_->SetPos(level);
    Post(level);
}

// Focus is sampled before the release moves it to the edit. A release while nothing had focus
// queues the echo instead of posting. Moves post on every step once the spin accepts the level.
void CGainDlg::OnSliderMoved(bool released)
{
    const bool hadFocus = QApplication::focusWidget() != nullptr;
    const int level = slider_->GetRawPos();
    if (!ShowInSpin(level)) return;
    if (released) {
        edit_->setFocus();
        if (!hadFocus) {
            view_.QueueSystemItem98();
            return;
        }
    }
    Post(level);
}

// The step starts from the slider, not the spin, and clamps to 0..66, so +1 at 66 stays at 66 and
// still posts. lastValue_ is set before ShowInSpin can refuse.
void CGainDlg::OnStep(int delta)
{
    const int level = std::clamp(slider_->GetRawPos() + delta, 0, MaxLevel);
    lastValue_ = level;
    if (!ShowInSpin(level)) return;
    slider_->SetPos(level);
    Post(level);
}

// StartEchoHold runs before the row write and the send. The new state is the button's current
// check inverted: muting writes 0 to byte 6 of the level row and unmuting writes 1. The button is
// updated only after the send has been requested.
void CGainDlg::OnMute()
{
    view_.StartEchoHold();
    const bool mute = !mute_->GetCheck();
    // Checked is the master output off.
    SystemRows.levelRow[6] = mute ? 0 : 1;
    view_.RequestSystemRow5(1);
    mute_->SetCheck(mute);
}

void CGainDlg::OnUnitPicked(int index)
{
    const int id = GetDlgCtrlID(this) >= 0 ? GetDlgCtrlID(this) : PanelId;
    // Sends index + 1, so the first unit arrives as 1.
    PostToParent(this, WM_DELAY_UNIT_PICKED, id, index + 1);
}

// WM_COMMAND carries the control id in the low 16 bits of wParam. Every message answers 0.
std::intptr_t CGainDlg::OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam)
{
    switch (msg) {
    case WM_COMMAND: {
        const int id = static_cast<int>(wParam & 0xFFFF);
        if (id == LevelEdit || id == LevelSpin) OnLevelCommitted();
        break;
    }
    case WM_SLIDER_MOVING:
        if (wParam == Slider) OnSliderMoved(false);
        break;
    case WM_SLIDER_RELEASED:
        if (wParam == Slider) OnSliderMoved(true);
        break;
    case WM_DROPLIST_PICKED:
        if (wParam == UnitList) OnUnitPicked(static_cast<int>(lParam));
        break;
    case WM_EDIT_FOCUS_STEP:
        view_.FocusOutputEdit(lParam == FocusLeft ? OutputEditLeft : OutputEditRight);
        break;
    case WM_EDIT_FOCUS_NEXT:
        view_.FocusOutputEdit(OutputEditRight);
        break;
    default:
        break;
    }
    return 0;
}

// Only key presses are filtered, and a focus step is posted only when a CNumEdit has focus.
// Returning false still lets the edit handle Return, Tab and the arrows. Escape moves focus to the
// panel and is swallowed. The posted WM_EDIT_FOCUS_STEP comes back through OnMessage, where
// FocusLeft picks OutputEditLeft and any other value picks OutputEditRight.
bool CGainDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    auto* edit = dynamic_cast<CNumEdit*>(QApplication::focusWidget());
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Right:
        if (edit) PostMessage(this, WM_EDIT_FOCUS_STEP, GetDlgCtrlID(edit), FocusRight);
        return false;
    case Qt::Key_Left:
        if (edit) PostMessage(this, WM_EDIT_FOCUS_STEP, GetDlgCtrlID(edit), FocusLeft);
        return false;
    case Qt::Key_Escape:
        setFocus();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// A background id whose bitmap does not load leaves a flat dark fill.
void CGainDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QImage image = LoadBitmapResource(background_);
    if (!image.isNull()) p.drawImage(0, 0, image);
    else p.fillRect(rect(), QColor(30, 33, 40));
}
