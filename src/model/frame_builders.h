#pragma once
// The frames that carry the parameter image and the system items to the device. Every builder
// makes one new item holding exactly one finished frame and returns it; the caller appends it to
// the send queue (or drops it). The builders share no working memory, so the UI thread and the
// worker may build at the same time; they read the images and SystemRows unlocked.
#include "protocol/device_frame.h"
#include "protocol/send_data.h"

// Where the row of a parameter class lies in a 5000-byte image: class 1 the microphone row, 2 the
// effect row (one each: channel 0), 3 music-input rows 0..3, 4 output rows 0..11. False for any
// other class or channel.
struct ClassRow {
    int offset = 0;
    int size = 0;
};
bool FindClassRow(int dataClass, int channel, ClassRow& row);

// 1 when another of the twelve output channels shares `channel`'s link group in ChannelLinkTable.
int OutputLinkFlag(int channel);

// A 24-byte write of one 8-byte item of the live image (class 1..4, slot 0). Class 4 items are
// scrambled while the data lock is on. ClassIdlePoll builds the idle poll (read of system item 3,
// eight zero payload bytes). Null for a class, channel or item outside its row.
SendItemPtr BuildItemWriteFrame(int dataClass, int channel, int item);

// A write of a whole row (class 1..4) into `slot`: from the live image when fromLive is set, else
// from preset image `slot` (1..6). Live class 3/4 rows set ImageChangedFlag; live class 4 rows are
// scrambled while the data lock is on. Null for arguments outside the rows.
SendItemPtr BuildBlockWriteFrame(int slot, int dataClass, int channel, bool fromLive);

// A 24-byte read request for a whole row of class 3 or 4. Byte 9 is 0 when intoLive is set and
// slot is not 0 (preset `slot` lands in the live image), else 0x77. Null for bad arguments.
SendItemPtr BuildBlockReadFrame(int slot, int dataClass, int channel, bool intoLive);

// A 24-byte read request of system item `item` for `slot`.
SendItemPtr BuildSystemReadFrame(int item, int slot);

// A write of system item `item` (0, 2, 5, 6, 7, 8, 52, 64, 65, 97, 98) from SystemRows (item 0: the
// name of the slot's image, the live image for slot 0). Null for any other item or a slot
// outside 0..6.
SendItemPtr BuildSystemWriteFrame(int item, int slot);
