#include "model/input_source_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Flags(const InputChoiceRow& row)
{
    std::string s;
    for (int v : row) s += static_cast<char>('0' + v);
    return s;
}

struct Case {
    int layout;
    int source;
    const char* choices;  // second-source choices 0..6, from the product's availability tables
};

const Case Cases[] = {
    {0, 0, "0111111"}, {0, 1, "1011001"}, {0, 2, "1100111"}, {0, 3, "1100111"},
    {0, 4, "1011011"}, {0, 5, "1011101"}, {1, 0, "0111101"}, {1, 1, "1010001"},
    {1, 2, "1100101"}, {1, 3, "1000101"}, {1, 4, "1011001"}, {2, 0, "0111001"},
    {2, 1, "1010001"}, {2, 2, "1100001"}, {2, 3, "1000001"},
    // Outside the tables: only "off" is offered.
    {0, 6, "0000001"}, {1, 5, "0000001"}, {2, 4, "0000001"}, {3, 0, "0000001"},
    {-1, 0, "0000001"}, {0, 254, "0000001"}, {2, -1, "0000001"},
};

TEST(InputSourceRules, SecondSourceChoicesByLayoutAndSource)
{
    for (const Case& c : Cases) {
        EXPECT_EQ(Flags(SecondSourceChoices(c.layout, c.source)), c.choices)
            << "layout " << c.layout << " source " << c.source;
        // A source is never its own second source.
        if (InputSourceOffered(c.layout, c.source)) {
            EXPECT_EQ(SecondSourceChoices(c.layout, c.source)[static_cast<std::size_t>(c.source)], 0);
        }
    }
}

TEST(InputSourceRules, SourceButtonsOfEachLayout)
{
    const int offered[] = {6, 5, 4};
    for (int layout = 0; layout < 3; ++layout) {
        EXPECT_EQ(InputSourcesOfLayout(layout), offered[layout]);
        for (int source = -1; source <= 7; ++source)
            EXPECT_EQ(InputSourceOffered(layout, source), source >= 0 && source < offered[layout])
                << layout << "/" << source;
    }
    for (int layout : {-1, 3, 255}) EXPECT_FALSE(InputSourceOffered(layout, 0));
}

TEST(InputSourceRules, OnlyTheFirstFourSourcesHaveAMusicRecord)
{
    const int want[] = {-1, 0, 1, 2, 3, -1, -1, -1, -1};
    for (int source = -1; source <= 7; ++source)
        EXPECT_EQ(MusicRecordOfSource(source), want[source + 1]) << source;
    EXPECT_EQ(MusicRecordOfSource(254), -1);
}

TEST(InputSourceRules, SecondSourceValueOutsideChoicesIsOff)
{
    for (int v = 0; v <= 6; ++v) EXPECT_EQ(SecondSourceFromValue(v), v);
    for (int v : {-1, 7, 100, 254, 255}) EXPECT_EQ(SecondSourceFromValue(v), 6) << v;
}

TEST(InputSourceRules, LayoutChangeBringsTheSourceIntoRange)
{
    struct Move {
        int layout, source, kept;
    };
    const Move moves[] = {
        {0, 5, 5}, {0, 6, 6}, {0, 4, 4},                          // layout 0 keeps every source
        {1, 5, 3}, {1, 6, 3}, {1, 4, 4}, {1, 3, 3}, {1, 0, 0},    // no AUX3: AUX1, not AUX2
        {2, 4, 3}, {2, 5, 3}, {2, 6, 3}, {2, 2, 2}, {2, 1, 1},    // one six-socket AUX
    };
    for (const Move& m : moves)
        EXPECT_EQ(SourceForLayout(m.layout, m.source), m.kept) << m.layout << "/" << m.source;
}

TEST(InputSourceRules, SourceCheckKeepsAnAvailableSecondSourceAndTurnsTheOthersOff)
{
    struct Check {
        int layout, source, second, kept;
        const char* flags;  // the availability flags afterwards
    };
    const Check checks[] = {
        {0, 1, 0, 0, "1011001"},   // S/PDIF beside the high-level input
        {0, 1, 4, 6, "1011001"},   // AUX2 is not offered with the high-level input
        {0, 3, 3, 6, "1100111"},   // never the current source itself
        {1, 0, 5, 6, "0111101"},
        {2, 3, 0, 0, "1000001"},
        {0, 2, 254, 6, "1100111"}, // a byte outside the choices is off
        {0, 2, -1, 6, "1100111"},
    };
    for (const Check& c : checks) {
        InitInputChoiceRecord();
        EXPECT_EQ(CheckSecondSource(c.layout, c.source, c.second), c.kept) << c.layout << "/" << c.source << "/" << c.second;
        EXPECT_EQ(Flags(InputChoiceRecord.Available), c.flags);
        EXPECT_EQ(InputChoiceRecord.CurrentChoice, c.kept);
    }
    // A source the layout does not offer leaves the flags of the last check.
    ASSERT_EQ(CheckSecondSource(1, 4, 6), 6);
    EXPECT_EQ(CheckSecondSource(1, 5, 2), 2);
    EXPECT_EQ(Flags(InputChoiceRecord.Available), "1011001");
    EXPECT_EQ(CheckSecondSource(1, 6, 1), 6);
    InitInputChoiceRecord();
}

}  // namespace
