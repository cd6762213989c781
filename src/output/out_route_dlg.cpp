/*
 * Builds an output channel's tile from a dialog template in which every control is a `CBitButton`,
 * then hides and disables the link and mix-row buttons. Clicks on the channel button, choices from
 * the position menu and mix-row toggles are reported by posting messages to `Owner()`, always with
 * `channel_` as the first parameter. Link-button gestures arrive through `OnMessage` and are
 * handed, together with the channel, to the free `OnLinkButtonGesture` and a `LinkGroupHost`. The
 * look of the position name, link colours and frame depends on the shared `LanguageFlag` and
 * `SelectedOutputChannel`. Presses and keys on any child are routed through the tile's event
 * filter, so the tile takes the focus and handles the keys itself.
 */
#include "output/out_route_dlg.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include "controls/bit_button.h"
#include "controls/color_menu.h"
#include "model/ktv_out_data.h"
#include "model/link_groups.h"
#include "model/position_menu.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/ui_text.h"
#include "model/view_selection.h"
#include "output/output_messages.h"
#include "output/phase_setting_dlg.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/gdi.h"
#include "platform/gui/resources.h"
#include "resources/gui_objects.h"
#include "resources/tile_art.h"
#include "shell/view_messages.h"

namespace {

// Arial 7 points: 6 x 13 base units.
const DialogTemplate& TileTemplate() {
    // Built once, on first use, and shared by every tile. Sizes and control rectangles are in
    // dialog units.
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = COutRoute_Dlg::TemplateId;
        d.dlu = QSize(98, 173);
        d.fontFace = QStringLiteral("Arial");
        d.fontPoints = 7;
        const QString button = QStringLiteral("CBitButton");
        d.controls.push_back({COutRoute_Dlg::ChannelButtonId, button, QString(), QRect(1, 1, 45, 10), 0});
        d.controls.push_back({COutRoute_Dlg::PositionButtonId, button, QString(), QRect(1, 14, 45, 10), 0});
        d.controls.push_back({COutRoute_Dlg::LinkButtonId, button, QString(), QRect(39, 116, 21, 10), 0});
        for (int row = 1; row <= COutRoute_Dlg::MixRowCount; ++row) {
            const int k = row - 1;
            // Mix rows step 4 units down from y=110 and alternate between x=81 and x=83. Row 1
            // sits at (81,110), row 2 at (83,114), and row 16 at (83,170).
            d.controls.push_back({COutRoute_Dlg::MixRowControl(row), button, QString(),
                                  QRect(k % 2 ? 83 : 81, 110 + 4 * k, 11, 9), 0});
        }
        return d;
    }();
    return t;
}

// Turns an index into a `std::array` subscript without checking it. Callers check the range first.
std::size_t At(int i) { return static_cast<std::size_t>(i); }

}  // namespace

int COutRoute_Dlg::MixRowControl(int row) {
    if (row < 1 || row > MixRowCount) return -1;
    // Rows 1..6 map to ids 2819..2824, and rows 7..16 map to 2831..2840. A row outside 1..16 gives
    // -1.
    return row <= 6 ? 2818 + row : 2824 + row;
}

