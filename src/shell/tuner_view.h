#pragma once
// The main view: the one form of the program. It owns the device link and every panel, lays out
// the top bar, the twelve output tiles, the level panel and the page host, and carries the
// program's timers, device messages, menus, language and channel linking. The worker and the
// other threads reach it only through posted messages (and the one sent message).
#include <QFont>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "core/device_replies.h"
#include "link/link_host.h"
#include "link/master_mute.h"
#include "protocol/view_port.h"
#include "platform/gui/messages.h"
#include "platform/gui/timers.h"
#include "shell/device_link.h"
#include "shell/gain_panel_port.h"
#include "shell/mix_panel_port.h"
#include "shell/output_panel_port.h"
#include "shell/output_tiles_port.h"
#include "shell/preset_commands_port.h"
#include "shell/view_dialogs_port.h"
#include "shell/view_settings_port.h"

class CBitButton;
class CComBoxBtn;
class CGradientProgressCtrl;
class CKTV_Data;
class CLockDataDlg;
class CMsgBox;
class DialogViewOps;
class LinkStatusText;
class QLineEdit;

// The panels and services the view is built with; anything left null gets the placeholder.
struct ViewParts {
    std::unique_ptr<OutputPanelPort> output;
    std::unique_ptr<MixPanelPort> mix;
    std::unique_ptr<QWidget> lockOverlay;
    std::unique_ptr<OutputTilesPort> tiles;
    std::unique_ptr<GainPanelPort> gain;
    std::unique_ptr<ViewDialogsPort> dialogs;
    std::unique_ptr<PresetCommandsPort> presets;
    std::unique_ptr<ViewSettingsPort> settings;
    // The Windows-style id of the system locale (0x804, 0x404, 0x409, ...).
    int localeId = 0x409;
    // Where the help files are looked for.
    std::string workingFolder = ".";
};

class CTunerView : public MessageTarget, public QWidget, public LinkHost, public ViewPort, public DeviceReplyHost {
public:
    // Form template 101 at 96 DPI.
    static constexpr int Width = 1284, Height = 732;
    static constexpr int CurrentPageStart = 1;

    CTunerView(CKTV_Data& model, const LinkEnvironment& env, ViewParts parts, QWidget* parent = nullptr);
    ~CTunerView() override;

    // The one-time set-up: language, model, controls, the 300 ms start-up connect timer.
    void OnInitialUpdate();
    // The shut-down steps, once (close button or destruction).
    void Shutdown();
    int ShutdownCount() const { return shutdownCount_; }

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

