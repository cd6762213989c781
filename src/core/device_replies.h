#pragma once
// What the program does on the UI thread with the link's reports of the device: the version check,
// the end of a full read and of the read of every preset, the speaker rows, and the connection's own
// reports (a transfer's end, a failed transport, the end of a firmware update, the network found,
// connected or to be tried again). Everything that needs no window is done here, in the order the
// device relies on; what the window shows of it is asked of the host. The main view is the host in
// the program; a link test without windows gives one that only records.
#include <cstdint>

class CKTVCommand;
class CKTV_Data;
class ConnectionManager;
class ParameterTransfers;

class DeviceReplyHost {
public:
    virtual ~DeviceReplyHost() = default;
    // The version check has decided (a refused device is already closed).
    virtual void VersionChecked(bool accepted) = 0;
    // A full read of slot (0 live) is in the model, unscrambled; the window shows the lock state,
    // every panel, the link groups, the sources and the preset name.
    virtual void ShowFullRead(int slot) = 0;
    // The read has ended (synced, no batch busy): the channel states and the stereo mode.
    virtual void AfterFullRead() = 0;
    // The read of every preset has ended: the chosen complete preset file is written.
    virtual void WritePresetsFile() = 0;
    // The speaker rows (which 0: the first row, 1: both) are in the assignments and the outputs:
    // the tiles show them and a left/right link lets go of them.
    virtual void ShowSpeakerRows(int which) = 0;
    // The device's current input source (byte 0 of the input row) is the program's: shown, not sent.
    virtual void ShowInputSource() = 0;
};

class DeviceReplies {
public:
    DeviceReplies(DeviceReplyHost& host, ConnectionManager& conn, CKTVCommand& command, ParameterTransfers& transfers,
                  CKTV_Data& model);

    // Answers msg when it is one of the reports above; false for any other message.
    bool Handle(unsigned msg, std::intptr_t wParam, std::intptr_t lParam);

    // A device whose version does not begin as ours is closed without a word and its version reads
    // as blanks; ours gets the start-up reads and the full read of its live data. True when accepted.
    bool CheckVersion();
    void OnRowsReadDone(int slot);
    void OnPresetsReadDone();
    void OnSystemRowsChanged(int which);

private:
    DeviceReplyHost& host_;
    ConnectionManager& conn_;
    CKTVCommand& command_;
    ParameterTransfers& transfers_;
    CKTV_Data& model_;
};