COutRoute_Dlg::COutRoute_Dlg(QWidget* parent) : QWidget(parent) {
    // The factory ignores each control's class name, so the casts to `CBitButton` below hold.
    BuildDialog(this, TileTemplate(), [](const DialogControl&, QWidget* p) -> QWidget* { return new CBitButton(p); });
    // The visible part: the controls below it are hidden.
    setFixedSize(Width, Height);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    channelButton_ = static_cast<CBitButton*>(GetDlgItem(this, ChannelButtonId));
    positionButton_ = static_cast<CBitButton*>(GetDlgItem(this, PositionButtonId));
    linkButton_ = static_cast<CBitButton*>(GetDlgItem(this, LinkButtonId));
    for (int row = 1; row <= MixRowCount; ++row) mixRows_[At(row - 1)] = static_cast<CBitButton*>(GetDlgItem(this, MixRowControl(row)));
    // The mix-row and link buttons are created but start hidden and disabled.
    for (CBitButton* b : mixRows_) {
        b->hide();
        b->setEnabled(false);
    }
    linkButton_->hide();
    linkButton_->setEnabled(false);
    connect(channelButton_, &QAbstractButton::clicked, this, [this] { OnChannelButton(); });
    connect(positionButton_, &QAbstractButton::clicked, this, [this] { OnPositionButton(); });
    // Each mix-row button reports its own 1-based row to `OnMixRowButton`.
    for (int row = 1; row <= MixRowCount; ++row)
        connect(mixRows_[At(row - 1)], &QAbstractButton::clicked, this, [this, row] { OnMixRowButton(row); });
    // A press anywhere in the tile gives the tile the focus first.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    // Owned by the tile as a child `QObject`.
    linkMenu_ = new CColorMenu(this);
    // Must run after the buttons are looked up, because it sets their bitmaps.
    OnInitDialog();
}

COutRoute_Dlg::~COutRoute_Dlg() = default;

void COutRoute_Dlg::OnInitDialog() {
    linkMarkA_ = linkMarkB_ = further_ = 0;
    linkMenu_->LoadMenu(TileArt::LinkGroupMenu);
    linkButton_->SetBitmaps(TileArt::LinkButton, TileArt::LinkButton, TileArt::LinkButton);
    positionButton_->SetBitmaps(TileArt::PositionNormal, TileArt::PositionHover, TileArt::PositionPressed,
                                TileArt::PositionPressed, TileArt::PositionPressed, TileArt::PositionPressed);
    positionButton_->SetButtonStyle(0x0C00);  // caption centred on one line
    const std::uint32_t text = ColorValue(220, 220, 220);
    positionButton_->SetTextColors(text, text, text, text, text, text);
    positionButton_->SetDisabledBitmaps(TileArt::PositionDisabled, TileArt::PositionDisabled);
    positionButton_->SetDisabledTextColor(ColorValue(210, 210, 210));
    positionButton_->setFont(UiFont(FontArial14Alt));
    channelButton_->SetDisabledBitmaps(TileArt::ChannelDisabled, TileArt::ChannelDisabled);
    gestureKind_ = 0;
    SetMixRowMark(1, false);
    // Every row starts with its off look, and `mixOn_` starts at 0.
    for (int row = 1; row <= MixRowCount; ++row) SetMixRowMark(row, false);
}

void COutRoute_Dlg::SetChannel(int channel) {
    // A channel outside 0..11 falls back to 0. The phase dialog is updated only if it has already
    // been made.
    channel_ = channel >= 0 && channel < 12 ? channel : 0;
    if (phase_) phase_->SetChannel(channel_, record_);
}

CPhaseSettingDlg* COutRoute_Dlg::PhaseSettings() {
    if (!phase_) {
        // Created on first use with the tile as parent, then bound to the current channel and
        // record.
        phase_ = new CPhaseSettingDlg(this);
        phase_->SetChannel(channel_, record_);
    }
    return phase_;
}

void COutRoute_Dlg::SetMemberMask(unsigned mask) {
    // Keeps only the low 12 bits, one per channel. For example, mask 0x1003 is stored as 0x003.
    if (channel_ >= 0 && channel_ < 12) LinkMasks[At(channel_)] = mask & 0xFFFu;
}

unsigned COutRoute_Dlg::MemberMask() const { return LinkMaskOf(channel_); }

MessageTarget* COutRoute_Dlg::Owner() const {
    if (owner_) return owner_;
    // Walks up the parents to the first widget that has a message target.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (MessageTarget* t = TargetOf(w)) return t;
    return nullptr;
}

// The posted message's first parameter is always the tile's channel.
void COutRoute_Dlg::Post(unsigned msg, std::intptr_t lParam) { PostMessage(Owner(), msg, channel_, lParam); }

