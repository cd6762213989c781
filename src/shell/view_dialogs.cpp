/*
 * Carries out the view's dialog requests in the running program. ViewDialogOps forwards each view
 * call to MainView() and drops it while no view exists; it reads and writes the line setting
 * through the RegistrySettings that ShellViewDialogs lends it. ShellViewDialogs owns those
 * settings only when a store is given, creates the progress window on first use and runs the other
 * dialogs modally on the stack. The firmware dialog gets a FirmwareCommands built over the view's
 * link.
 */
#include "shell/view_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

#include "controls/file_dialog.h"
#include "controls/gradient_progress.h"
#include "input/input_noise.h"
#include "link/firmware_commands.h"
#include "link/link_state.h"
#include "link/ui/upgrade_dlg.h"
#include "model/shared_state.h"
#include "output/all_link_dlg.h"
#include "output/re_map_dlg.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "shell/adv_seting.h"
#include "shell/def_source_dlg.h"
#include "shell/display_dlg.h"
#include "shell/init_dlg.h"
#include "shell/message_box_dlg.h"
#include "shell/tuner_view.h"
#include "shell/version_dlg.h"

// ---- the view's operations

void ViewDialogOps::SendSystemItem(int item, int argument)
{
    if (CTunerView* view = MainView()) view->SendSystemItem(item, argument);
}

void ViewDialogOps::StartEchoHold()
{
    if (CTunerView* view = MainView()) view->StartEchoHold();
}

void ViewDialogOps::RequestSystemRow5(int on)
{
    if (CTunerView* view = MainView()) view->RequestSystemRow5(on);
}

void ViewDialogOps::RequestSystemRow2(int on)
{
    if (CTunerView* view = MainView()) view->RequestSystemRow2(on);
}

void ViewDialogOps::QueueSystemItem98()
{
    if (CTunerView* view = MainView()) view->QueueSystemItem98();
}

int ViewDialogOps::ReadLineSetting()
{
    // Without settings the line setting reads as 1.
    if (!settings_) return 1;
    settings_->ReadLineSetting();
    return settings_->LineSetting;
}

void ViewDialogOps::WriteLineSetting(int value)
{
    if (settings_) {
        settings_->LineSetting = value;
        settings_->WriteLineSetting();
    }
    // The graph is redrawn whether or not the value could be stored.
    if (CTunerView* view = MainView()) view->Output().RedrawGraphNoHighlight();
}

void ViewDialogOps::FocusOutputEdit(int id)
{
    CTunerView* view = MainView();
    QWidget* editor = view ? view->Output().Widget() : nullptr;
    if (!editor) return;
    // findChildren searches all of the editor's descendants; the first widget with the control id
    // gets focus, and no match does nothing.
    for (QWidget* w : editor->findChildren<QWidget*>())
        if (GetDlgCtrlID(w) == id) {
            w->setFocus();
            return;
        }
}

// ---- the windows

ShellViewDialogs::ShellViewDialogs(SettingsStore* store, std::string documentsFolder)
{
    // A null store leaves both settings_ and the ops' settings null, so the firmware folder starts
    // empty and the line setting reads 1.
    if (store) {
        settings_ = std::make_unique<RegistrySettings>(*store, std::move(documentsFolder));
        ops_.SetSettings(settings_.get());
    }
}

// The QPointer reads null once the window has been destroyed elsewhere, and deleting null does
// nothing.
ShellViewDialogs::~ShellViewDialogs() { delete progress_.data(); }

int ShellViewDialogs::MessageBox(const std::string& text, const std::string& caption, unsigned style, int code)
{
    // An empty caption is replaced by the program's name, and the dialog's modal result is the
    // answer.
    auto box = CMessageBoxDlg::CMessageBoxDlgWithText(
        QString::fromStdString(text), style,
        caption.empty() ? QString::fromUtf8(MessageBoxAppName) : QString::fromStdString(caption), code);
    return box->DoModal();
}

CDisplayDlg* ShellViewDialogs::Progress()
{
    if (!progress_) {
        // The window is made on first use with the main view as parent. The advanced source asks
        // for the current AdvancedDialogWnd on each call, not the one open at creation.
        progress_ = new CDisplayDlg(MainView());
        progress_->SetAdvancedSource([] { return static_cast<QWidget*>(AdvancedDialogWnd); });
    }
    return progress_;
}

void ShellViewDialogs::ShowProgress(int owner) { Progress()->ShowProgress(owner); }

void ShellViewDialogs::HideProgress()
{
    // Hiding and destroying never create the window.
    if (progress_) progress_->HideProgress();
}

