/*
 * Runs the firmware update dialog. It builds its controls from a static template, fills the port
 * list, localizes the labels and publishes its bar and status line through UpdateProgressBar and
 * m_pCurHexUpTip so the worker can reach them. Update picks a USB device or the network, sometimes
 * through a popup, and StartUpdate starts the transfer through the host. A failed start begins the
 * retry timer of CUpData_Thread, whose results come back as WM_UPDATE_RECONNECT_RESULT and end in
 * OnReconnectResult. Closing the window, Quit and a stop signal all go through OnQuit, and the
 * destructor and OpenFirmwareDialog undo the published pointers and flags.
 */
#include "link/ui/upgrade_dlg.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>

#include <mutex>

#include "controls/etched_group_box.h"
#include "controls/transparent_static.h"
#include "link/connection.h"
#include "link/firmware_host.h"
#include "protocol/firmware_messages.h"
#include "link/firmware_reconnect.h"
#include "link/link_state.h"
#include "link/ui/percent_progress.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "protocol/view_port.h"
#include "platform/gui/close_on_signal.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/dialog_look.h"

CGradientProgressCtrl* UpdateProgressBar = nullptr;
CTransparentStatic* m_pCurHexUpTip = nullptr;

namespace {

// Guards m_pCurHexUpTip against the worker reading it while the dialog goes.
std::mutex statusMutex;

constexpr std::uint32_t StatusRed = 0x0000FF;
// The flag with which the link waits for the device's handshake answer.
constexpr int HandshakeWaitFlag = 15;

const DialogTemplate& UpgradeTemplate()
{
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = CUpgradeDlg::TemplateId;
        d.dlu = QSize(265, 98);
        d.fontFace = QStringLiteral("MS Sans Serif");
        d.fontPoints = 8;
        const QString button = QStringLiteral("BUTTON");
        const QString label = QStringLiteral("CTransparentStatic");
        d.controls = {
            {CUpgradeDlg::FileGroup, QStringLiteral("CEtchedGroupBox"), QStringLiteral("Hex File"), QRect(4, 2, 257, 28), 7},
            {CUpgradeDlg::FileLabel, label, QStringLiteral("Hex File"), QRect(10, 14, 36, 10), 0},
            {CUpgradeDlg::PathEdit, QStringLiteral("EDIT"), QString(), QRect(48, 12, 150, 12), 0},
            {CUpgradeDlg::BrowseButton, button, QStringLiteral("Browse file"), QRect(202, 11, 54, 14), 0},
            {CUpgradeDlg::InterfaceGroup, QStringLiteral("CEtchedGroupBox"), QStringLiteral("Communication interface"),
             QRect(4, 32, 257, 26), 7},
            {CUpgradeDlg::InterfaceLabel, label, QStringLiteral("Update Tool"), QRect(10, 43, 80, 10), 0},
            {CUpgradeDlg::UsbRadio, button, QStringLiteral("USB"), QRect(92, 42, 30, 10), 9},
            {CUpgradeDlg::WifiRadio, button, QStringLiteral("WIFI"), QRect(124, 42, 32, 10), 9},
            {CUpgradeDlg::ComRadio, button, QStringLiteral("COM"), QRect(158, 42, 30, 10), 9},
            {CUpgradeDlg::PortCombo, QStringLiteral("COMBOBOX"), QString(), QRect(192, 40, 64, 14), 0},
            {CUpgradeDlg::StatusLine, label, QString(), QRect(4, 61, 257, 10), 0},
            {CUpgradeDlg::ProgressBar, QStringLiteral("PercentProgress"), QString(), QRect(4, 72, 257, 9), 0},
            {CUpgradeDlg::UpdateButton, button, QStringLiteral("Update"), QRect(150, 83, 52, 13), 0},
            {CUpgradeDlg::QuitButton, button, QStringLiteral("Cancel"), QRect(208, 83, 52, 13), 0},
        };
        return d;
    }();
    return t;
}

