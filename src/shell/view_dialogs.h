#pragma once
// The main view's windows as the program runs them: the program's message box, the progress
// window, the factory-reset confirmation, the firmware dialog, the boot-source, version and
// advanced-settings dialogs. They reach the view through MainView() once it exists, and keep the
// firmware folder and the line setting in the settings store.
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

#include "shell/dialog_view_ops.h"
#include "shell/registry_settings.h"
#include "shell/view_dialogs_port.h"

class CDisplayDlg;
class CTunerView;
class SettingsStore;

// The dialogs' way to the running view.
class ViewDialogOps : public DialogViewOps {
public:
    void SendSystemItem(int item, int argument) override;
    void StartEchoHold() override;
    void RequestSystemRow5(int on) override;
    void RequestSystemRow2(int on) override;
    void QueueSystemItem98() override;
    int ReadLineSetting() override;
    void WriteLineSetting(int value) override;
    void FocusOutputEdit(int id) override;

    // Where WriteLineSetting stores (null: nowhere).
    void SetSettings(RegistrySettings* settings) { settings_ = settings; }

private:
    RegistrySettings* settings_ = nullptr;
};

// The firmware dialog over the running view's link, modal. The file chooser and the message box
// are the caller's: the program's own windows, or what a test answers with.
void RunFirmwareDialog(std::function<bool()> chooseFile, std::function<int(const std::string&, unsigned, int)> messageBox);

class ShellViewDialogs : public ViewDialogsPort {
public:
    // store: the program's settings (the firmware folder and the line setting); may be null.
    ShellViewDialogs(SettingsStore* store, std::string documentsFolder);
    ~ShellViewDialogs() override;

    int MessageBox(const std::string& text, const std::string& caption, unsigned style, int code) override;

    void ShowProgress(int owner) override;
    void HideProgress() override;
    void SetProgressRange(int upper) override;
    void SetProgressPos(int pos) override;
    void SetProgressFactoryMode() override;
    void DestroyProgress() override;

    bool ConfirmFactoryReset() override;
    int LrLinkPrompt() override;
    int OutputMapPrompt() override;

    void OpenFirmwareDialog() override;
    void SetFirmwareStatus(const std::string& text) override;
    void OpenAdvancedDialog() override;
    void OpenVersionDialog() override;
    void OpenBootSourceDialog() override;
    void RefreshAdvancedDialog() override;
    bool AdvancedDialogOpen() const override;
    void ShowAdvancedTcpAddress() override;
    void AdvancedTransferRunning(bool running) override;

    bool ChooseAllPresetsFile() override { return false; }

    // The firmware file dialog: starts in the remembered folder; a ".bin" file chosen becomes
    // FirmwareFilePath and its folder the remembered one, both saved.
    bool ChooseFirmwareFile();
    CDisplayDlg* Progress();
    DialogViewOps& Ops() { return ops_; }

private:
    std::unique_ptr<RegistrySettings> settings_;
    ViewDialogOps ops_;
    QPointer<CDisplayDlg> progress_;
};
