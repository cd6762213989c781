#pragma once
// The device's whole parameter set as one 5000-byte block, laid out as the device keeps it.
#include <cstddef>
#include <cstdint>

constexpr int ImageSize = 5000;
constexpr int ItemSize = 8;
constexpr int PresetNameOffset = 0;
constexpr int PresetNameSize = 16;
constexpr int ReservedOffset = 16;
constexpr int EffectOffset = 32;
constexpr int EffectAreaSize = 152;
constexpr int MicRowOffset = 184;
constexpr int MicRowSize = 112;
constexpr int InputRowOffset = 296;
constexpr int InputRowSize = 288;
constexpr int InputRowCount = 4;
constexpr int OutputRowOffset = 1448;
constexpr int OutputRowSize = 296;
constexpr int OutputRowCount = 12;
constexpr int PresetSlotCount = 6;
static_assert(OutputRowOffset + OutputRowCount * OutputRowSize == ImageSize);
static_assert(InputRowOffset + InputRowCount * InputRowSize == OutputRowOffset);

constexpr int InputRowStart(int r) { return InputRowOffset + InputRowSize * r; }
constexpr int OutputRowStart(int r) { return OutputRowOffset + OutputRowSize * r; }
constexpr int ItemStart(int rowStart, int item) { return rowStart + ItemSize * item; }

// The live data (what the device runs now) and the six machine presets, slot s (1..6) at
// (s - 1) * ImageSize.
extern std::uint8_t LiveParameterImage[ImageSize];
extern std::uint8_t PresetImages[PresetSlotCount * ImageSize];