// Builds only the three custom kinds in the template, giving the labels and group boxes their
// template text; every other kind gets null.
QWidget* MakeControl(const DialogControl& c, QWidget* parent)
{
    if (c.kind == u"CTransparentStatic") {
        auto* s = new CTransparentStatic(parent);
        s->SetText(c.text);
        return s;
    }
    if (c.kind == u"CEtchedGroupBox") {
        auto* g = new CEtchedGroupBox(parent);
        g->SetText(c.text);
        return g;
    }
    if (c.kind == u"PercentProgress") return new PercentProgress(parent);
    return nullptr;
}

// LanguageFlag 0 picks the English text, and any other value passes the Chinese text through
// UiText.
QString Text(const char* english, const char* chinese)
{
    return LanguageFlag == 0 ? QString::fromUtf8(english) : QString::fromStdString(UiText(chinese));
}

// The cast is unchecked, so each id must name a control of kind T in the template.
template <class T>
T* Item(QWidget* dialog, int id)
{
    return static_cast<T*>(GetDlgItem(dialog, id));
}

}  // namespace

// wParam FirmwareProgressRange sets the range to 0..lParam, and any other wParam moves the
// position to lParam. Nothing happens while no dialog is open.
void HandleFirmwareProgress(std::intptr_t wParam, std::intptr_t lParam)
{
    if (!UpdateProgressBar) return;
    if (wParam == FirmwareProgressRange) UpdateProgressBar->SetRange(0, static_cast<int>(lParam));
    else UpdateProgressBar->SetPos(static_cast<int>(lParam));
}

// The lock is held across reading the pointer and posting the call, so the destructor cannot clear
// it halfway. Off the UI thread the text is queued to the label itself, so the call is dropped if
// the label is destroyed first.
void ShowFirmwareStatus(const std::string& text)
{
    std::lock_guard lock(statusMutex);
    CTransparentStatic* label = m_pCurHexUpTip;
    if (!label) return;
    const QString shown = QString::fromStdString(text);
    if (QThread::currentThread() == label->thread()) {
        label->SetText(shown);
        return;
    }
    // The worker does not wait for the UI thread: a UI thread that is stopping the worker could
    // never answer it.
    QMetaObject::invokeMethod(label, [label, shown] { label->SetText(shown); }, Qt::QueuedConnection);
}

