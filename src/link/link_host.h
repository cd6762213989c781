#pragma once
// What the link needs of the main view beyond the view port (model/view_port.h: posted and sent
// messages, message boxes): the view's own operations that the link's transfers and connection
// code call, its progress window and its link widgets. The view implements it; tests install a
// fake. Every call comes from the UI thread except PumpSentMessages' caller, which is the UI thread
// waiting for the worker.
#include <string>
#include <vector>

// How the connect button and the link-state text look for one language and state.
struct LinkLook {
    int bitmaps[3] = {0, 0, 0};  // connect button: normal, hover, pressed
    std::string text;            // link-state text, already in the shown language
    bool blink = false;          // the link-state text blinks (not connected)
};

// One entry of the link popup shown under the connect button.
struct LinkMenuItem {
    unsigned command = 0;  // 6600 + index for a USB device, 732 USB, 733 network
    std::string text;
};

class LinkHost {
public:
    virtual ~LinkHost() = default;

    // Master output mute around transfers: restore 0 remembers byte 6 of the level row, clears
    // it and starts the echo hold; restore 1 puts the remembered byte back; both append the write
    // of system item 5. Takes no lock; the transfer senders call it under SendLock.
    virtual void MuteMasterDuringTransfer(int restore) = 0;

    // The modeless transfer progress window: shown centred and topmost, disabling the window that
    // which chooses; hidden again when the batch ends or the link closes.
    virtual void ShowProgress(int which) = 0;
    virtual void HideProgress() = 0;
    // Range 0..upper and position 0 for the progress window's bar, and for the view's own
    // progress bar too when viewBar is set.
    virtual void ResetTransferProgress(int upper, bool viewBar) = 0;
    // The progress window fills its bar by itself while the device restores its WIFI module.
    virtual void SetProgressFactoryMode() {}

    // Lets the user choose the complete-preset file that a read of all presets will write;
    // false when cancelled.
    virtual bool ChooseAllPresetsFile() = 0;

    // Connect button bitmaps, link-state text and its blinking.
    virtual void ShowLinkLook(const LinkLook& look) = 0;
    // What every link close resets in the view: transfer progress bar to 0, preset-name edit and
    // the preset-name button's caption emptied, that button unchecked.
    virtual void ClearLinkWidgets() = 0;
    // Tracks a popup under the connect button (left edges aligned, 2 px below it); the chosen
    // item's command comes back to the view, which forwards it to the connection code.
    virtual void TrackLinkMenu(const std::vector<LinkMenuItem>& items) = 0;
    // Tracks the first popup of the settings menu under the settings button.
    virtual void TrackSettingsMenu() = 0;

    // Puts text into the firmware dialog's status line when that dialog exists.
    virtual void SetFirmwareStatus(const std::string& text) = 0;
    // The factory-reset confirmation dialog, modal; true when the user confirmed.
    virtual bool ConfirmFactoryReset() = 0;
    // Starts (or restarts) a timer of the view.
    virtual void StartViewTimer(int id, int periodMs) = 0;

    // Runs the handlers of messages that other threads sent to the UI thread and are waiting
    // for. Called by the UI thread while it waits for the worker to stop, so that a worker blocked
    // in a sent message can finish its turn.
    virtual void PumpSentMessages() = 0;
    // The worker started (true) or stopped fully (false): the advanced-settings dialog's WIFI
    // restore button follows it when that dialog is open.
    virtual void TransferRunningChanged(bool running) = 0;
};

// The installed host; never null (a silent one stands in until the view exists).
LinkHost& CurrentLinkHost();
void SetLinkHost(LinkHost* host);  // null puts the silent one back