// ---- Little-endian fields. Every multi-byte value of the image is little-endian; 16-bit values
// are read as signed.
constexpr std::int16_t ReadI16(const std::uint8_t* p)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}
constexpr void WriteI16(std::uint8_t* p, int v)
{
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// ---- Items of the rows. Item k of a row is bytes 8k..8k+7 of that row.
constexpr int BandItemCount = 31;        // items 0..30 of input and output rows
constexpr int MicBandItemCount = 9;      // items 0..8 of the mic row
constexpr int ItemBasic = 31;            // output and input rows
constexpr int ItemCrossover = 32;
constexpr int ItemMixLow = 33;           // output: mix levels 1..8
constexpr int ItemMixHigh = 34;          // output: mix levels 9..16
constexpr int ItemLevel = 33;            // input: level in dBu
constexpr int ItemSettings = 34;         // input: three settings
constexpr int ItemLimiter = 35;          // output
constexpr int ItemInputName = 35;        // input
constexpr int ItemOutputName = 36;       // output; row 0: the lock record
constexpr int OutputItemCount = 37;
constexpr int InputItemCount = 36;
static_assert(OutputItemCount * ItemSize == OutputRowSize);
static_assert(InputItemCount * ItemSize == InputRowSize);

// OutputRow bytes.
namespace OutRow {
constexpr int On = 248;
constexpr int Polarity = 249;
constexpr int Gain = 250;            // 16-bit
constexpr int Delay = 252;           // 16-bit, units of 1/96 ms
constexpr int EqMode = 254;
constexpr int SpeakerPosition = 255;
constexpr int Crossover = 256;       // CrossoverRecord
constexpr int MixLow = 264;          // 8 bytes, levels 1..8
constexpr int MixHigh = 272;         // 8 bytes, levels 9..16
constexpr int LimiterThreshold = 280;
constexpr int LimiterAttack = 282;
constexpr int LimiterRelease = 284;
constexpr int Spare = 286;           // not interpreted
constexpr int LinkGroup = 287;
constexpr int Name = 288;            // 8 bytes; row 0: lock record
constexpr int NameSize = 8;
constexpr int LockMarker = 288;      // row 0 only
constexpr int LrLinkFlag = 289;      // row 0 only
constexpr int Password = 290;        // row 0 only, 6 bytes
constexpr int PasswordSize = 6;
}  // namespace OutRow
static_assert(OutRow::Crossover == ItemCrossover * ItemSize);
static_assert(OutRow::LimiterThreshold == ItemLimiter * ItemSize);
static_assert(OutRow::Name == ItemOutputName * ItemSize);

// Image offsets of the lock record (output row 0, bytes 288..295).
constexpr int LockMarkerOffset = OutputRowOffset + OutRow::LockMarker;   // 1736
constexpr int LrLinkFlagOffset = OutputRowOffset + OutRow::LrLinkFlag;   // 1737
constexpr int PasswordOffset = OutputRowOffset + OutRow::Password;       // 1738
static_assert(LockMarkerOffset == 1736 && LrLinkFlagOffset == 1737);
constexpr std::uint8_t LockedMarker = 0x21;
constexpr std::uint8_t PlainMarker = 0x20;
// The data lock's one-byte scrambling mask, the same for stored files and for the output rows
// the frame builders send while the lock is on: files and devices must agree on it.
constexpr std::uint8_t DataLockMask = 0x83;

// InputRow bytes.
namespace InRow {
constexpr int Spare248 = 248;        // not interpreted
constexpr int Polarity = 249;
constexpr int EqMode = 250;
constexpr int On = 251;
constexpr int Delay = 252;           // 16-bit
constexpr int Gain = 254;            // 16-bit
constexpr int Crossover = 256;       // CrossoverRecord
constexpr int Level = 264;           // dBu = value - 120, 0 off
constexpr int SettingA = 272;        // 16-bit
constexpr int SettingB = 274;
constexpr int SettingC = 275;
constexpr int Name = 280;            // 8-byte text field
constexpr int NameSize = 8;
}  // namespace InRow
static_assert(InRow::Crossover == ItemCrossover * ItemSize);
static_assert(InRow::Name + InRow::NameSize == InputRowSize);

// MicRow bytes (image offset = MicRowOffset + row offset).
namespace MicRow {
constexpr int ItemBasic = 9;
constexpr int ItemCrossover = 10;
constexpr int ItemLevel = 11;
constexpr int ItemSettings = 12;
constexpr int ItemName = 13;
constexpr int LevelStep = 72;
constexpr int Polarity = 73;
constexpr int Mode = 74;
constexpr int On = 75;
constexpr int Delay = 76;            // 16-bit
constexpr int Gain = 78;             // 16-bit
constexpr int Crossover = 80;        // CrossoverRecord
constexpr int LevelDbu = 88;
constexpr int SettingA = 96;         // 16-bit
constexpr int SettingB = 98;
constexpr int SettingC = 99;
constexpr int Name = 104;            // 8 characters
constexpr int NameSize = 8;
}  // namespace MicRow
static_assert(MicRow::Crossover == MicRow::ItemCrossover * ItemSize);
static_assert(MicRow::Name + MicRow::NameSize == MicRowSize);

// Effect area bytes, relative to EffectOffset.
namespace EffectArea {
constexpr int Bands = 0;             // three band items
constexpr int BandCount = 3;
constexpr int BlockRowSize = 96;     // what a ClassEffect block frame covers
constexpr int Crossover = 120;       // CrossoverRecord
constexpr int Name = 144;            // 8-byte text field
constexpr int NameSize = 8;
// Image byte of parameter n (1..11), relative to the area.
constexpr int ParamOffset[12] = {-1, 128, 129, 130, 131, 134, 136, 137, 138, 139, 140, 143};
}  // namespace EffectArea
static_assert(EffectArea::Name + EffectArea::NameSize == EffectAreaSize);

// ---- The 8-byte crossover item (item 32 of input and output rows, item 10 of the mic row).
struct CrossoverRecord {
    std::int16_t hpFreq = 0;
    std::uint8_t hpType = 0;
    std::uint8_t hpSlope = 0;
    std::int16_t lpFreq = 0;
    std::uint8_t lpType = 0;
    std::uint8_t lpSlope = 0;

    static CrossoverRecord Read(const std::uint8_t* p)
    {
        CrossoverRecord r;
        r.hpFreq = ReadI16(p);
        r.hpType = p[2];
        r.hpSlope = p[3];
        r.lpFreq = ReadI16(p + 4);
        r.lpType = p[6];
        r.lpSlope = p[7];
        return r;
    }
    void Write(std::uint8_t* p) const
    {
        WriteI16(p, hpFreq);
        p[2] = hpType;
        p[3] = hpSlope;
        WriteI16(p + 4, lpFreq);
        p[6] = lpType;
        p[7] = lpSlope;
    }
};
