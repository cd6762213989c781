/*
 * Checks how the model reads and writes the flat parameter image. Fixed offsets of rows, items and
 * records are checked first, then whole load and store passes over LiveParameterImage through
 * CKTV_Data. A repeating byte pattern shows which bytes a load followed by a store may change, and
 * round trips check that a second pass changes nothing and that the default image comes back
 * intact. Every test shares the global image, so the fixture resets it first. The last test gives
 * every filter its own values to check that each curve is current after a load.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "support/model_world.h"

namespace {

class Image : public ::testing::Test {
protected:
    // Tests write into the shared global image, so each one starts from the same default world;
    // without this, one test's bytes would carry into the next.
    void SetUp() override { ResetModelWorld(); }
};

TEST_F(Image, ItemOffsets)
{
    struct Case {
        const char* what;
        int offset;
        int expected;
    };
    // Traced from the expectations: items sit 8 bytes apart (item 5 at +40, item 36 at +288), and
    // music rows are 288 bytes long from 296 (296 + 3 * 288 + 35 * 8 = 1440). The 296-byte output
    // rows start at 1448 = 296 + 4 * 288, so twelve of them end at 1448 + 12 * 296 = 5000.
    const Case cases[] = {
        {"music row 0 item 0", ItemStart(InputRowStart(0), 0), 296},
        {"music row 3 item 35", ItemStart(InputRowStart(3), ItemInputName), 1440},
        {"output row 0 item 36", ItemStart(OutputRowStart(0), ItemOutputName), 1736},
        {"output row 3 item 5", ItemStart(OutputRowStart(3), 5), 1448 + 3 * 296 + 40},
        {"output row 11 end", OutputRowStart(11) + OutputRowSize, 5000},
        {"mic crossover", MicRowOffset + MicRow::Crossover, 264},
        {"effect crossover", EffectOffset + EffectArea::Crossover, 152},
        {"effect name", EffectOffset + EffectArea::Name, 176},
        {"effect parameter 11", EffectOffset + EffectArea::ParamOffset[11], 175},
    };
    for (const Case& c : cases) EXPECT_EQ(c.offset, c.expected) << c.what;
}

TEST(CrossoverRecordBytes, ReadWriteLittleEndian)
{
    // Write must reproduce all eight bytes exactly, so every byte Read consumes must also be
    // written back.
    const std::uint8_t bytes[8] = {0x14, 0x00, 0x02, 0x01, 0x20, 0x4E, 0x00, 0x08};
    const CrossoverRecord r = CrossoverRecord::Read(bytes);
    EXPECT_EQ(r.hpFreq, 20);
    EXPECT_EQ(r.hpType, 2);
    EXPECT_EQ(r.hpSlope, 1);
    EXPECT_EQ(r.lpFreq, 20000);
    EXPECT_EQ(r.lpSlope, 8);
    std::uint8_t out[8] = {};
    r.Write(out);
    EXPECT_EQ(0, std::memcmp(out, bytes, 8));
    // 0xFFFF reading as -1 shows that ReadI16 treats the two bytes as a signed value.
    const std::uint8_t negative[2] = {0xFF, 0xFF};
    EXPECT_EQ(ReadI16(negative), -1);
}

// The bytes of an image that no model load or store may change.
std::set<int> NotInterpretedBytes()
{
    // Offsets are absolute image positions; the effect area is listed whole, but the test checks
    // it separately against its bytes after the load.
    std::set<int> keep;
    for (int i = 0; i < 32; ++i) keep.insert(i);  // preset name, reserved
    for (int i = 0; i < EffectAreaSize; ++i) keep.insert(EffectOffset + i);  // effect: checked apart
    for (int i : {89, 90, 91, 92, 93, 94, 95, 100, 101, 102, 103}) keep.insert(MicRowOffset + i);
    for (int i = 104; i < 112; ++i) keep.insert(MicRowOffset + i);  // the mic name is loaded only
    for (int r = 0; r < InputRowCount; ++r) {
        for (int i : {248, 265, 266, 267, 268, 269, 270, 271, 276, 277, 278, 279}) keep.insert(InputRowStart(r) + i);
    }
    for (int c = 0; c < OutputRowCount; ++c) {
        keep.insert(OutputRowStart(c) + 286);
        keep.insert(OutputRowStart(c) + 287);
        for (int i = 288; i < 296; ++i) keep.insert(OutputRowStart(c) + i);  // item 36, lock record
    }
    return keep;
}

std::vector<std::uint8_t> Pattern()
{
    std::vector<std::uint8_t> p(ImageSize);
    // Multiplying by 37 modulo 251 makes neighbouring bytes differ, so a byte overwritten with a
    // default or zero is unlikely to match the pattern by chance.
    for (int i = 0; i < ImageSize; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((i * 37) % 251);
    return p;
}

TEST_F(Image, PatternSurvivesLoadAndStoreOutsideTheModelsBytes)
{
    const std::vector<std::uint8_t> pattern = Pattern();
    std::memcpy(LiveParameterImage, pattern.data(), ImageSize);
    CKTV_Data model;
    // Selector -1 skips the effect, so the effect area as it stands after this load is the
    // baseline for measuring what the store alone writes there.
    model.LoadFromImage(LiveParameterImage, -1);
    const std::vector<std::uint8_t> effectBefore(LiveParameterImage + EffectOffset,
                                                 LiveParameterImage + EffectOffset + EffectAreaSize);
    model.StoreToImage();

    for (int i : NotInterpretedBytes()) {
        // Effect bytes are skipped here because the effect store may rewrite some of them; the
        // loop below checks the rest.
        if (i >= EffectOffset && i < EffectOffset + EffectAreaSize) continue;
        EXPECT_EQ(LiveParameterImage[i], pattern[static_cast<std::size_t>(i)]) << "byte " << i;
    }
    // The effect (not loaded for selector -1) writes only its own bytes.
    std::set<int> effectOwned;
    // Offsets relative to the effect area that the store may write: 0 to 23, 120 to 127,
    // parameters 1 to 11, and 144 to 151.
    for (int i = 0; i < 24; ++i) effectOwned.insert(i);
    for (int i = 120; i < 128; ++i) effectOwned.insert(i);
    for (int n = 1; n <= 11; ++n) effectOwned.insert(EffectArea::ParamOffset[n]);
    for (int i = 144; i < 152; ++i) effectOwned.insert(i);
    for (int i = 0; i < EffectAreaSize; ++i) {
        if (effectOwned.count(i)) continue;
        EXPECT_EQ(LiveParameterImage[EffectOffset + i], effectBefore[static_cast<std::size_t>(i)]) << "effect byte " << i;
    }

    // Fields the model carries verbatim come back unchanged.
    for (int c = 0; c < OutputRowCount; ++c) {
        const int row = OutputRowStart(c);
        // Output-row bytes the model holds without interpreting must come back exactly as the
        // arbitrary pattern left them.
        for (int i : {248, 249, 250, 251, 252, 253, 254, 255, 258, 259, 262, 263})
            EXPECT_EQ(LiveParameterImage[row + i], pattern[static_cast<std::size_t>(row + i)]) << "out " << c << " byte " << i;
        for (int i = 264; i < 286; ++i)
            EXPECT_EQ(LiveParameterImage[row + i], pattern[static_cast<std::size_t>(row + i)]) << "out " << c << " byte " << i;
    }
    for (int r = 0; r < InputRowCount; ++r) {
        const int row = InputRowStart(r);
        for (int i : {249, 250, 251, 252, 253, 254, 255, 258, 259, 262, 263, 264, 272, 273, 274, 275})
            EXPECT_EQ(LiveParameterImage[row + i], pattern[static_cast<std::size_t>(row + i)]) << "in " << r << " byte " << i;
    }
}

TEST_F(Image, SecondRoundTripIsStable)
{
    const std::vector<std::uint8_t> pattern = Pattern();
    std::memcpy(LiveParameterImage, pattern.data(), ImageSize);
    CKTV_Data model;
    // Selector 0 loads the effect too, so this pass covers the whole model. The first store may
    // normalise pattern bytes, but loading that result and storing it again must change nothing.
    model.LoadFromImage(LiveParameterImage, 0);
    model.StoreToImage();
    const std::vector<std::uint8_t> once(LiveParameterImage, LiveParameterImage + ImageSize);
    model.LoadFromImage(LiveParameterImage, 0);
    model.StoreToImage();
    for (int i = 0; i < ImageSize; ++i) EXPECT_EQ(LiveParameterImage[i], once[static_cast<std::size_t>(i)]) << "byte " << i;
}

TEST_F(Image, DefaultImageRoundTripsExactly)
{
    const std::vector<std::uint8_t> before(LiveParameterImage, LiveParameterImage + ImageSize);
    CKTV_Data model;
    model.LoadFromImage(LiveParameterImage, 0);
    model.StoreToImage();
    // Only the names the model writes itself may differ: the input names and the effect's.
    for (int i = 0; i < ImageSize; ++i) {
        // Each exempt name range runs from its start to the end of its area or row: the effect
        // name through EffectAreaSize, and each input name through InputRowSize.
        bool name = i >= EffectOffset + EffectArea::Name && i < EffectOffset + EffectAreaSize;
        for (int r = 0; r < InputRowCount; ++r)
            name = name || (i >= InputRowStart(r) + InRow::Name && i < InputRowStart(r) + InputRowSize);
        if (!name) {
            EXPECT_EQ(LiveParameterImage[i], before[static_cast<std::size_t>(i)]) << "byte " << i;
        }
    }
}

TEST_F(Image, ZeroImageLoadsWithEmptyNamesAndFiniteCurves)
{
    // An all-zero image must leave every name empty and must not give any curve point that is NaN
    // or infinite.
    std::memset(LiveParameterImage, 0, ImageSize);
    CKTV_Data model;
    model.LoadFromImage(LiveParameterImage, 0);
    // Each curve set gets the same 600 by 240 area as the whole-load test before its points are
    // read.
    model.LayoutOutputCurves({0, 0, 600, 240});
    model.LayoutInputCurves({0, 0, 600, 240});
    for (int c = 0; c < OutputRowCount; ++c) {
        EXPECT_EQ(model.GetOutput(c)->GetName(), "");
        for (const auto& p : model.GetOutput(c)->GetExactCurvePoints()) {
            EXPECT_TRUE(std::isfinite(p.x));
            EXPECT_TRUE(std::isfinite(p.y));
        }
    }
    for (int r = 0; r < InputRowCount; ++r)
        for (const auto& p : model.GetMusicInput(r)->GetExactCurvePoints()) EXPECT_TRUE(std::isfinite(p.y));
    EXPECT_EQ(model.GetMicInput(0)->GetName(), "");
    EXPECT_EQ(model.GetEffect().GetName(), "");
}

TEST_F(Image, OutputChannelZeroTakesItsNameFromTheLockRecord)
{
    // The eight bytes at LockMarkerOffset become output 0's name on load, and the store must write
    // them back unchanged.
    const std::uint8_t lock[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    std::memcpy(LiveParameterImage + LockMarkerOffset, lock, 8);
    CKTV_Data model;
    model.LoadFromImage(LiveParameterImage, -1);
    EXPECT_EQ(model.GetOutput(0)->GetName(), "ABCDEFGH");
    model.StoreToImage();
    EXPECT_EQ(0, std::memcmp(LiveParameterImage + LockMarkerOffset, lock, 8));
}

}  // namespace

namespace {

// After a whole load every filter's curve is the one its final values give: recomputing changes
// nothing (a load computes each curve once, at its end).
// Every band and crossover item of the image given a real shape: kinds, gains, widths, slopes and
// crossover types cycle through their ranges.
void ShapeEveryFilter(std::uint8_t* image)
{
    // One counter runs through every band and crossover in order, so neighbouring filters get
    // different values. For example, the first band (n = 0) gets frequency 25, gain 420 and width
    // 0, and the next (n = 1) gets frequency 422, gain 473 and width 7.
    int n = 0;
    auto bands = [&n](std::uint8_t* at, int count) {
        for (int j = 0; j < count; ++j, ++n) {
            const auto freq = static_cast<std::int16_t>(25 + (n * 397) % 18000);
            const auto gain = static_cast<std::int16_t>(420 + (n * 53) % 360);
            BandRecord{freq, gain, static_cast<std::int16_t>((n * 7) % 296), static_cast<std::uint8_t>(n % 2),
                       static_cast<std::uint8_t>(n % 3)}
                .Write(at + ItemSize * j);
        }
    };
    // The counter is incremented first, so a crossover never reuses the n of the band written just
    // before it.
    auto crossover = [&n](std::uint8_t* at) {
        ++n;
        CrossoverRecord{static_cast<std::int16_t>(30 + n % 200), static_cast<std::uint8_t>(n % 3),
                        static_cast<std::uint8_t>(n % 8), static_cast<std::int16_t>(2000 + 37 * n),
                        static_cast<std::uint8_t>((n + 1) % 3), static_cast<std::uint8_t>((n + 3) % 8)}
            .Write(at);
    };
    bands(image + EffectOffset + EffectArea::Bands, EffectArea::BandCount);
    crossover(image + EffectOffset + EffectArea::Crossover);
    bands(image + MicRowOffset, MicBandItemCount);
    crossover(image + MicRowOffset + MicRow::Crossover);
    for (int r = 0; r < InputRowCount; ++r) {
        bands(image + InputRowStart(r), BandItemCount);
        crossover(image + InputRowStart(r) + InRow::Crossover);
    }
    for (int c = 0; c < OutputRowCount; ++c) {
        bands(image + OutputRowStart(c), BandItemCount);
        crossover(image + OutputRowStart(c) + OutRow::Crossover);
    }
}

TEST_F(Image, WholeLoadLeavesEveryCurveCurrent)
{
    ShapeEveryFilter(LiveParameterImage);
    CKTV_Data model;
    // Layouts are set before the load so that the load computes the curves itself; the
    // recalculation below then shows whether the load used each filter's final values.
    model.LayoutOutputCurves({0, 0, 600, 240});
    model.LayoutInputCurves({0, 0, 600, 240});
    model.GetMicInput(0)->LayoutCurve({0, 0, 600, 240});
    model.GetEffect().SetPlotArea({0, 0, 600, 240});
    model.LoadFromImage(LiveParameterImage, 0);
    // Every filter set the load fills: the effect, mic 0, each music input and each output.
    std::vector<CKTVEQ*> sets{&model.GetEffect().GetEq(), &model.GetMicInput(0)->GetEq()};
    for (int r = 0; r < InputRowCount; ++r) sets.push_back(&model.GetMusicInput(r)->GetEq());
    for (int c = 0; c < OutputRowCount; ++c) sets.push_back(&model.GetOutput(c)->GetEq());
    int shaped = 0;
    for (CKTVEQ* set : sets) {
        for (int i = 0; i < set->GetCount(); ++i) {
            CFilter& f = *set->GetAt(i);
            const auto curve = f.GetCurve();
            const auto points = f.GetPoints();
            // If the load had computed a curve before all of a filter's values were in, this
            // recalculation would change it.
            f.RecalcResponse();
            EXPECT_EQ(f.GetCurve(), curve) << "filter " << i;
            for (std::size_t p = 0; p < points.size(); ++p) EXPECT_EQ(f.GetPoints()[p].y, points[p].y);
            // Counts filters whose curve differs from a value-initialised one, so that the closing
            // check can require most filters to be shaped.
            if (curve != decltype(curve){}) ++shaped;
        }
    }
    EXPECT_GT(shaped, 400) << "most filters have a shape, so the comparison means something";
}

}  // namespace
