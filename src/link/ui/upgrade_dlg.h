#pragma once
// The firmware update dialog: the chosen file, the ways to reach the device, the Update button,
// the progress and a status line. Its retry thread tries to reach the device again every 500 ms
// when the first attempt failed. While it is open the worker reaches its bar and status line
// (UpdateProgressBar and m_pCurHexUpTip), always through the UI thread.
#include <QDialog>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/link_host.h"
#include "platform/gui/messages.h"

class CEtchedGroupBox;
class CGradientProgressCtrl;
class CTransparentStatic;
class CUpData_Thread;
class FirmwareDialogHost;
class PercentProgress;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The open dialog's bar and status line (null while no firmware dialog is open). UI thread.
extern CGradientProgressCtrl* UpdateProgressBar;
extern CTransparentStatic* m_pCurHexUpTip;

// The view's handler of WM_FIRMWARE_PROGRESS: moves or scales the open dialog's bar.
void HandleFirmwareProgress(std::intptr_t wParam, std::intptr_t lParam);
// Puts text into the open dialog's status line; safe from any thread (the UI thread shows it).
void ShowFirmwareStatus(const std::string& text);

class CUpgradeDlg : public MessageTarget, public QDialog {
public:
    static constexpr int TemplateId = 270;
    enum ControlId {
        PortCombo = 1898,
        QuitButton = 1891,
        FileGroup = 1889,
        InterfaceGroup = 1890,
        InterfaceLabel = 1887,
        StatusLine = 1886,
        ProgressBar = 1414,
        FileLabel = 1878,
        PathEdit = 1882,
        UpdateButton = 1881,
        BrowseButton = 1883,
        UsbRadio = 1798,
        WifiRadio = 1880,
        ComRadio = 1888,
    };
    static constexpr int ReconnectPeriodMs = 500;

    CUpgradeDlg(FirmwareDialogHost& host, QWidget* parent = nullptr);
    ~CUpgradeDlg() override;

    // The view's command 727: runs the dialog modally; when it closes, the update state is
    // cleared (reconnect flag, bar and status pointers, firmware mode).
    static int OpenFirmwareDialog(FirmwareDialogHost& host, QWidget* parent = nullptr);

    // Popups are shown through this (tests answer them): the items and the place, the chosen
    // command or 0.
    using MenuTracker = std::function<unsigned(const std::vector<LinkMenuItem>& items, QPoint at)>;
    void SetMenuTracker(MenuTracker tracker) { tracker_ = std::move(tracker); }

    // The handlers, as the buttons, the popup and the retry thread reach them.
    void OnBrowse();
    void OnUpdate();
    void OnMenuCommand(unsigned id);
    // Leaving (Quit, or closing the window): true when the dialog closed.
    bool OnQuit();
    void OnReconnectResult(bool result);

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

    QLineEdit* PathEditor() const { return path_; }
    QComboBox* Ports() const { return ports_; }
    CTransparentStatic* Status() const { return status_; }
    PercentProgress* Bar() const { return bar_; }
    const std::vector<std::string>& DeviceList() const { return devices_; }
    bool RetriesRunning() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void OnInitDialog();
    void FillPortCombo();
    void StartUpdate(bool usb, const std::string& path);
    // The start's outcome: the bar is scaled, or the retry series begins.
    void StartEnded(bool ok);
    void ScaleBar();
    QPoint BelowUpdateButton() const;
    unsigned TrackMenu(const std::vector<LinkMenuItem>& items);

    FirmwareDialogHost& host_;
    QComboBox* ports_ = nullptr;
    QPushButton* quit_ = nullptr;
    CEtchedGroupBox* fileGroup_ = nullptr;
    CEtchedGroupBox* interfaceGroup_ = nullptr;
    CTransparentStatic* interfaceLabel_ = nullptr;
    CTransparentStatic* status_ = nullptr;
    PercentProgress* bar_ = nullptr;
    CTransparentStatic* fileLabel_ = nullptr;
    QLineEdit* path_ = nullptr;
    QPushButton* update_ = nullptr;
    QPushButton* browse_ = nullptr;
    QString rememberedPort_;
    std::vector<std::string> devices_;
    bool lastStartOk_ = false;
    bool leaving_ = false;
    MenuTracker tracker_;
    std::unique_ptr<CUpData_Thread> thread_;
};
