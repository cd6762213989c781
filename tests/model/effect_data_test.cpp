/*
 * Checks how the effect record is written into the zeroed live image: its bytes, name, crossover
 * and bands. It also checks that loading those bytes back gives the same values with no band left
 * dirty, how parameters are shown as text, and where its curve points fall on a plot. Each fixture
 * test starts from a reset world and an all-zero image.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/model_world.h"

namespace {

class Effect : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetModelWorld();
        // After the reset the image is cleared, so any byte that is not zero can only come from
        // the store under test.
        std::memset(LiveParameterImage, 0, ImageSize);
    }
};

TEST_F(Effect, NewRecordStoredIntoAZeroImage)
{
    CEffect_Data effect;
    effect.StoreToImage();
    const std::uint8_t name[8] = {'E', 'f', 'f', 'e', 'c', 't', 0, 0};
    // The name field is eight bytes at offset 176, padded with zero bytes after the six letters.
    EXPECT_EQ(0, std::memcmp(LiveParameterImage + 176, name, 8));
    struct Byte {
        int offset;
        int value;
    };
    const Byte bytes[] = {{160, 20}, {161, 84}, {162, 50}, {163, 68}, {164, 0}, {165, 0}, {166, 0}, {167, 0},
                          {168, 18}, {169, 50}, {170, 0},  {171, 40}, {172, 50}, {173, 0}, {174, 0}, {175, 0}};
    for (const Byte& b : bytes) EXPECT_EQ(LiveParameterImage[b.offset], b.value) << b.offset;
    // The crossover record sits at bytes 152..159, just below the parameter bytes at 160..175.
    const std::uint8_t crossover[8] = {0x14, 0x00, 0x02, 0x02, 0x20, 0x4E, 0x02, 0x02};
    EXPECT_EQ(0, std::memcmp(LiveParameterImage + 152, crossover, 8));
    // Bands 100, 1000, 10000 Hz, flat (gain code 600), at bytes 32..55; nothing else written.
    EXPECT_EQ(ReadI16(LiveParameterImage + 32), 100);
    EXPECT_EQ(ReadI16(LiveParameterImage + 40), 1000);
    EXPECT_EQ(ReadI16(LiveParameterImage + 48), 10000);
    EXPECT_EQ(ReadI16(LiveParameterImage + 34), 600);
    for (int i = 56; i < 152; ++i) EXPECT_EQ(LiveParameterImage[i], 0) << i;
}

TEST_F(Effect, LoadingWhatItStoredGivesTheSameValuesClean)
{
    CEffect_Data source;
    source.SetParam(3, 77);
    source.SetName("Hall");
    source.GetBand(1)->SetGainSteps(250);
    source.StoreToImage();
    // The flag is set before the copy loads, and the loop at the end still expects every band of
    // the copy to be clean.
    SyncedFlag = 1;
    CEffect_Data copy;
    copy.LoadFromRecord(LiveParameterImage + EffectOffset);
    EXPECT_EQ(copy.GetName(), "Hall");
    // Parameters are numbered from 1 to 11, so the loop starts at 1 and not 0.
    for (int n = 1; n <= 11; ++n) EXPECT_EQ(copy.GetParam(n), source.GetParam(n)) << n;
    EXPECT_EQ(copy.GetBand(1)->GetGainSteps(), 250);
    EXPECT_EQ(copy.GetHighPass()->GetFreq(), 20);
    EXPECT_EQ(copy.GetLowPass()->GetXoverType(), 2);
    for (int i = 0; i < EffectFilterCount; ++i) EXPECT_FALSE(copy.GetBand(i)->IsDirty()) << i;
    // Asking for a band index at or past the band count gives a null pointer rather than a record.
    EXPECT_EQ(copy.GetBand(5), nullptr);
}

TEST(EffectTexts, Parameters)
{
    CEffect_Data effect;
    struct Case {
        int n, v;
        const char* text;
    };
    // Each case sets one parameter and reads its text back. One case checks that 100 on parameter
    // 1 shows "OFF", while 40 and 150 fall on either side of it.
    const Case cases[] = {{1, 40, "R_60%"}, {1, 100, "OFF"}, {1, 150, "L_50%"}, {2, 84, "168ms"},
                          {6, 18, "1.8s"},  {11, 7, "7ms"},   {5, 3, "3"},       {9, 40, "40%"}};
    for (const Case& c : cases) {
        effect.SetParam(c.n, c.v);
        EXPECT_EQ(effect.FormatParam(c.n), c.text) << c.n;
    }
    // Parameter 12 is past the last one and gives empty text.
    EXPECT_EQ(effect.FormatParam(12), "");
}

// The graph draws the effect's exact points: they must spread across the plot like any record's,
// not stand in a column at x = 0.
TEST_F(Effect, PlotAreaSpreadsTheCurveAcrossThePlot)
{
    CEffect_Data effect;
    effect.GetBand(1)->SetGainSteps(300);
    effect.SetPlotArea({0, 0, 600, 240});
    const auto& exact = effect.GetExactCurvePoints();
    const auto& pixels = effect.GetCurvePoints();
    // The exact points start at the left margin and end 600 pixels to its right, to within 3
    // pixels, rather than all sitting at x = 0.
    EXPECT_NEAR(exact.front().x, PlotLeftMargin, 3.0);
    EXPECT_NEAR(exact.back().x, PlotLeftMargin + 600, 3.0);
    for (std::size_t i = 1; i < exact.size(); ++i) {
        EXPECT_GT(exact[i].x, exact[i - 1].x) << i;
        // Exact x values must rise strictly, but rounded pixel x values may repeat, so only "not
        // decreasing" is checked.
        EXPECT_GE(pixels[i].x, pixels[i - 1].x) << i;
    }
    const auto lowest = std::min_element(exact.begin(), exact.end(), [](auto a, auto b) { return a.y < b.y; });
    // Pixel y grows downward and 120 is the middle of the 240-pixel plot, so a raised band must
    // reach at least 10 pixels above that middle.
    EXPECT_LT(lowest->y, PlotTopMargin + 120 - 10) << "the +10 dB band rises above the middle";
}

}  // namespace
