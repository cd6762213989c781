#pragma once
// The device frame, both directions:
//   0..2 sync 78 78 78 | 3 start EE | 4 command | 5 device address | 6 preset slot | 7 data class
//   8 channel or system item | 9 item | 10 link flag | 11 reserved 0 | 12..13 payload length N (LE)
//   14.. payload | 14+N checksum (XOR of bytes 4..13+N) | 15+N end AA
// The layout, the field helpers and the checksum; the builders that fill frames from the parameter
// image are the model's (model/frame_builders.h).
#include <cstdint>

#include "protocol/send_data.h"

constexpr std::uint8_t FrameSyncByte = 0x78;
constexpr std::uint8_t FrameStartByte = 0xEE;
constexpr std::uint8_t FrameEndByte = 0xAA;

constexpr std::uint8_t FrameCmdWrite = 0xA1;
constexpr std::uint8_t FrameCmdRead = 0xA2;
constexpr std::uint8_t FrameReplyAck = 0x51;
constexpr std::uint8_t FrameReplyRefused = 0x52;
constexpr std::uint8_t FrameReplyData = 0x53;

constexpr std::uint8_t DeviceAddress = 1;

constexpr int FrameHeaderSize = 14;   // bytes before the payload
constexpr int FrameOverhead = 16;     // header + checksum + end
constexpr int FrameItemLength = 24;   // an 8-byte item or any read request
constexpr int MaxFramePayload = CSendData::MaxFrameSize - FrameOverhead;

// Byte 9 of a block read: the reply row goes into the slot's own preset image.
constexpr std::uint8_t BlockReadItem = 0x77;

// Frame byte offsets.
enum FrameOffset : int {
    FrameOffCommand = 4,
    FrameOffAddress = 5,
    FrameOffSlot = 6,
    FrameOffClass = 7,
    FrameOffTarget = 8,   // channel, or system item for class 9
    FrameOffItem = 9,
    FrameOffLinkFlag = 10,
    FrameOffReserved = 11,
    FrameOffLength = 12,
    FrameOffPayload = 14,
};

// Data classes (byte 7).
enum DataClass : int {
    ClassMic = 1,
    ClassEffect = 2,
    ClassMusic = 3,
    ClassOutput = 4,
    ClassIdlePoll = 7,   // only as an argument of BuildItemWriteFrame: builds the idle poll
    ClassSystem = 9,
};

// System items (byte 8 of class 9).
enum SystemItem : int {
    SysPresetName = 0,
    SysInputRow = 2,
    SysPoll = 3,
    SysVersion = 4,
    SysLevelRow = 5,
    SysSpeakerTypes1 = 6,
    SysSpeakerTypes2 = 7,
    SysOptionRow = 8,
    SysCurrentPreset = 52,
    SysModeTable = 64,
    SysWifiRestore = 65,   // the WIFI module's default restore (eight zero payload bytes)
    SysPresetSelect = 97,
    SysSlotEcho = 98,
    SysHandshake = 204,
};

// Header bytes 0..3 that every outgoing frame begins with; InitFrameHeader writes them (start-up
// does so once; they are statically initialised as well).
extern std::uint8_t FrameHeader[4];
void InitFrameHeader();

// The header fields of one frame (bytes 4..11).
struct FrameFields {
    std::uint8_t command = FrameCmdWrite;
    std::uint8_t slot = 0;
    std::uint8_t dataClass = 0;
    std::uint8_t target = 0;
    std::uint8_t item = 0;
    std::uint8_t linkFlag = 0;
};

// XOR of `count` bytes (0 when count is not positive).
std::uint8_t XorChecksum(const std::uint8_t* bytes, int count);

// XOR of frame bytes 4..length-3 (command byte to last payload byte).
std::uint8_t FrameChecksum(const std::uint8_t* frame, int length);

// Completes a frame of `length` bytes (16..CSendData::MaxFrameSize) whose payload the caller has
// already put at buffer + 14: writes the 14 header bytes (payload length = length - 16), the
// checksum at length - 2 and 0xAA at length - 1. Returns false, buffer untouched, for a bad length.
bool FinishFrame(std::uint8_t* buffer, int length, const FrameFields& fields);