// ---- looks

void COutRoute_Dlg::SetBackgroundBitmap(int id) {
    backgroundId_ = id;
    background_ = LoadBitmapResource(id);
    // Schedules a repaint so the new bitmap is drawn.
    update();
}

void COutRoute_Dlg::SetChannelButtonBitmaps(int normal, int hover, int pressed) {
    channelButton_->SetBitmaps(normal, hover, pressed, pressed, pressed, pressed);
}

void COutRoute_Dlg::SetChannelButtonCheck(bool on) { channelButton_->SetCheck(on); }
bool COutRoute_Dlg::ChannelButtonChecked() const { return channelButton_->GetCheck(); }
void COutRoute_Dlg::SetChannelButtonEnabled(bool on) { channelButton_->setEnabled(on); }
bool COutRoute_Dlg::ChannelButtonEnabled() const { return channelButton_->isEnabled(); }

void COutRoute_Dlg::SetSelectedLook(bool on) {
    selectedLook_ = on;
    // Selected: the pressed bitmap is used for all six states. Plain: the normal bitmap, then
    // hover for the other five states.
    if (on) {
        const unsigned id = TileArt::PositionPressed;
        positionButton_->SetBitmaps(id, id, id, id, id, id);
    } else {
        positionButton_->SetBitmaps(TileArt::PositionNormal, TileArt::PositionHover, TileArt::PositionHover,
                                    TileArt::PositionHover, TileArt::PositionHover, TileArt::PositionHover);
    }
    // The L/R link disables every position button: the selected channel's must still stand out.
    const unsigned disabled = on ? TileArt::PositionPressed : TileArt::PositionDisabled;
    positionButton_->SetDisabledBitmaps(disabled, disabled);
    positionButton_->update();
}

void COutRoute_Dlg::SetPositionButtonEnabled(bool on) { positionButton_->setEnabled(on); }
bool COutRoute_Dlg::PositionButtonEnabled() const { return positionButton_->isEnabled(); }
void COutRoute_Dlg::SetPositionButtonDisabledBitmaps(int unchecked, int checked) {
    positionButton_->SetDisabledBitmaps(unchecked, checked);
}

void COutRoute_Dlg::ShowPositionName() {
    const int p = SpeakerAssignment(channel_);
    // A position the device cannot mean shows no name rather than a stranger's string.
    if (p < 0 || p > SpeakerPositionMax) {
        positionButton_->setText(QString());
        return;
    }
    const StringPair name = LoadStringResource((LanguageFlag == 0 ? TileArt::PositionNameEnglish : TileArt::PositionNameChinese) + p);
    // English text is used as loaded, while the Chinese text is converted through `UiText` first.
    positionButton_->setText(LanguageFlag == 0 ? name.english : QString::fromStdString(UiText(name.chinese.toStdString())));
}

// The caption text without its mnemonic marker.
QString COutRoute_Dlg::PositionCaption() const { return StripMnemonic(positionButton_->text()); }

void COutRoute_Dlg::SetLinkButtonBitmap(int id) { linkButton_->SetBitmaps(id, id, id); }
void COutRoute_Dlg::SetLinkCheckedBitmap(int id) { linkButton_->SetCheckedBitmap(id); }
bool COutRoute_Dlg::LinkButtonChecked() const { return linkButton_->GetCheck(); }

int COutRoute_Dlg::LinkGroupBitmap(int group) {
    // Group 0..11 indexes the current language's colour table. Any other group gives 0.
    if (group < 0 || group >= 12) return 0;
    return (LanguageFlag != 0 ? TileArt::LinkColoursChinese : TileArt::LinkColoursEnglish)[At(group)];
}

CBitButton* COutRoute_Dlg::MixRowButton(int row) const {
    return row >= 1 && row <= MixRowCount ? mixRows_[At(row - 1)] : nullptr;
}

