#pragma once
// The program's copies of the device's system items that live outside the parameter image.
// Frames of class 9 are written from here and data replies are stored here. The reply dispatch
// (worker) writes without a lock; the UI reads after the message that follows the store.
#include <atomic>
#include <cstdint>

constexpr int VersionTextSize = 12;   // the device sends 11 bytes; the view blanks all 12
constexpr int ModeTableSize = 98;
constexpr int SystemRowSize = 8;
constexpr int PollStatusSize = 30;

// A byte that several threads write and read with no message between them: the change scan
// (worker) clears and tests the current preset while the transfers (UI) and the reply dispatch
// (worker) set it. Reads and writes like a plain byte; copies take its value.
class SharedByte {
public:
    constexpr SharedByte(std::uint8_t v = 0) : value_(v) {}
    SharedByte(const SharedByte& other) : value_(other.Load()) {}
    SharedByte& operator=(const SharedByte& other)
    {
        value_.store(other.Load());
        return *this;
    }
    SharedByte& operator=(std::uint8_t v)
    {
        value_.store(v);
        return *this;
    }
    operator std::uint8_t() const { return Load(); }
    std::uint8_t Load() const { return value_.load(); }

private:
    std::atomic<std::uint8_t> value_;
};

struct SystemRowSet {
    std::uint8_t versionText[VersionTextSize];  // item 4
    std::uint8_t modeTable[ModeTableSize];      // item 64 (byte 96: selected mode)
    std::uint8_t inputRow[SystemRowSize];       // item 2 (byte 0: input source)
    std::uint8_t levelRow[SystemRowSize];       // item 5 (byte 6: master output on)
    std::uint8_t speakerRow1[SystemRowSize];    // item 6: positions of output channels 1..8
    std::uint8_t speakerRow2[SystemRowSize];    // item 7: positions of channels 9..12 in bytes 0..3
    SharedByte currentPreset;                   // item 52: preset the live data came from, 0 none
    std::uint8_t optionRow[SystemRowSize];      // item 8 (byte 4: input choice)
    std::uint8_t presetSelect[SystemRowSize];   // item 97: byte 0 1 begin / 0 end, byte 1 slot
};

extern SystemRowSet SystemRows;

// Payload of the idle poll's reply, one byte per int.
extern int PollStatusBlock[PollStatusSize];
// How many idle-poll replies have been stored in PollStatusBlock (counted after each store), so
// that the UI can tell a reply to a poll sent before its own write from one sent after it.
extern std::atomic<unsigned> PollRepliesSeen;

// Stores output channel c's (0..11) speaker position in its byte of the speaker rows (items 6, 7);
// other channels change nothing.
void WriteSpeakerRowByte(int channel, int position);
// Output channel c's (0..11) speaker position from the speaker rows; 0 for other channels.
std::uint8_t SpeakerRowByte(int channel);

// Zeroes SystemRows and PollStatusBlock (start-up values come from the default image builder).
void ResetSystemRows();
