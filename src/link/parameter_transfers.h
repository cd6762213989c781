#pragma once
// The groups of frames that the view queues besides the model's single changed items: the
// handshake and the reads after a connection, the read of the live image or of a machine preset,
// the read of all presets, the write of the live image to the live data or a preset slot, the
// write of all presets and the write of one row. Each sender builds its frames, numbers the
// counted ones for the progress window and appends them to the send queue; the replies come back
// through the reply path, which moves the progress bar and reports the end of the batch.
//
// Runs on the UI thread. The senders that must keep their group together hold SendLock across it;
// every append takes the lock for itself as well.
#include "protocol/send_data.h"

class CKTVCommand;
class CKTV_Data;

// StartupReadList (the system items read after the preset names at start-up, the version last)
// comes with the default image.
#include "model/default_image.h"

class ParameterTransfers {
public:
    ParameterTransfers(CKTVCommand& command, CKTV_Data& model);

    // flag 0: the handshake and the version read (not counted); flag 1: the six preset names, the
    // start-up list up to the version, then item 8 (counted). The caller holds SendLock.
    void QueueStartupReads(int flag);
    // Reads the live image (slot 0) or recalls machine preset slot 1..6 into the live data.
    void ReadLiveImage(int slot);
    // Reads all six machine presets into PresetImages for the complete-preset file.
    void ReadAllPresets();
    // Writes the live image to the live data (slot 0) or into machine preset slot 1..6.
    void SendLiveImage(int slot, bool storeFirst);
    // Writes the live image and all six presets.
    void SendAllPresets();
    // Writes one music input's or output channel's whole row, bracketed by its item-31 write.
    void SendInputRow(int input);
    void SendOutputRow(int output);
    // SendOutputRow without taking SendLock (the caller keeps its own group together).
    void QueueOutputRow(int output);
    // When connected, under SendLock, appends the write of system item `item` for `slot`. The
    // WIFI-module restore (item 65) also marks the transfer busy and shows the progress window in
    // its factory mode.
    void SendSystemItem(int item, int slot);

    // The progress window's range 0..counter (and the view's own bar with viewBar), position 0.
    void ResetTransferProgress(bool viewBar);
    // The failure text of the current link type (2000 ms); with no link, the not-connected text.
    void ShowLinkFailure();
    // The USB failure text, unless a firmware update runs (a removed device).
    void ShowUsbFailure();

    int Counter() const { return counter_; }
    void ResetCounter() { counter_ = 0; }

private:
    // Appends item; a counted item takes the counter's value and advances it, except the last of
    // a batch, whose number is the end of the progress range.
    void Queue(SendItemPtr item, bool counted, bool advance = true);
    void QueueRowReads(int slot, bool intoLive, bool lastBatch);
    void QueueRowWrites(int slot, bool fromLive, bool lastBatch);
    void QueuePresetSelect(int begin, int slot);
    void SendRow(int output);

    CKTVCommand& command_;
    CKTV_Data& model_;
    int counter_ = 0;
};

// The text of a link failure by link type, in the shown language.
std::string LinkFailureText(int linkType);
