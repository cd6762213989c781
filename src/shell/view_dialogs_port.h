#pragma once
// The windows the main view opens: message boxes, the transfer progress window, the confirmations
// and prompts, and the settings dialogs. Each comes with its own work; the view reaches them only
// through this port, so a test can answer them and a later dialog plugs in here.
#include <string>

class ViewDialogsPort {
public:
    virtual ~ViewDialogsPort() = default;

    // The program's message box: style 0 OK, 1 OK/Cancel, 4 Yes/No, 6 lone "Quit"; caption code
    // 2000/2001 and other positive values close it after that many ms, -2..-5 pick the caption,
    // 0 uses caption. Answers 1 OK, 2 Cancel, 6 Yes, 7 No.
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned style, int code) = 0;

    virtual void ShowProgress(int owner) = 0;
    virtual void HideProgress() = 0;
    virtual void SetProgressRange(int upper) = 0;
    virtual void SetProgressPos(int pos) = 0;
    virtual void SetProgressFactoryMode() = 0;
    virtual void DestroyProgress() = 0;

    virtual bool ConfirmFactoryReset() = 0;
    // The L/R-link prompt: -1 cancelled, 0 left onto right, 1 right onto left.
    virtual int LrLinkPrompt() = 0;
    // The output-map prompt: 0 cancelled, 1 empty map, 2 default map.
    virtual int OutputMapPrompt() = 0;

    virtual void OpenFirmwareDialog() = 0;
    virtual void SetFirmwareStatus(const std::string& text) = 0;
    virtual void OpenAdvancedDialog() = 0;
    virtual void OpenVersionDialog() = 0;
    virtual void OpenBootSourceDialog() = 0;
    // The settings dialogs that are open follow the system rows; nothing when none is open.
    virtual void RefreshAdvancedDialog() = 0;
    // The advanced-settings dialog with the network address is open: show the address.
    virtual bool AdvancedDialogOpen() const = 0;
    virtual void ShowAdvancedTcpAddress() = 0;
    virtual void AdvancedTransferRunning(bool running) = 0;

    // A complete-preset file name for a read of all presets; false when cancelled.
    virtual bool ChooseAllPresetsFile() = 0;
};