void ShellViewDialogs::SetProgressRange(int upper)
{
    // Setting the range also resets the bar to 0.
    Progress()->Bar()->SetRange(0, upper);
    Progress()->Bar()->SetPos(0);
}

void ShellViewDialogs::SetProgressPos(int pos) { Progress()->Bar()->SetPos(pos); }
void ShellViewDialogs::SetProgressFactoryMode() { Progress()->SetFactoryMode(); }

void ShellViewDialogs::DestroyProgress()
{
    if (progress_) progress_->DestroyProgress();
}

bool ShellViewDialogs::ConfirmFactoryReset()
{
    CINIT dialog(MainView());
    // Only IDOK confirms; closing the dialog any other way declines.
    return dialog.DoModal() == IDOK;
}

bool ShellViewDialogs::ChooseFirmwareFile()
{
    // The dialog starts where the last firmware file was taken from, as stored.
    if (settings_) settings_->ReadDspMcuSettings();
    const QString start = ExistingFolder(settings_ ? QString::fromStdString(settings_->FirmwareFolder) : QString());
    const QString path = QFileDialog::getOpenFileName(MainView(), QString(), start, QStringLiteral(".bin (*.bin)"));
    // Only a file whose extension is exactly "bin" is taken.
    if (path.isEmpty() || QFileInfo(path).suffix() != QStringLiteral("bin")) return false;
    // The path is kept even without settings; only saving the folder needs them.
    FirmwareFilePath = path.toStdString();
    if (settings_) {
        settings_->FirmwareFolder = QFileInfo(path).absolutePath().toStdString();
        settings_->SaveDspMcuSettings();
    }
    return true;
}

void RunFirmwareDialog(std::function<bool()> chooseFile, std::function<int(const std::string&, unsigned, int)> messageBox)
{
    CTunerView* view = MainView();
    // Nothing opens while there is no main view.
    if (!view) return;
    DeviceLink& link = view->Link();
    FirmwareCommands commands(
        {link.firmware, link.command, link.worker, link.devices, link.net, link.conn, link.transfers, nullptr});
    commands.SetFileChooser(std::move(chooseFile));
    commands.SetMessageBox(std::move(messageBox));
    CUpgradeDlg::OpenFirmwareDialog(commands, view);
}

void ShellViewDialogs::OpenFirmwareDialog()
{
    // Both callbacks come back to this object, so the firmware flow picks its file with
    // ChooseFirmwareFile and shows its boxes through MessageBox with no caption.
    RunFirmwareDialog([this] { return ChooseFirmwareFile(); },
                      [this](const std::string& text, unsigned style, int code) {
                          return MessageBox(text, std::string(), style, code);
                      });
}

void ShellViewDialogs::SetFirmwareStatus(const std::string& text) { ShowFirmwareStatus(text); }

void ShellViewDialogs::OpenBootSourceDialog()
{
    CDefSourceDlg dialog(ops_, MainView());
    dialog.exec();
}

void ShellViewDialogs::OpenVersionDialog()
{
    // The version box is opened with no parent.
    CVersionDlg dialog(nullptr);
    dialog.exec();
}

void ShellViewDialogs::OpenAdvancedDialog()
{
    CTunerView* view = MainView();
    // Without a view the advanced dialog gets a null model.
    CInputNoise dialog(ops_, view ? &view->Model() : nullptr, view);
    dialog.exec();
}

void ShellViewDialogs::RefreshAdvancedDialog()
{
    // Each of the two windows is refreshed only while it is open.
    if (AdvancedSettingsWnd) AdvancedSettingsWnd->RefreshFromSystemRows();
    if (AdvancedDialogWnd) AdvancedDialogWnd->RefreshFromSystemRows();
}

bool ShellViewDialogs::AdvancedDialogOpen() const { return AdvancedDialogWnd != nullptr; }

void ShellViewDialogs::ShowAdvancedTcpAddress()
{
    if (AdvancedDialogWnd) AdvancedDialogWnd->ShowTcpAddress();
}

void ShellViewDialogs::AdvancedTransferRunning(bool running)
{
    // The running flag goes to the advanced dialog's WiFi default button, only while that dialog
    // is open.
    if (AdvancedDialogWnd) AdvancedDialogWnd->EnableWifiDefaultButton(running);
}

int ShellViewDialogs::LrLinkPrompt() { return RunLrLinkPrompt(MainView()); }

int ShellViewDialogs::OutputMapPrompt()
{
    CReMap_Dlg prompt(MainView());
    prompt.exec();
    // The answer is read from the prompt after it closes.
    return prompt.Result();
}