CUpgradeDlg::CUpgradeDlg(FirmwareDialogHost& host, QWidget* parent) : QDialog(parent), host_(host)
{
    setWindowTitle(QStringLiteral("Device Firmware Update"));
    // The controls must exist before the look is applied and before the Item lookups below.
    BuildDialog(this, UpgradeTemplate(), MakeControl);
    ApplyDialogLook(this, UpgradeTemplate().fontPoints);
    ports_ = Item<QComboBox>(this, PortCombo);
    quit_ = Item<QPushButton>(this, QuitButton);
    fileGroup_ = Item<CEtchedGroupBox>(this, FileGroup);
    interfaceGroup_ = Item<CEtchedGroupBox>(this, InterfaceGroup);
    interfaceLabel_ = Item<CTransparentStatic>(this, InterfaceLabel);
    status_ = Item<CTransparentStatic>(this, StatusLine);
    bar_ = Item<PercentProgress>(this, ProgressBar);
    fileLabel_ = Item<CTransparentStatic>(this, FileLabel);
    path_ = Item<QLineEdit>(this, PathEdit);
    update_ = Item<QPushButton>(this, UpdateButton);
    browse_ = Item<QPushButton>(this, BrowseButton);
    // The group boxes lie behind the controls they frame.
    fileGroup_->lower();
    interfaceGroup_->lower();
    // USB is the default interface when the dialog opens.
    Item<QRadioButton>(this, UsbRadio)->setChecked(true);
    // Turning off auto-default, together with keyPressEvent, keeps Enter from pressing any of
    // these buttons.
    for (QPushButton* b : {quit_, update_, browse_}) b->setAutoDefault(false);
    connect(browse_, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(update_, &QPushButton::clicked, this, [this] { OnUpdate(); });
    connect(quit_, &QPushButton::clicked, this, [this] { OnQuit(); });
    // Runs last because it uses the control pointers fetched above.
    OnInitDialog();
}

CUpgradeDlg::~CUpgradeDlg()
{
    // A network start still waiting for the device reports to no one.
    host_.ForgetNetFirmwareUpdate();
    // The retry thread is cancelled before it is released, so no late result posts to a dialog
    // that is being destroyed.
    if (thread_) thread_->Cancel();
    thread_.reset();
    {
        std::lock_guard lock(statusMutex);
        // The globals are cleared only while they still name this dialog's widgets.
        if (m_pCurHexUpTip == status_) m_pCurHexUpTip = nullptr;
    }
    if (UpdateProgressBar == bar_) UpdateProgressBar = nullptr;
    // Pairs with the SetDialogOpen(true) at the end of OnInitDialog.
    host_.SetDialogOpen(false);
}

void CUpgradeDlg::OnInitDialog()
{
    FillPortCombo();
    setWindowTitle(Text("Device Firmware Update", "设备固件更新"));
    fileGroup_->SetText(Text("Update File", "Hex文件"));
    interfaceGroup_->SetText(Text("Communication interface", "通信接口"));
    fileLabel_->SetText(Text("Hex File", "Hex文件"));
    interfaceLabel_->SetText(Text("Communication interface", "通信接口"));
    quit_->setText(Text("Quit", "退出"));
    // In English, Update and Browse keep their template text, while Quit is renamed here from the
    // template's "Cancel".
    if (LanguageFlag != 0) {
        update_->setText(QString::fromStdString(UiText("更新")));
        browse_->setText(QString::fromStdString(UiText("浏览文件")));
    }
    // Each retry result is posted back to this dialog as WM_UPDATE_RECONNECT_RESULT, with lParam 1
    // or 0, and OnMessage turns it into OnReconnectResult.
    thread_ = std::make_unique<CUpData_Thread>(
        host_.FirmwareRetryAttempt(),
        [this](bool result) { PostMessage(this, WM_UPDATE_RECONNECT_RESULT, 0, result ? 1 : 0); });
    UpdateReconnectActive = 0;
    path_->setText(QString::fromStdString(FirmwareFilePath.Get()));
    UpdateProgressBar = bar_;
    {
        std::lock_guard lock(statusMutex);
        m_pCurHexUpTip = status_;
    }
    status_->SetTextColor(StatusRed);
    status_->SetText(QString());
    setFixedSize(397, 160);
    host_.SetDialogOpen(true);
}

// Nameless ports are skipped, and usbIndex records the index the first USB port will take.
// Example: "COM1" (not USB) and "COM3" (USB) fill indices 0 and 1, giving usbIndex 1; if
// rememberedPort_ is "COM1", index 0 is chosen, otherwise "COM3" is chosen and remembered. An
// empty list shows a single "NULL" entry.
void CUpgradeDlg::FillPortCombo()
{
    ports_->clear();
    const std::vector<SerialPortEntry> found = host_.SerialPorts();
    int usbIndex = -1;
    for (const SerialPortEntry& port : found) {
        if (port.name.empty()) continue;
        if (port.usb && usbIndex < 0) usbIndex = ports_->count();
        ports_->addItem(QString::fromStdString(port.name));
    }
    if (ports_->count() == 0) {
        ports_->addItem(QStringLiteral("NULL"));
        ports_->setCurrentIndex(0);
        rememberedPort_ = QStringLiteral("NULL");
        return;
    }
    const int remembered = ports_->findText(rememberedPort_);
    if (remembered >= 0) {
        ports_->setCurrentIndex(remembered);
        return;
    }
    ports_->setCurrentIndex(usbIndex >= 0 ? usbIndex : 0);
    rememberedPort_ = ports_->currentText();
}

bool CUpgradeDlg::RetriesRunning() const { return thread_ && thread_->TimerRunning(); }

void CUpgradeDlg::OnBrowse()
{
    host_.ChooseFirmwareFile();
    path_->setText(QString::fromStdString(FirmwareFilePath.Get()));
}

QPoint CUpgradeDlg::BelowUpdateButton() const
{
    // Gives a global point 2 pixels below the bottom-left corner of Update, where the popup opens.
    return update_->mapToGlobal(QPoint(0, update_->height() + 2));
}

unsigned CUpgradeDlg::TrackMenu(const std::vector<LinkMenuItem>& items)
{
    const QPoint at = BelowUpdateButton();
    // A tracker set by SetMenuTracker replaces the real popup. Otherwise each action carries its
    // command in its data, and a dismissed menu returns 0.
    if (tracker_) return tracker_(items, at);
    QMenu menu(this);
    for (const LinkMenuItem& item : items) menu.addAction(QString::fromStdString(item.text))->setData(item.command);
    QAction* chosen = menu.exec(at);
    return chosen ? chosen->data().toUInt() : 0;
}

void CUpgradeDlg::OnUpdate()
{
    // The handshake flag is cleared even when the click returns early below.
    StateFlags[HandshakeWaitFlag] = 0;
    // A network connect under way (this dialog's start or the view's) answers soon; Update waits
    // for it rather than closing or opening a link beside it.
    if (FirmwareMode || UpdateReconnectActive || host_.NetConnectPending()) return;
    host_.PrepareFirmwareUpdate();
    devices_ = host_.FreeDevices();
    const bool reachable = host_.IsNetReachable();
    std::vector<LinkMenuItem> items;
    // A single device gets one "USB" entry with LinkMenuUsb. Several devices get "USB1", "USB2"
    // and so on, with commands from DeviceMenuFirst upward; for example, 3 devices use
    // DeviceMenuFirst to DeviceMenuFirst+2.
    if (devices_.size() == 1) {
        items.push_back({LinkMenuUsb, "USB"});
    } else {
        for (std::size_t i = 0; i < devices_.size(); ++i)
            items.push_back({DeviceMenuFirst + static_cast<unsigned>(i), "USB" + std::to_string(i + 1)});
    }
    // When a device and the network are both available, the user chooses, with the device IP as
    // the last entry.
    if (!devices_.empty() && reachable) {
        items.push_back({LinkMenuNetwork, DeviceIpAddress.Get()});
        OnMenuCommand(TrackMenu(items));
        return;
    }
    // With no device, a reachable network starts at once; otherwise only a notice is shown.
    if (devices_.empty()) {
        if (reachable) {
            StartUpdate(false, {});
            return;
        }
        MainViewPort().ShowNotice(LanguageFlag == 0 ? std::string("No connection can be opened")
                                                    : UiText("没有连接可以打开"),
                                  2000);
        return;
    }
    // A single device with no network starts at once, and several devices need the popup.
    if (devices_.size() == 1) StartUpdate(true, devices_.front());
    else OnMenuCommand(TrackMenu(items));
}

// Commands are checked against devices_, the same list the popup was built from, so a stale or
// out-of-range command starts nothing.
void CUpgradeDlg::OnMenuCommand(unsigned id)
{
    if (id == LinkMenuNetwork) {
        StartUpdate(false, {});
    } else if (id == LinkMenuUsb) {
        if (!devices_.empty()) StartUpdate(true, devices_.front());
    } else if (id >= DeviceMenuFirst && id <= DeviceMenuLast) {
        const std::size_t index = id - DeviceMenuFirst;
        if (index < devices_.size()) StartUpdate(true, devices_[index]);
    }
}

void CUpgradeDlg::StartUpdate(bool usb, const std::string& path)
{
    if (host_.NetConnectPending()) return;
    UpdateExitPending = 0;
    UpdateReconnectActive = 0;
    // The edited path is stored in FirmwareFilePath before parsing, and a failed parse ends the
    // start here.
    FirmwareFilePath = path_->text().toStdString();
    if (!host_.ParseFirmwareFile()) return;
    host_.PrepareFirmwareUpdate();
    // LinkType is set before either start so the host sees which link is in use.
    LinkType = usb ? LinkUsb : LinkNetwork;
    if (usb) {
        // A USB start reports its result at once. A network start reports later, through the
        // callback, on the UI thread.
        StartEnded(host_.StartUsbFirmwareUpdate(path));
        return;
    }
    // The connect waits for the device off the UI thread; its end comes back here.
    host_.StartNetFirmwareUpdate([this](bool ok) { StartEnded(ok); });
}

// While UpdateReconnectActive is 1, OnUpdate ignores clicks until OnReconnectResult clears it.
void CUpgradeDlg::StartEnded(bool ok)
{
    lastStartOk_ = ok;
    if (lastStartOk_) {
        ScaleBar();
        return;
    }
    thread_->StartTimer(ReconnectPeriodMs);
    UpdateReconnectActive = 1;
}

void CUpgradeDlg::ScaleBar()
{
    // The bar's range becomes 0..FirmwareStepTotal before the host scales the progress it reports.
    bar_->SetRange(0, host_.FirmwareStepTotal());
    host_.ScaleProgress();
}

// Success scales the bar and stops the timer, and failure writes the failure text in the status
// line. Either way the reconnect flag is cleared so Update works again.
void CUpgradeDlg::OnReconnectResult(bool result)
{
    if (result) {
        ScaleBar();
        thread_->StopTimer();
    }
    UpdateReconnectActive = 0;
    if (!result) status_->SetText(QString::fromStdString(UiText("固件更新失败")));
}

// Only WM_UPDATE_RECONNECT_RESULT is handled, and it always returns 0.
std::intptr_t CUpgradeDlg::OnMessage(unsigned msg, std::intptr_t, std::intptr_t lParam)
{
    if (msg == WM_UPDATE_RECONNECT_RESULT) OnReconnectResult(lParam != 0);
    return 0;
}

bool CUpgradeDlg::OnQuit()
{
    if (FirmwareMode) {
        // A stop signal ends the program whatever the answer would be: nothing is asked, the
        // update ends as after Yes.
        const bool chinese = LanguageFlag != 0;
        const std::string question =
            chinese ? UiText("更新未完成，强行退出会损坏设备，是否退出?")
                    : std::string("Update is not completed, will be forced to exit the damaged equipment, "
                                  "whether to exit?");
        // The user's No keeps the dialog open and returns false, so closeEvent ignores the close.
        if (!CloseOnSignal::Stopping() && host_.MessageBox(question, MB_YESNO, chinese ? -4 : -5) != IDYES)
            return false;
        // UpdateExitPending is 1 only while the host aborts the update.
        UpdateExitPending = 1;
        host_.AbortFirmwareUpdate();
        UpdateExitPending = 0;
    } else if (RetriesRunning()) {
        thread_->StopTimer();
    }
    // An attempt still at work is not waited for: it ends on its own thread, opens nothing that
    // stays open and its result is dropped.
    thread_->Cancel();
    // Set before done so that a later closeEvent accepts without running OnQuit again.
    leaving_ = true;
    done(IDCANCEL);
    return true;
}

void CUpgradeDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter, Return and Escape are swallowed by moving focus to the dialog, so none of them
    // presses a button or closes the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        setFocus();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CUpgradeDlg::closeEvent(QCloseEvent* event)
{
    if (leaving_ || OnQuit()) {
        event->accept();
        return;
    }
    event->ignore();
}

// Left empty so that Escape and other reject paths do nothing; the dialog closes only through
// OnQuit's done(IDCANCEL).
void CUpgradeDlg::reject() {}

int CUpgradeDlg::OpenFirmwareDialog(FirmwareDialogHost& host, QWidget* parent)
{
    int result = IDCANCEL;
    {
        // The inner scope destroys the dialog before the globals below are reset.
        CUpgradeDlg dialog(host, parent);
        result = dialog.exec();
    }
    // The destructor clears the pointers only when they match this dialog, while this clears them
    // unconditionally and also ends firmware mode.
    UpdateReconnectActive = 0;
    UpdateProgressBar = nullptr;
    {
        std::lock_guard lock(statusMutex);
        m_pCurHexUpTip = nullptr;
    }
    FirmwareMode = 0;
    return result;
}
