/*
 * Builds the start-up content of the shared areas: a compile-time table of default output rows,
 * the live image and preset names written with it, and the system rows, selection globals, speaker
 * assignments and link state set around it. BuildDefaultImage writes the image bytes before the
 * system rows, then reads CurrentInputSource from the input row it just copied. The speaker
 * assignments are written before they are snapshotted and copied into the system speaker rows.
 * ClampTweeterCrossovers works on whatever the live image holds when it is called.
 */
#include "model/default_image.h"

#include <cstring>

#include "model/input_choice.h"
#include "model/ktv_data.h"
#include "model/parameter_image.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "model/view_selection.h"
#include "protocol/device_frame.h"

namespace {

// Band item j of each default output row starts at frequency ThirdOctave[j].
constexpr int ThirdOctave[BandItemCount] = {20,   25,   32,   40,   50,   63,    80,    100,
                                            125,  160,  200,  250,  315,  400,   500,   630,
                                            800,  1000, 1250, 1600, 2000, 2500,  3150,  4000,
                                            5000, 6300, 8000, 10000, 12500, 16000, 20000};

// Writes one band item: 16-bit words at offsets 0, 2 and 4, then single bytes at 6 and 7;
// constexpr so the output rows can be built at compile time.
constexpr void PutBand(std::uint8_t* p, int freq, int gainCode, int bwIndex, int slope, int kind)
{
    WriteI16(p, freq);
    WriteI16(p + 2, gainCode);
    WriteI16(p + 4, bwIndex);
    p[6] = static_cast<std::uint8_t>(slope);
    p[7] = static_cast<std::uint8_t>(kind);
}

// The values that differ between the default output rows.
struct ChannelDefaults {
    int position;
    int hp;
    int lp;
    int mixAt100[4];  // input-mix level numbers 1..16 that are 100, 0 = none
};

// Entry c is output channel c; e.g. channel 0 gets position 7, high-pass 27, low-pass 55 and mix
// bytes MixLow+0, +10, +12, +14 set to 100.
constexpr ChannelDefaults PerChannel[OutputRowCount] = {
    {7, 27, 55, {1, 11, 13, 15}},      {11, 27, 55, {2, 12, 14, 16}},
    {7, 70, 20000, {3, 11, 13, 15}},   {11, 70, 20000, {4, 12, 14, 16}},
    {21, 20, 20000, {0, 0, 0, 0}},     {18, 20, 20000, {0, 0, 0, 0}},
    {21, 20, 20000, {0, 0, 0, 0}},     {24, 20, 20000, {0, 0, 0, 0}},
    {1, 20, 20000, {0, 0, 0, 0}},      {5, 20, 20000, {0, 0, 0, 0}},
    {1, 70, 20000, {1, 11, 13, 15}},   {5, 70, 20000, {2, 12, 14, 16}},
};

constexpr std::array<std::uint8_t, OutputRowSize> MakeOutputRow(const ChannelDefaults& d)
{
    // The row starts all zero, so every byte not written below stays 0.
    std::array<std::uint8_t, OutputRowSize> row{};
    for (int j = 0; j < BandItemCount; ++j) PutBand(&row[ItemSize * j], ThirdOctave[j], 600, 60, 0, 0);
    row[OutRow::On] = 1;
    row[OutRow::Polarity] = 0;
    WriteI16(&row[OutRow::Gain], 600);
    WriteI16(&row[OutRow::Delay], 0);
    row[OutRow::EqMode] = 0;
    row[OutRow::SpeakerPosition] = static_cast<std::uint8_t>(d.position);
    // High-pass word at +0 with bytes 2 and 1 at +2 and +3; low-pass word at +4 with the same two
    // bytes at +6 and +7.
    WriteI16(&row[OutRow::Crossover], d.hp);
    row[OutRow::Crossover + 2] = 2;
    row[OutRow::Crossover + 3] = 1;
    WriteI16(&row[OutRow::Crossover + 4], d.lp);
    row[OutRow::Crossover + 6] = 2;
    row[OutRow::Crossover + 7] = 1;
    // Level n marks byte MixLow + n - 1; entries of 0 are skipped and leave their byte 0.
    for (int level : d.mixAt100)
        if (level > 0) row[OutRow::MixLow + level - 1] = 100;
    WriteI16(&row[OutRow::LimiterThreshold], 420);
    WriteI16(&row[OutRow::LimiterAttack], 20);
    WriteI16(&row[OutRow::LimiterRelease], 20);
    constexpr std::uint8_t item36[ItemSize] = {0x20, 0x00, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00};
    for (int k = 0; k < ItemSize; ++k) row[OutRow::Name + k] = item36[k];
    return row;
}

constexpr std::array<std::array<std::uint8_t, OutputRowSize>, OutputRowCount> MakeOutputRows()
{
    std::array<std::array<std::uint8_t, OutputRowSize>, OutputRowCount> rows{};
    for (int c = 0; c < OutputRowCount; ++c) rows[c] = MakeOutputRow(PerChannel[c]);
    return rows;
}

// Its initialiser already equals what Reset produces: first -1, every channel 0.
ChannelStateRecordData channelState;

}  // namespace

// The constexpr copy makes the rows computed at compile time; the exported const array is a copy
// of it that the header can declare.
constexpr std::array<std::array<std::uint8_t, OutputRowSize>, OutputRowCount> DefaultOutputRowsData =
    MakeOutputRows();
