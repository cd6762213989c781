/*
 * Tests the input option setters. Each writes bytes of SystemRows.levelRow or optionRow and
 * returns which row must be sent, or None when the stored byte did not change. The file also
 * covers range limits, the attenuation text and the second-source menu. ResetSystemRows runs
 * before each test.
 */
#include "model/input_options.h"

#include <gtest/gtest.h>

#include "model/system_rows.h"

namespace {

class InputOptions : public ::testing::Test {
protected:
    void SetUp() override { ResetSystemRows(); }
};

TEST_F(InputOptions, NoiseGateSwitchWritesTheLevelRow)
{
    // On writes 45 into levelRow[3], and off writes 0.
    EXPECT_EQ(SetNoiseGate(true), InputOptionSend::LevelRow);
    EXPECT_EQ(SystemRows.levelRow[3], 45);
    EXPECT_TRUE(NoiseGateOn());
    EXPECT_EQ(SetNoiseGate(false), InputOptionSend::LevelRow);
    EXPECT_EQ(SystemRows.levelRow[3], 0);
    EXPECT_FALSE(NoiseGateOn());
    // Any non-zero byte from the device reads as on.
    SystemRows.levelRow[3] = 1;
    EXPECT_TRUE(NoiseGateOn());
}

TEST_F(InputOptions, OptionRowEditsQueueItemEightOnlyWhenTheyChange)
{
    struct Case {
        const char* name;
        InputOptionSend (*set)(int);
        int at;
        int value;
        int stored;
    } cases[] = {
        {"attenuation", SetAttenuation, 6, 30, 30},
        {"attenuation above range", SetAttenuation, 6, 250, 100},
        {"attenuation below range", SetAttenuation, 6, -4, 0},
        {"level", SetOptionLevel, 5, 121, 120},
        {"time", SetOptionTime, 7, 1, 2},
        {"time", SetOptionTime, 7, 30, 30},
    };
    for (const Case& c : cases) {
        ResetSystemRows();
        // The slot is seeded with a value that differs from the expected result, so the first call
        // always counts as a change. The cases show the limits: attenuation stays within 0 to 100,
        // level is capped at 120, and time is raised to at least 2.
        SystemRows.optionRow[c.at] = static_cast<std::uint8_t>(c.stored == 0 ? 1 : 0);
        EXPECT_EQ(c.set(c.value), InputOptionSend::OptionRow) << c.name;
        EXPECT_EQ(SystemRows.optionRow[c.at], c.stored) << c.name;
        // The value the row already holds changes and sends nothing.
        EXPECT_EQ(c.set(c.value), InputOptionSend::None) << c.name;
    }
}

TEST_F(InputOptions, ThresholdWritesBothLevelRowBytes)
{
    // A request of 90 is stored as 80 in both bytes 3 and 7. Asking for 80 afterwards finds both
    // bytes already equal, so nothing is sent.
    EXPECT_EQ(SetNoiseGateThreshold(90), InputOptionSend::LevelRow);
    EXPECT_EQ(SystemRows.levelRow[3], 80);
    EXPECT_EQ(SystemRows.levelRow[7], 80);
    EXPECT_EQ(SetNoiseGateThreshold(80), InputOptionSend::None);
}

TEST_F(InputOptions, AttenuationShownAsPercentLeft)
{
    // The text is 100 minus the value, and any value above 100 shows as 0%.
    const std::pair<int, const char*> cases[] = {{0, "100%"}, {30, "70%"}, {100, "0%"}, {180, "0%"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(AttenuationText(v), text);
    SystemRows.optionRow[6] = 200;  // from the device: never shown past the range
    EXPECT_EQ(Attenuation(), 100);
}

TEST_F(InputOptions, SecondSourceListByCurrentSource)
{
    // Each of sources 0 to 3 lists the three other sources from 0 to 3 in its own order, followed
    // by 6. Any other source, including -1 and 6, gets four 6s.
    const std::array<int, 4> want[] = {{2, 3, 1, 6}, {0, 2, 3, 6}, {0, 3, 1, 6}, {0, 2, 1, 6}};
    for (int s = 0; s < 4; ++s) EXPECT_EQ(SecondSourceEntries(s), want[s]) << s;
    for (int s : {-1, 4, 6, 254}) EXPECT_EQ(SecondSourceEntries(s), (std::array<int, 4>{6, 6, 6, 6})) << s;

    struct Case {
        int source, second, entry;
    } cases[] = {{0, 2, 0}, {0, 1, 2}, {1, 3, 2}, {3, 3, 3}, {2, 2, 3}, {1, 4, 3}, {1, 6, 3}, {0, 255, 3}, {9, 0, 3}};
    for (const Case& c : cases) EXPECT_EQ(SecondSourceEntry(c.source, c.second), c.entry) << c.source << "/" << c.second;
}

}  // namespace
