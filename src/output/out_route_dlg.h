#pragma once
// One output channel's tile in the strip at the top of the main view: the channel-number button
// selects the channel, the speaker-position button shows the assigned position and opens the
// position menu, a red frame marks the selected channel. A hidden link button carries the link
// groups' gestures, sixteen hidden indicators the channel's mix rows. The tile changes no model
// data itself: it reports what the user chose to its owner (the main view) by posted messages.
#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

#include "platform/gui/messages.h"

class CBitButton;
class CColorMenu;
class CKTV_OutData;
class CPhaseSettingDlg;
class LinkGroupHost;
class QAction;
class QMenu;

class COutRoute_Dlg : public MessageTarget, public QWidget {
public:
    static constexpr int TemplateId = 110;
    static constexpr int ChannelButtonId = 2636;
    static constexpr int PositionButtonId = 2847;
    static constexpr int LinkButtonId = 2830;
    static constexpr int Width = 99, Height = 47;
    static constexpr std::uint32_t FrameColour = 0x00252EE7;  // RGB(231, 46, 37)
    static constexpr int MixRowCount = 16;
    // The control of mix row 1..16.
    static int MixRowControl(int row);

    explicit COutRoute_Dlg(QWidget* parent = nullptr);
    ~COutRoute_Dlg() override;

    // Set by the owner after creation.
    void SetOwner(MessageTarget* owner) { owner_ = owner; }
    void SetOutputRecord(CKTV_OutData* record) { record_ = record; }
    void SetChannel(int channel);
    int Channel() const { return channel_; }
    void SetMemberMask(unsigned mask);
    unsigned MemberMask() const;
    // The window that hears the tile: the owner, or else the first message target above it.
    MessageTarget* Owner() const;
    // Does the window work of the link groups' gestures and mask commands (none: only the tile's
    // own button looks change).
    void SetLinkGroupHost(LinkGroupHost* host) { linkHost_ = host; }

    // ---- the owner's operations
    void SetBackgroundBitmap(int id);
    void SetChannelButtonBitmaps(int normal, int hover, int pressed);
    void SetChannelButtonCheck(bool on);
    bool ChannelButtonChecked() const;
    void SetChannelButtonEnabled(bool on);
    bool ChannelButtonEnabled() const;
    // The position button in the selected look (blue) or the plain one, enabled or disabled alike.
    void SetSelectedLook(bool on);
    bool SelectedLook() const { return selectedLook_; }
    void SetPositionButtonEnabled(bool on);
    bool PositionButtonEnabled() const;
    void SetPositionButtonDisabledBitmaps(int unchecked, int checked);
    void ShowPositionName();
    QString PositionCaption() const;
    // The link button's look: bitmap for its unchecked states, and for its checked ones.
    void SetLinkButtonBitmap(int id);
    void SetLinkCheckedBitmap(int id);
    bool LinkButtonChecked() const;
    // The colour bitmap of link group g (0..11) in the current language; 0 outside.
    static int LinkGroupBitmap(int group);
    void SetMixRowMark(int row, bool on);
    bool MixRowMark(int row) const;
    void SetMixRow1Mark(bool on) { SetMixRowMark(1, on); }
    void SetMixRow2Mark(bool on) { SetMixRowMark(2, on); }
    void SetMixRow3Mark(bool on) { SetMixRowMark(3, on); }
    void SetMixRow4Mark(bool on) { SetMixRowMark(4, on); }
    void SetMixRow5Mark(bool on) { SetMixRowMark(5, on); }
    void SetMixRow6Mark(bool on) { SetMixRowMark(6, on); }
    void SetMixRow7Mark(bool on) { SetMixRowMark(7, on); }
    void SetMixRow8Mark(bool on) { SetMixRowMark(8, on); }
    void SetMixRow9Mark(bool on) { SetMixRowMark(9, on); }
    void SetMixRow10Mark(bool on) { SetMixRowMark(10, on); }
    void SetMixRow11Mark(bool on) { SetMixRowMark(11, on); }
    void SetMixRow12Mark(bool on) { SetMixRowMark(12, on); }
    void SetMixRow13Mark(bool on) { SetMixRowMark(13, on); }
    void SetMixRow14Mark(bool on) { SetMixRowMark(14, on); }
    void SetMixRow15Mark(bool on) { SetMixRowMark(15, on); }
    void SetMixRow16Mark(bool on) { SetMixRowMark(16, on); }
    void SetLinkMarkFlags(int value) { linkMarkA_ = linkMarkB_ = value; }
    void SetSpareFlag(int value) { spare_ = value; }
    // Hooks that take a value and show nothing.
    void ShowGain(int gain) { keptGain_ = gain; }
    void ShowDelay(int) {}
    void ShowOutputOn(int) {}
    void ShowPolarity(int) {}
    void SetLevelMark(int) {}
    // The last gain given to ShowGain (nothing shows it).
    int KeptGain() const { return keptGain_; }

    // ---- user actions
    void OnChannelButton();
    void OnPositionButton();
    // The 25 entries' states for the tile's channel, set on the speaker-position popup.
    void UpdatePositionMenu(QMenu& menu);
    // The user chose entry k (0..24) of the position menu.
    void OnUpdatePositionItem(int k);
    void OnLinkButtonGesture(unsigned gesture);
    void OnMixRowButton(int row);
    // The link-group menu's commands (962: 32771..32774).
    void OnLinkMenuCommand(int command);
    void OnNewLinkGroup();
    void OnJoinLinkGroup();
    void OnLeaveLinkGroup();
    void OnDissolveLinkGroup();
    void OpenPhaseSettings();

    // Popups are tracked through this hook when set (tests answer them without a modal loop).
    std::function<QAction*(QMenu&, QPoint)> trackMenu;
    // The link-settings dialog is run through this hook when set (tests); mode 0 new, 1 join.
    std::function<void(COutRoute_Dlg&, int mode)> runLinkSettings;

    CBitButton* ChannelButton() const { return channelButton_; }
    CBitButton* PositionButton() const { return positionButton_; }
    CBitButton* LinkButton() const { return linkButton_; }
    CBitButton* MixRowButton(int row) const;
    CColorMenu& LinkGroupMenu() const { return *linkMenu_; }
    // The tile's phase-settings dialog, made at its first use (nothing opens it at start).
    CPhaseSettingDlg* PhaseSettings();
    bool PhaseSettingsMade() const { return phase_ != nullptr; }
    int LinkMarkFlag() const { return linkMarkA_; }
    int BackgroundBitmap() const { return backgroundId_; }

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    void Post(unsigned msg, std::intptr_t lParam);

    MessageTarget* owner_ = nullptr;
    CKTV_OutData* record_ = nullptr;
    LinkGroupHost* linkHost_ = nullptr;
    CBitButton* positionButton_ = nullptr;
    CBitButton* linkButton_ = nullptr;
    CBitButton* channelButton_ = nullptr;
    QImage background_;
    int backgroundId_ = 0;
    int linkMarkA_ = 0, linkMarkB_ = 0, further_ = 0;
    int channel_ = 0;
    bool selectedLook_ = false;
    int spare_ = 1;
    int keptGain_ = 0;
    CColorMenu* linkMenu_ = nullptr;
    CPhaseSettingDlg* phase_ = nullptr;
    std::array<CBitButton*, MixRowCount> mixRows_{};
    std::array<int, MixRowCount> mixOn_{};
    int gestureKind_ = 0;
};