const std::array<std::array<std::uint8_t, OutputRowSize>, OutputRowCount> DefaultOutputRows =
    DefaultOutputRowsData;


ChannelStateRecordData& ChannelStateRecord::Get() { return channelState; }

void ChannelStateRecord::Reset()
{
    channelState.first = -1;
    channelState.channels.fill(0);
}

// live must hold ImageSize bytes and presets PresetSlotCount images of ImageSize bytes; only the
// name field of each preset is written.
void WriteDefaultImageBytes(std::uint8_t* live, std::uint8_t* presets)
{
    std::memset(live, 0, ImageSize);
    // Effect area: items 0..7 each a flat 1000 Hz band item.
    for (int k = 0; k < 8; ++k) PutBand(live + EffectOffset + ItemSize * k, 1000, 600, 0, 0, 0);
    for (int k = 0; k < MicBandItemCount; ++k)
        PutBand(live + MicRowOffset + ItemSize * k, 1000, 600, 0, 0, 0);
    for (int r = 0; r < InputRowCount; ++r) {
        std::uint8_t* row = live + InputRowStart(r);
        for (int k = 0; k < BandItemCount; ++k) PutBand(row + ItemSize * k, 1000, 600, 0, 0, 0);
        // Input rows start with EqMode 1, while the output rows keep the 0 their builder writes.
        row[InRow::EqMode] = 1;
    }
    for (int s = 0; s < PresetSlotCount; ++s) {
        std::uint8_t* name = presets + ImageSize * s + PresetNameOffset;
        // Each name is PresetNameSize - 1 fill bytes and a final 0 byte.
        std::memset(name, 0x20, PresetNameSize - 1);
        name[PresetNameSize - 1] = 0;
    }
    for (int c = 0; c < OutputRowCount; ++c)
        std::memcpy(live + OutputRowStart(c), DefaultOutputRows[c].data(), OutputRowSize);
}

// Only the first nine channels get a nonzero position; the last three start at 0.
const std::array<std::uint8_t, OutputRowCount> StartupSpeakerAssignments = {22, 23, 6, 12, 14, 17,
                                                                           13, 16, 21, 0,  0,  0};

void BuildDefaultImage()
{
    WriteDefaultImageBytes(LiveParameterImage, PresetImages);

    std::memset(SystemRows.presetSelect, 0, sizeof SystemRows.presetSelect);
    std::memset(SystemRows.modeTable, 0, sizeof SystemRows.modeTable);
    std::memcpy(SystemRows.inputRow, DefaultInputRow.data(), SystemRowSize);
    std::memcpy(SystemRows.levelRow, DefaultLevelRow.data(), SystemRowSize);
    std::memcpy(SystemRows.optionRow, DefaultOptionRow.data(), SystemRowSize);

    ShownPanelPage = 1;
    SelectedOutputChannel = 0;
    // Read after the input row is copied, so it takes DefaultInputRow[0].
    CurrentInputSource = SystemRows.inputRow[0];
    AuxInputMode = 0;

    InitFrameHeader();
    for (int& v : PollStatusBlock) v = 0;

    InitSpeakerPositions();
    for (int c = 0; c < OutputRowCount; ++c) SpeakerAssignment(c) = StartupSpeakerAssignments[static_cast<std::size_t>(c)];
    // The snapshot is taken after the start-up assignments are written, so it holds them.
    DefaultSpeakerPositionState = SpeakerPositionState;
    for (int c = 0; c < SystemRowSize; ++c) SystemRows.speakerRow1[c] = SpeakerAssignment(c);
    // Row 1 holds channels 0 .. SystemRowSize - 1; row 2 holds channels 8..11 in its first four
    // bytes and 0 after.
    for (int c = 0; c < SystemRowSize; ++c) SystemRows.speakerRow2[c] = c < 4 ? SpeakerAssignment(8 + c) : 0;

    // Runs only after the assignments are in place; the link pairs are then all marked unused.
    SpeakerGroups.Rebuild(nullptr);
    ApplyAssignedSpeakerPositions();
    for (auto& pair : LinkPairTable) pair.Used = 0;

    LrLinkOn = 0;
    StereoModeOn = 0;
    // The image's flag byte is cleared to agree with LrLinkOn.
    LiveParameterImage[LrLinkFlagOffset] = 0;
    InitInputChoiceRecord();
    ChannelStateRecord::Reset();
    for (auto& f : ChannelCurveShown) f = 0;
    // The default output rows were written whole above; byte 1737 is 0 in them as well.
}

// Example: a channel at position 7 with high-pass 15, low-pass 10 and high-pass slope 8 is written
// back as 20, 20000 and 1; the low-pass test is independent of the high-pass one.
void ClampTweeterCrossovers()
{
    for (int c = 0; c < OutputRowCount; ++c) {
        const int position = SpeakerAssignment(c);
        // The same five positions that IsTweeterPosition tests.
        if (position != 1 && position != 7 && position != 13 && position != 16 && position != 19) continue;
        std::uint8_t* item = LiveParameterImage + OutputRowStart(c) + OutRow::Crossover;
        CrossoverRecord rec = CrossoverRecord::Read(item);
        if (rec.hpFreq < 20) rec.hpFreq = 20;
        if (rec.lpFreq < 20) rec.lpFreq = 20000;
        if (rec.hpSlope == 8) rec.hpSlope = 1;
        rec.Write(item);
    }
}
