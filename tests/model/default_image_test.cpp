/*
 * Checks the default live parameter image and the preset images against golden chunk data, then
 * spot-checks single fields, globals and the functions that read or change the image. Unpack
 * expands the sparse chunks into a zero-filled buffer of the image's size, FirstImageDifference
 * compares it with the image, and Sha256Hex checks the expanded buffer against the golden hashes.
 * The remaining tests read LiveParameterImage at absolute offsets or through OutputRowStart and
 * InputRowStart. Each test first calls ResetModelWorld; the last test writes into the shared image
 * and SpeakerAssignment directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "protocol/device_frame.h"
#include "support/image_fields.h"
#include "support/model_world.h"

namespace {

// Up to 16 bytes of an image at an offset (the last chunk of an image may be shorter); chunks of
// zeros are left out.
struct GoldenChunk {
    // Byte offset into the image; Unpack skips any chunk whose offset is at or past the buffer
    // size.
    int at;
    std::uint8_t bytes[16];
};

#include "golden/default_image.inc"

template <std::size_t N>
std::vector<std::uint8_t> Unpack(const GoldenChunk (&chunks)[N], std::size_t size)
{
    // The buffer starts as all zeros, so chunks that hold only zeros can be left out of the golden
    // data.
    std::vector<std::uint8_t> image(size, 0);
    for (const GoldenChunk& c : chunks) {
        const std::size_t at = static_cast<std::size_t>(c.at);
        // Copies at most the bytes left in the buffer: with a size of 100 and at 96, only 4 of the
        // 16 bytes are copied.
        if (at < size) std::memcpy(image.data() + at, c.bytes, std::min(sizeof c.bytes, size - at));
    }
    return image;
}

class DefaultImage : public ::testing::Test {
protected:
    void SetUp() override { ResetModelWorld(); }
};

// The images as tests/golden/default_image.py builds them from the default-value tables; a
// difference is named by its field.
TEST_F(DefaultImage, LiveAndPresetImagesMatchTheTables)
{
    const auto live = Unpack(GoldenLiveChunks, ImageSize);
    // The preset buffer takes its size from PresetImages itself, so its chunks are unpacked
    // against that array's full extent.
    const auto presets = Unpack(GoldenPresetChunks, sizeof PresetImages);
    // An empty string from FirstImageDifference means no field differs.
    EXPECT_EQ(FirstImageDifference(live.data(), LiveParameterImage, ImageSize), "");
    EXPECT_EQ(FirstImageDifference(presets.data(), PresetImages, sizeof PresetImages), "");
    // The hashes the generator printed beside the data: the chunks above are what it generated.
    EXPECT_EQ(Sha256Hex(live.data(), live.size()), GoldenLiveSha256);
    EXPECT_EQ(Sha256Hex(presets.data(), presets.size()), GoldenPresetsSha256);
}

TEST_F(DefaultImage, LockRecordOfRowZero)
{
    // These offsets are absolute within the live image, not relative to OutputRowStart.
    EXPECT_EQ(LiveParameterImage[1736], 0x20);
    EXPECT_EQ(LiveParameterImage[1737], 0);
    for (int i = 1738; i <= 1742; ++i) EXPECT_EQ(LiveParameterImage[i], 0x20) << i;
    EXPECT_EQ(LiveParameterImage[1743], 0);
}

TEST_F(DefaultImage, BandItems)
{
    // Expected first field of each output band item: the 31 standard third-octave centre
    // frequencies in Hz.
    static const int third[31] = {20,   25,   32,   40,   50,   63,    80,    100,   125,   160,  200,
                                  250,  315,  400,  500,  630,  800,   1000,  1250,  1600,  2000, 2500,
                                  3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    for (int c = 0; c < OutputRowCount; ++c)
        for (int j = 0; j < 31; ++j) {
            // Each band item is 8 bytes, so band j of channel c starts at OutputRowStart(c) + 8*j;
            // three 16-bit fields are read at offsets 0, 2 and 4, and bytes 6 and 7 are not
            // checked.
            const std::uint8_t* b = LiveParameterImage + OutputRowStart(c) + 8 * j;
            EXPECT_EQ(ReadI16(b), third[j]);
            EXPECT_EQ(ReadI16(b + 2), 600);
            EXPECT_EQ(ReadI16(b + 4), 60);
        }
    for (int r = 0; r < InputRowCount; ++r)
        for (int j = 0; j < 31; ++j) {
            // Input rows use the same 8-byte stride, but only the fields at offsets 0 and 4 are
            // checked.
            const std::uint8_t* b = LiveParameterImage + InputRowStart(r) + 8 * j;
            EXPECT_EQ(ReadI16(b), 1000);
            EXPECT_EQ(ReadI16(b + 4), 0);
        }
}

TEST_F(DefaultImage, SystemRowsAndGlobals)
{
    const std::uint8_t input[8] = {1, 0, 60, 60, 60, 60, 60, 60};
    const std::uint8_t level[8] = {60, 0, 0, 55, 0, 0, 1, 0};
    const std::uint8_t speaker1[8] = {22, 23, 6, 12, 14, 17, 13, 16};
    const std::uint8_t speaker2[8] = {21, 0, 0, 0, 0, 0, 0, 0};
    const std::uint8_t option[8] = {0, 1, 0, 0, 6, 0, 0, 2};
    // memcmp returns 0 only when all 8 bytes match.
    EXPECT_EQ(0, std::memcmp(SystemRows.inputRow, input, 8));
    EXPECT_EQ(0, std::memcmp(SystemRows.levelRow, level, 8));
    EXPECT_EQ(0, std::memcmp(SystemRows.speakerRow1, speaker1, 8));
    EXPECT_EQ(0, std::memcmp(SystemRows.speakerRow2, speaker2, 8));
    EXPECT_EQ(0, std::memcmp(SystemRows.optionRow, option, 8));
    EXPECT_EQ(SystemRows.currentPreset, 0);
    EXPECT_EQ(CurrentInputSource.load(), 1);
    EXPECT_EQ(AuxInputMode.load(), 0);
    EXPECT_EQ(ShownPanelPage.load(), 1);
    EXPECT_EQ(SelectedOutputChannel.load(), 0);
    EXPECT_EQ(InputChoiceRecord.CurrentChoice, 6);
    EXPECT_EQ(FrameHeader[0], 0x78);
    EXPECT_EQ(FrameHeader[3], 0xEE);
    EXPECT_EQ(ChannelStateRecord::Get().first, -1);
    EXPECT_EQ(DefaultSpeakerPositionState[26], 22);
}

TEST_F(DefaultImage, StartupReadListAndTwoAssignmentSets)
{
    EXPECT_EQ(StartupReadList, (std::array<int, 7>{0, 52, 2, 5, 6, 7, 4}));
    // The two tables hold different numbers for the same channel: for channel 0, SpeakerAssignment
    // is 22 while the byte at SpeakerPosition in its row is 7.
    const int device[12] = {22, 23, 6, 12, 14, 17, 13, 16, 21, 0, 0, 0};
    const int rows[12] = {7, 11, 7, 11, 21, 18, 21, 24, 1, 5, 1, 5};
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(SpeakerAssignment(c), device[c]) << c;
        EXPECT_EQ(LiveParameterImage[OutputRowStart(c) + OutRow::SpeakerPosition], rows[c]) << c;
    }
}

TEST_F(DefaultImage, ModelLoadedFromItShowsEmptyOutputNames)
{
    CKTV_Data model;
    // Builds a fresh model straight from the default image rather than from StartQuietModel.
    model.LoadFromImage(LiveParameterImage, 0);
    for (int c = 0; c < 12; ++c) EXPECT_EQ(model.GetOutput(c)->GetName(), "") << c;
    EXPECT_EQ(model.GetOutput(0)->GetMixLevel(1), 100);
    EXPECT_EQ(model.GetOutput(0)->GetMixLevel(2), 0);
}

TEST_F(DefaultImage, ClampTweeterCrossovers)
{
    // Channel 10 (index 9) has no position at start-up; make it a front-right tweeter.
    SpeakerAssignment(9) = 7;
    // Channels 9 and 10 receive identical crossover records, but only channel 9 is given a
    // position; channel 10's assignment stays 0 from the start-up table. A difference in the
    // results can therefore come only from the assignment.
    std::uint8_t* item = LiveParameterImage + OutputRowStart(9) + OutRow::Crossover;
    CrossoverRecord{10, 2, 8, 5, 2, 1}.Write(item);
    std::uint8_t* other = LiveParameterImage + OutputRowStart(10) + OutRow::Crossover;
    CrossoverRecord{10, 2, 8, 5, 2, 1}.Write(other);
    ClampTweeterCrossovers();
    const CrossoverRecord a = CrossoverRecord::Read(item);
    // A high-pass of 10 Hz is raised to 20 Hz, the same tweeter floor as in
    // LimitHighPassFrequency.
    EXPECT_EQ(a.hpFreq, 20);
    EXPECT_EQ(a.lpFreq, 20000);
    EXPECT_EQ(a.hpSlope, 1);
    EXPECT_EQ(CrossoverRecord::Read(other).hpFreq, 10);  // no position: untouched
}

}  // namespace