void COutRoute_Dlg::SetMixRowMark(int row, bool on) {
    if (row < 1 || row > MixRowCount) return;
    mixOn_[At(row - 1)] = on ? 1 : 0;
    // Each row has its own on and off sets of six bitmaps, chosen by the new state.
    const TileArt::MixRowLook& look = TileArt::MixRowLooks[At(row - 1)];
    const auto& ids = on ? look.on : look.off;
    mixRows_[At(row - 1)]->SetBitmaps(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]);
}

bool COutRoute_Dlg::MixRowMark(int row) const { return row >= 1 && row <= MixRowCount && mixOn_[At(row - 1)] != 0; }

// ---- user actions

void COutRoute_Dlg::OnChannelButton() { Post(WM_SELECT_OUTPUT_CHANNEL, 0); }

void COutRoute_Dlg::UpdatePositionMenu(QMenu& menu) {
    const auto items = PositionMenuStates(PositionMenuSnapshot(channel_), channel_);
    for (QAction* a : menu.findChildren<QAction*>()) {
        // An entry's index is its action data minus `SpeakerMenuCommandBase`, so data equal to the
        // base plus 3 is entry 3. Actions without data or outside `0..SpeakerPositionMax` are left
        // alone.
        const int k = a->data().isValid() ? a->data().toInt() - SpeakerMenuCommandBase : -1;
        if (k < 0 || k > SpeakerPositionMax) continue;
        const PositionItemState& s = items[At(k)];
        // A negative state field leaves that property of the action unchanged.
        if (s.enabled >= 0) a->setEnabled(s.enabled != 0);
        if (s.checked >= 0) {
            a->setCheckable(true);
            a->setChecked(s.checked != 0);
        }
    }
}

void COutRoute_Dlg::OnPositionButton() {
    QMenu& menu = SpeakerPositionMenu();
    UpdatePositionMenu(menu);
    // The popup opens 2 pixels below the position button's lower edge.
    const QPoint at = positionButton_->mapToGlobal(QPoint(0, positionButton_->height() + 2));
    QAction* chosen = trackMenu ? trackMenu(menu, at) : menu.exec(at);
    // A dismissed menu, a disabled entry or an action without data posts nothing.
    if (!chosen || !chosen->isEnabled() || !chosen->data().isValid()) return;
    OnUpdatePositionItem(chosen->data().toInt() - SpeakerMenuCommandBase);
}

void COutRoute_Dlg::OnUpdatePositionItem(int k) {
    // Posts only when `IsPositionChange` holds for this channel and entry.
    if (IsPositionChange(channel_, k)) Post(WM_TILE_POSITION_PICKED, k);
}

void COutRoute_Dlg::OnMixRowButton(int row) {
    if (row < 1 || row > MixRowCount) return;
    const bool on = !MixRowMark(row);
    // Toggles the stored mark, then posts the new state as 1 or 0. For example, turning row 3 on
    // posts 1235 with 1.
    SetMixRowMark(row, on);
    // Rows 1..16 post 1233..1248 to the owner.
    Post(1232 + static_cast<unsigned>(row), on ? 1 : 0);
}

void COutRoute_Dlg::OnLinkButtonGesture(unsigned gesture) {
    // Without a host the gesture is ignored completely, and its kind is not even recorded.
    if (!linkHost_) return;
    gestureKind_ = static_cast<int>(gesture);
    const LinkGestureResult r = ::OnLinkButtonGesture(channel_, gesture, *linkHost_);
    if (!r.handled) return;
    // A non-negative colour group gives the link button that group's colour as its checked look
    // before the check is set.
    if (r.colourGroup >= 0) SetLinkCheckedBitmap(LinkGroupBitmap(r.colourGroup));
    linkButton_->SetCheck(r.checked);
}