    // ---- ViewPort (the core's way to the view).
    void PostToView(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;
    std::intptr_t SendToView(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;
    void ShowNotice(const std::string& text, int kind) override;

    // ---- LinkHost (the link's way to the view's own operations and widgets).
    void MuteMasterDuringTransfer(int restore) override;
    void ShowProgress(int which) override;
    void HideProgress() override;
    void ResetTransferProgress(int upper, bool viewBar) override;
    void SetProgressFactoryMode() override;
    bool ChooseAllPresetsFile() override;
    void ShowLinkLook(const LinkLook& look) override;
    void ClearLinkWidgets() override;
    void TrackLinkMenu(const std::vector<LinkMenuItem>& items) override;
    void TrackSettingsMenu() override;
    void SetFirmwareStatus(const std::string& text) override;
    bool ConfirmFactoryReset() override;
    void StartViewTimer(int id, int periodMs) override;
    void PumpSentMessages() override;
    void TransferRunningChanged(bool running) override;

    // ---- DeviceReplyHost (what the window shows of the device's reports).
    void VersionChecked(bool accepted) override;
    void ShowFullRead(int slot) override;
    void AfterFullRead() override;
    void WritePresetsFile() override;
    void ShowSpeakerRows(int which) override;
    void ShowInputSource() override;

    // ---- Layout, refresh, pages (construction and initial update).
    void SelectPage(int page, bool uncheckOld);
    void RefreshGainPanel();
    bool RefreshAllPanels();
    int CurrentPage() const { return currentPage_; }

    // ---- Device state (timers and device messages).
    void OnStartupConnect();
    void OnRowsReadDone(int slot);
    void OnSystemBlockReceived();
    void SendSystemItem(int item, int argument);
    void ApplySpeakerPositionChange(int channel, int mode);
    void SendPresetNameAndClearCurrent(int slot);
    void StartEchoHold();
    void RequestSystemRow5(int on);
    void RequestSystemRow2(int on);
    // The slot-echo request a panel makes after a refused value (the preset side's).
    void QueueSystemItem98();
    void RebuildSpeakerPositions(int keepLink);
    void SelectModeButton(int mode, int store);
    // The text the version-compatibility box would show (nothing calls it in the program).
    static std::string VersionCompatibilityText(int deviceDigit, bool chinese);

    // ---- Menus and commands.
    void OnCommand(unsigned id);
    void ShowPresetFileMenu();
    // The System dialog (the hidden "System" button), modal on the view's model.
    void OpenSystemDialog();
    void OpenHelpFile();
    void ApplyWindowTitle();
    void OnSettingChange(unsigned flags);
    int ToggleConnectionAndGetState();
    QMenu& PresetFileMenu() { return presetFileMenu_; }
    QMenu& SettingsMenu() { return settingsMenu_; }
    QMenu& LinkMenu() { return linkMenu_; }
    // Menus are tracked by this hook when set (tests answer a popup without a modal loop).
    std::function<QAction*(QMenu&, QPoint)> trackMenu;

    // ---- Language.
    void ApplyLanguage();
    void ToggleLanguage(int flag);
    int LocaleId() const { return localeId_; }

    // ---- Channels and linking.
    void SelectOutputChannel(int c);
    void SetChannelGain(int c, int g);
    void OnPositionPicked(int c, int p);
    void OnMixLevelChanged(const int* channelAndRow, int on);
    void CopyChannelEq(int a, int b);
    void PasteChannelEq(int a, int b);
    void ResetOutputEqFrequencies();
    void ResetOutputChannelEq(int c);
    void ResetInputEqFrequencies(int input);
    void UnmarkLinkGroup(int c);
    void MarkLinkGroup(int c);
    void ApplyLrLinkLock();
    int CopyLinkedPairs(int direction);
    void ApplyLinkStateFromImage();
    void SyncLinkGroupTiles(int c, int g);
    void OnLrLinkButton();
    void OnOutputMapReset();
    void ReleaseAllPositionMarkers();
    void ApplyDefaultRouting(int c, int p);
    bool LrLinkActive() const { return lrLinkActive_; }
    // A preset load that finds no speaker position ends the left/right link's interface state.
    void SetLrLinkActive(bool on) { lrLinkActive_ = on; }

    // ---- Panel buttons, sources, stereo, lock.
    void OnModeButton(int k);
    void OnPageButton(int id);
    void ShowEditorPage(int unused, int mix);
    void OnPanelToggle();
    void OnMixPanelButton();
    void OnDropListPicked(int id, int entry);
    void SelectInputSource(int s, int send);
    void FillSecondSourceList(int, int);
    void OnStereoButton();
    void ApplyStereoMode();
    void OnGainChanged();
    void OnLockStateChanged();
    void OnDeviceItemResult(int ok);
    void AfterImageLoaded() {}

    // ---- What tests and the window look at.
    DeviceLink& Link() { return *link_; }
    CKTV_Data& Model() { return model_; }
    OutputPanelPort& Output() { return *parts_.output; }
    MixPanelPort& Mix() { return *parts_.mix; }
    QWidget& LockOverlay() { return *parts_.lockOverlay; }
    OutputTilesPort& Tiles() { return *parts_.tiles; }
    GainPanelPort& Gain() { return *parts_.gain; }
    ViewDialogsPort& Dialogs() { return *parts_.dialogs; }
    PresetCommandsPort& Presets() { return *parts_.presets; }
    CBitButton* Button(int id) const;
    CComBoxBtn* DropList(int id) const;
    LinkStatusText* LinkText() const { return linkText_; }
    QWidget* PageHost() const { return pageHost_; }
    // The hidden edit 1002 that carries the preset name beside the name button.
    QLineEdit* PresetNameField() const { return nameEdit_; }
    // The hidden traffic log (null after shut-down).
    CLockDataDlg* DataLog() const;
    CMsgBox* BoxCloser() const { return boxCloser_; }
    // The view's two fonts: Arial 20 pixels, weights 400 and 500.
    const QFont& ViewFont(int k) const { return viewFonts_[k == 0 ? 0 : 1]; }
    QImage Background() const;
    WindowTimers& Timers() { return timers_; }
    bool EchoHold() const;
    int DeviceConnectedNow() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent*) override;

private:
    void SetUpControls();
    void OnTimer(unsigned id);
    void OnCloseButton();
    void OnMinimizeButton();
    QAction* Track(QMenu& menu, QWidget* under);
    void RunCommandFromMenu(QAction* chosen);
    void ApplyMenuTexts();
    void FillInputSourceList();
    int LevelByteIndex(int source) const;

    CKTV_Data& model_;
    // What the default level panel reaches the view through (outlives the panel).
    std::unique_ptr<DialogViewOps> gainOps_;
    ViewParts parts_;
    std::unique_ptr<DeviceLink> link_;
    std::unique_ptr<DeviceReplies> replies_;
    WindowTimers timers_;
    int localeId_ = 0x409;
    std::string helpChinese_, helpEnglish_;

    // Controls of template 101.
    std::map<int, CBitButton*> buttons_;
    CComBoxBtn* inputList_ = nullptr;   // 4705, list 2820
    CComBoxBtn* secondList_ = nullptr;  // 4706, list 1310
    LinkStatusText* linkText_ = nullptr;
    CGradientProgressCtrl* progressBar_ = nullptr;
    QWidget* pageHost_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;  // 1002
    QString presetName_;
    QFont viewFonts_[2];
    QPointer<CLockDataDlg> dataLog_;
    CMsgBox* boxCloser_ = nullptr;

    QMenu presetFileMenu_, settingsMenu_, linkMenu_;
    std::vector<LinkMenuItem> linkMenuItems_;

    int currentPage_ = CurrentPageStart;
    MasterMute masterMute_;
    bool lrLinkActive_ = false;
    // A source picked here and written to the device: the idle-poll reply it was picked at, while
    // the polls' echo of the source may still be older than the pick.
    bool sourcePicked_ = false;
    unsigned sourcePickReply_ = 0;
    int shutdownCount_ = 0;
    bool shutdownDone_ = false;
    bool dragging_ = false;
    QPoint dragStart_;
    QRect dragRect_;
};

// The installed main view (null before the initial update and after shut-down).
CTunerView* MainView();
