/*
 * Tests the mix row helpers. RunMixRowUpdate drives a MixRowSteps object through a fixed order of
 * numbered steps for each way, clamps the level to 0..100 first and runs nothing for rows outside
 * 1..16. A refused spin stops only a slider change. Further helpers turn a way or edit text into a
 * level and map a channel and row to its image byte and item.
 */
#include "model/mix_row_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ktv_out_data.h"
#include "model/parameter_image.h"

namespace {

// Records the steps as digits of the product's row-update table (1..11, "3" for the spin).
class Recorder : public MixRowSteps {
public:
    bool spinAccepts = true;
    std::vector<int> order;
    std::vector<int> levels;
    bool refused = false;

    // Each step is logged as its number together with the level it received.
    void Run(MixStep step, int, int level) override
    {
        order.push_back(static_cast<int>(step));
        levels.push_back(level);
    }
    bool SetSpin(int, int level) override
    {
        order.push_back(static_cast<int>(MixStep::SetSpin));
        levels.push_back(level);
        // Returning false refuses the spin, which only the slider path acts on.
        return spinAccepts;
    }
    void OnSpinRefused(int) override { refused = true; }
};

struct WayCase {
    MixWay way;
    std::vector<int> steps;
};

// SpinStep has no step 3, so it never asks the spin. StepDown and StepUp run the same order, which
// has no steps 1, 8 or 9.
const WayCase WayCases[] = {
    {MixWay::EditCommit, {1, 3, 4, 5, 7, 8, 9, 10, 11}},
    {MixWay::SpinStep, {2, 4, 5, 6, 10, 7, 8, 9, 11}},
    {MixWay::SliderChange, {10, 2, 3, 5, 6, 7, 8, 9, 11}},
    {MixWay::StepDown, {2, 4, 5, 3, 6, 10, 7, 11}},
    {MixWay::StepUp, {2, 4, 5, 3, 6, 10, 7, 11}},
};

TEST(MixRowFlow, EachWayRunsItsStepsInOrder)
{
    for (const WayCase& c : WayCases) {
        Recorder r;
        EXPECT_TRUE(RunMixRowUpdate(c.way, 5, 42, r));
        EXPECT_EQ(r.order, c.steps) << static_cast<int>(c.way);
        for (int level : r.levels) EXPECT_EQ(level, 42);
    }
}

TEST(MixRowFlow, SpinRefusalEndsOnlyASliderChange)
{
    for (const WayCase& c : WayCases) {
        Recorder r;
        r.spinAccepts = false;
        const bool done = RunMixRowUpdate(c.way, 3, 60, r);
        if (c.way == MixWay::SliderChange) {
            EXPECT_FALSE(done);
            EXPECT_TRUE(r.refused);
            // Saved level and edit were set; nothing was stored or posted.
            EXPECT_EQ(r.order, (std::vector<int>{10, 2, 3}));
        } else {
            EXPECT_TRUE(done);
            EXPECT_FALSE(r.refused);
            EXPECT_EQ(r.order, c.steps);
        }
    }
}

TEST(MixRowFlow, RowsOutsideTheMixerRunNothingAndLevelsAreClamped)
{
    for (int row : {-1, 0, 17, 300}) {
        Recorder r;
        EXPECT_FALSE(RunMixRowUpdate(MixWay::EditCommit, row, 10, r));
        EXPECT_TRUE(r.order.empty()) << row;
    }
    Recorder high;
    RunMixRowUpdate(MixWay::SliderChange, 16, 250, high);
    // Levels are clamped before any step: 250 reaches every step as 100, and -5 as 0.
    for (int level : high.levels) EXPECT_EQ(level, 100);
    Recorder low;
    RunMixRowUpdate(MixWay::SliderChange, 1, -5, low);
    for (int level : low.levels) EXPECT_EQ(level, 0);
}

TEST(MixRowFlow, LevelOfEachWayStaysWithinRange)
{
    struct Case {
        MixWay way;
        int value;
        int level;
    } cases[] = {
        {MixWay::StepDown, 0, 0},   {MixWay::StepDown, 37, 36}, {MixWay::StepUp, 100, 100},
        {MixWay::StepUp, 99, 100},  {MixWay::SpinStep, 100, 100}, {MixWay::EditCommit, 250, 100},
        {MixWay::SliderChange, -3, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MixLevelFor(c.way, c.value), c.level);
}

TEST(MixRowFlow, EditTextAsLevel)
{
    struct Case {
        const char* text;
        int level;
    } cases[] = {
        {"42", 42},   {"250", 100}, {"abc", 0},     {"", 0},       {"  7", 7},
        {"+9", 9},    {"-12", 0},   {"007", 7},     {"55x9", 55},  {"100", 100},
        {"99999999999999999999", 100},
    };
    for (const Case& c : cases) EXPECT_EQ(MixLevelFromText(c.text), c.level) << c.text;
}

TEST(MixRowFlow, ImageByteOfEachChannelAndRow)
{
    // The image is static, so it starts zeroed; only the one good store may leave a non-zero byte.
    static std::uint8_t image[ImageSize];
    // The offset is the channel's row start plus 263 plus the row: row 1 is +264 and row 16 is
    // +279. Channel 11's row is the last in the image, at ImageSize - OutputRowSize.
    EXPECT_EQ(MixImageOffset(0, 1), OutputRowStart(0) + 264);
    EXPECT_EQ(MixImageOffset(4, 11), OutputRowStart(4) + 274);
    EXPECT_EQ(MixImageOffset(11, 16), ImageSize - OutputRowSize + 279);
    EXPECT_TRUE(StoreMixLevelInImage(image, 4, 11, 77));
    EXPECT_EQ(image[OutputRowStart(4) + 274], 77);
    // Out of range: nothing written anywhere.
    struct Bad {
        int channel;
        int row;
    } bad[] = {{-1, 1}, {12, 1}, {0, 0}, {0, 17}, {255, 255}};
    for (const Bad& b : bad) {
        EXPECT_EQ(MixImageOffset(b.channel, b.row), -1);
        EXPECT_FALSE(StoreMixLevelInImage(image, b.channel, b.row, 9));
    }
    int nonZero = 0;
    for (auto v : image) nonZero += v != 0;
    EXPECT_EQ(nonZero, 1);
}

TEST(MixRowFlow, ItemOfRowHalves)
{
    for (int row = 1; row <= 8; ++row) EXPECT_EQ(MixItemOfRow(row), 33);
    for (int row = 9; row <= 16; ++row) EXPECT_EQ(MixItemOfRow(row), 34);
    // Rows 0 and 17 belong to neither half, so both give item 0.
    EXPECT_EQ(MixItemOfRow(0), 0);
    EXPECT_EQ(MixItemOfRow(17), 0);
}

}  // namespace

namespace {

TEST(MixRowFlow, LevelsFromTheImageFillTheChannelsRecordOnly)
{
    std::vector<std::uint8_t> image(ImageSize, 0);
    for (int n = 1; n <= 16; ++n) image[std::size_t(MixImageOffset(6, n))] = std::uint8_t(n * 6);
    // Loading copies image bytes as they are, without clamping, so 200 stays 200.
    image[std::size_t(MixImageOffset(6, 16))] = 200;  // a device byte past 100 stays as it is
    CKTV_OutData out;
    LoadMixLevelsFromImage(out, image.data(), 6);
    for (int n = 1; n <= 15; ++n) EXPECT_EQ(out.GetMixLevel(n), n * 6) << n;
    EXPECT_EQ(out.GetMixLevel(16), 200);
    // A channel outside the twelve reads nothing.
    CKTV_OutData other;
    const int before = other.GetMixLevel(1);
    // Channels -1 and 12 leave the record's levels as they were.
    for (int bad : {-1, 12}) LoadMixLevelsFromImage(other, image.data(), bad);
    EXPECT_EQ(other.GetMixLevel(1), before);
}

}  // namespace
