/*
 * Checks the fixed style tables: each entry of FontCreationOrder is Arial with the listed height
 * and weight, the tenth is FontArial16Heavy, and the background and music-curve colours hold their
 * exact values.
 */
#include "platform/gui/ui_style.h"

#include <gtest/gtest.h>

namespace {

TEST(UiStyleTest, FontsInCreationOrder) {
    const int expected[10][2] = {{14, 400}, {16, 400}, {108, 400}, {14, 400}, {12, 400},
                                 {15, 400}, {16, 700}, {24, 400}, {16, 400}, {16, 1200}};
    for (std::size_t i = 0; i < FontCreationOrder.size(); ++i) {
        EXPECT_STREQ(FontCreationOrder[i]->Face, "Arial");
        EXPECT_EQ(FontCreationOrder[i]->Height, expected[i][0]) << i;
        EXPECT_EQ(FontCreationOrder[i]->Weight, expected[i][1]) << i;
    }
    EXPECT_EQ(FontCreationOrder[9], &FontArial16Heavy);
}

TEST(UiStyleTest, BackgroundAndMusicCurveColours) {
    EXPECT_EQ(BackgroundBrushColour, 0x00EEE4E3u);  // red in the low byte
    EXPECT_EQ(MusicCurveColor, 0xFFEA7800u);
}

}  // namespace