void COutRoute_Dlg::OnLinkMenuCommand(int command) {
    switch (command) {
    case 32771: OnNewLinkGroup(); break;
    case 32772: OnJoinLinkGroup(); break;
    case 32773: OnLeaveLinkGroup(); break;
    case 32774: OnDissolveLinkGroup(); break;
    default: break;
    }
}

void COutRoute_Dlg::OnNewLinkGroup() {
    // Without the hook nothing happens. Mode 0 asks for a new group, and `OnJoinLinkGroup` passes
    // 1.
    if (runLinkSettings) runLinkSettings(*this, 0);
}

void COutRoute_Dlg::OnJoinLinkGroup() {
    if (runLinkSettings) runLinkSettings(*this, 1);
}

void COutRoute_Dlg::OnLeaveLinkGroup() {
    // Leaving and dissolving need a host and do nothing without one.
    if (linkHost_) LeaveLinkGroupByMask(channel_, *linkHost_);
}

void COutRoute_Dlg::OnDissolveLinkGroup() {
    if (linkHost_) DissolveLinkGroupByMask(channel_, *linkHost_);
}

void COutRoute_Dlg::OpenPhaseSettings() {
    // The channel and caption are refreshed on every opening before the dialog runs modally.
    CPhaseSettingDlg* phase = PhaseSettings();
    phase->SetChannel(channel_, record_);
    phase->SetCaptionText(positionButton_->text());
    phase->exec();
}

// ---- messages, painting, keys

std::intptr_t COutRoute_Dlg::OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t) {
    switch (msg) {
    // A link-button gesture arrives with its kind in `wParam`.
    case WM_BITBUTTON_CLICK: OnLinkButtonGesture(static_cast<unsigned>(wParam)); return 0;
    case WM_SLIDER_MOVING:
    // Slider notifications are answered with 1. Every other message gets 0.
    case WM_SLIDER_RELEASED: return 1;
    default: return 0;  // copy, paste: nothing
    }
}

void COutRoute_Dlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The dark fill shows wherever the background bitmap is missing or smaller than the tile.
    p.fillRect(rect(), QColor(30, 33, 40));
    if (!background_.isNull()) p.drawImage(0, 0, background_);
    if (channel_ == SelectedOutputChannel) {
        // Without a bitmap, the outline ends at `Width-1` by `Height-1`, so a one-pixel pen draws
        // it on the tile's last column and row.
        const int w = background_.isNull() ? Width - 1 : background_.width();
        const int h = background_.isNull() ? Height - 1 : background_.height();
        p.setPen(QPen(ToQColor(FrameColour), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, w, h);
    }
}

void COutRoute_Dlg::keyPressEvent(QKeyEvent* e) {
    // Ctrl+C and Ctrl+V post copy and paste to the tile itself. Every other Ctrl combination is
    // swallowed.
    if (e->modifiers() & Qt::ControlModifier) {
        if (e->key() == Qt::Key_C) PostMessage(this, WM_COPY_CHANNEL, 0, 0);
        if (e->key() == Qt::Key_V) PostMessage(this, WM_PASTE_CHANNEL, 0, 0);
        return;
    }
    // Enter, Esc and Tab neither close the tile nor move the focus between its controls.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape || e->key() == Qt::Key_Tab) {
        // Focus is taken back to the tile itself, and the key goes no further.
        setFocus();
        return;
    }
    QWidget::keyPressEvent(e);
}

void COutRoute_Dlg::mousePressEvent(QMouseEvent* e) {
    // A right press on the tile does nothing.
    setFocus();
    // After the tile takes the focus, the press continues to `QWidget`'s default handling.
    QWidget::mousePressEvent(e);
}

bool COutRoute_Dlg::eventFilter(QObject* watched, QEvent* event) {
    // A press on any child gives the tile the focus but is not consumed, so the child still
    // receives it.
    if (event->type() == QEvent::MouseButtonPress) setFocus();
    if (event->type() == QEvent::KeyPress) {
        // Every key press on a child goes to the tile's own handler and is consumed, so the
        // children never see keys.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
