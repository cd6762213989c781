// Band sets: the default layouts of each record type, band item packing and unpacking to the byte,
// the combined curve, copying and archiving.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "core/reset_all.h"
#include "model/ktv_eq.h"
#include "model/model_archive.h"
#include "model/shared_state.h"

namespace {

using Bytes = std::array<std::uint8_t, 8>;

class BandSetTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
};

// Packs band i of the set into its 8-byte band item. The item holds frequency, gain code and
// bandwidth index as little-endian 16-bit fields, then a slope byte and a kind byte, the layout
// that BandRecordReadWriteSignedFields pins down.
Bytes Pack(CKTVEQ& set, int i)
{
    Bytes b{};
    set.PackBand(i).Write(b.data());
    return b;
}

TEST_F(BandSetTest, PackBandBytes)
{
    CKTVEQ set;
    set.CreateOutputSet(30, 32, 12, 20, 20000);
    CFilter& band = *set.GetAt(17);
    band.SetFreq(1000, false);
    band.SetGainSteps(235);
    band.SetBandwidthIndex(95);
    // Gain steps 235 pack as gain code 635 (0x027B), 400 above the steps. The bytes 0xE8,0x03 are
    // 1000 Hz, and 0x5F is bandwidth index 95.
    EXPECT_EQ(Pack(set, 17), (Bytes{0xE8, 0x03, 0x7B, 0x02, 0x5F, 0x00, 0x02, 0x00}));

    CFilter& bypassed = *set.GetAt(20);
    bypassed.SetFreq(2000, false);
    bypassed.SetGainSteps(235);
    bypassed.SetBypass(1);
    // A bypassed band packs gain code 600 (0x0258), the code of 200 steps, in place of its own 235
    // steps. Bandwidth 60 is the index this band still has from the create call.
    EXPECT_EQ(Pack(set, 20), (Bytes{0xD0, 0x07, 0x58, 0x02, 0x3C, 0x00, 0x02, 0x00}));
    bypassed.SetBypass(0);
    bypassed.SetGroupBypass(1);
    // Group bypass on its own gives the same bytes as the band's own bypass.
    EXPECT_EQ(Pack(set, 20), (Bytes{0xD0, 0x07, 0x58, 0x02, 0x3C, 0x00, 0x02, 0x00}));
}

TEST_F(BandSetTest, PackCarriesTheSentFrequency)
{
    CKTVEQ set;
    set.CreateOutputSet(30, 32, 12, 20, 20000);
    CFilter& band = *set.GetAt(0);
    band.SetFreq(100, false);
    SyncedFlag = 1;
    // With SyncedFlag set, a SetFreq without false does not jump. After one ClaimSend the packed
    // frequency is the sent one, 200 here, not the 1000 target.
    band.SetFreq(1000);
    ASSERT_TRUE(band.ClaimSend());
    const Bytes b = Pack(set, 0);
    EXPECT_EQ(b[0] | (b[1] << 8), 200);
}

// One UnpackBand expectation: the raw band item and the filter state it must leave behind.
struct UnpackCase {
    const char* name;
    Bytes bytes;
    int freq, kind, slope, gainSteps, bandwidthIndex, bypassed;
};

TEST_F(BandSetTest, UnpackBand)
{
    const UnpackCase cases[] = {
        {"flat peaking band", {0xE8, 0x03, 0x58, 0x02, 0x5F, 0x00, 0x02, 0x00}, 1000, 0, 2, 200, 95, 1},
        {"boosted peaking band", {0xE8, 0x03, 0x7B, 0x02, 0x5F, 0x00, 0x02, 0x00}, 1000, 0, 2, 235, 95, 0},
        {"12 dB low shelf above 2 kHz", {0x88, 0x13, 0x4E, 0x02, 0x3C, 0x00, 0x01, 0x01}, 5000, 1, 1, 190, 60, 0},
        {"index past the table", {0xE8, 0x03, 0x58, 0x02, 0xFF, 0x7F, 0x02, 0x00}, 1000, 0, 2, 200, 295, 1},
        {"negative index", {0xE8, 0x03, 0x58, 0x02, 0x00, 0x80, 0x02, 0x00}, 1000, 0, 2, 200, 0, 1},
        {"index 296", {0xE8, 0x03, 0x58, 0x02, 0x28, 0x01, 0x02, 0x00}, 1000, 0, 2, 200, 295, 1},
        {"gain code below -20 dB", {0xE8, 0x03, 0x00, 0x00, 0x5F, 0x00, 0x02, 0x00}, 1000, 0, 2, 0, 95, 0},
        {"gain code above +20 dB", {0xE8, 0x03, 0x00, 0x7F, 0x5F, 0x00, 0x02, 0x00}, 1000, 0, 2, 400, 95, 0},
        {"odd slope and kind kept", {0x64, 0x00, 0x7B, 0x02, 0x5F, 0x00, 0x09, 0x07}, 100, 7, 9, 235, 95, 0},
    };
    // Every case runs once without SyncedFlag and once with it. An unpack must leave the same
    // state and no dirty mark either way.
    for (int synced : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            CKTVEQ set;
            set.CreateMusicSet(30, 32, 20000);
            SyncedFlag = synced;
            // A bandwidth index past the table is held to 295 and a negative one to 0. Gain codes
            // are held to steps 0..400: code 0 gives 0 and 0x7F00 gives 400. A band left at 200
            // steps comes back bypassed.
            set.UnpackBand(BandRecord::Read(c.bytes.data()), 5);
            const CFilter& f = *set.GetAt(5);
            EXPECT_EQ(f.GetFreq(), c.freq);
            EXPECT_EQ(f.GetSentFreq(), c.freq);
            EXPECT_EQ(f.GetKind(), c.kind);
            EXPECT_EQ(f.GetSlope(), c.slope);
            EXPECT_EQ(f.GetGainSteps(), c.gainSteps);
            EXPECT_EQ(f.GetBandwidthIndex(), c.bandwidthIndex);
            EXPECT_EQ(f.IsBypassed(), c.bypassed);
            EXPECT_EQ(f.IsDirty(), 0);
            // SyncedFlag goes back to 0 so that each case's set is created unsynced, as the first
            // one is.
            SyncedFlag = 0;
        }
    }
}

TEST_F(BandSetTest, UnpackThenPackIsByteExact)
{
    const Bytes items[] = {
        {0xE8, 0x03, 0x7B, 0x02, 0x5F, 0x00, 0x02, 0x00},
        {0x14, 0x00, 0x90, 0x01, 0x00, 0x00, 0x00, 0x01},
        {0x20, 0x4E, 0x20, 0x03, 0x27, 0x01, 0x01, 0x02},
        {0xE8, 0x03, 0x58, 0x02, 0x5F, 0x00, 0x02, 0x00},
    };
    CKTVEQ set;
    set.CreateOutputSet(30, 32, 12, 20, 20000);
    for (const auto& item : items) {
        set.UnpackBand(BandRecord::Read(item.data()), 3);
        // Items already inside every range, unpacked again and again into band 3, must pack back
        // unchanged.
        EXPECT_EQ(Pack(set, 3), item);
    }
    // A damaged gain code is held to the device range once and then stays put.
    const Bytes damaged = {0xE8, 0x03, 0x93, 0xD2, 0x5F, 0x00, 0x02, 0x00};
    set.UnpackBand(BandRecord::Read(damaged.data()), 3);
    const Bytes once = Pack(set, 3);
    // The damaged code 0xD293 reads as a negative 16-bit value, is held to 0 steps and packs as
    // code 400 (0x0190).
    EXPECT_EQ(once, (Bytes{0xE8, 0x03, 0x90, 0x01, 0x5F, 0x00, 0x02, 0x00}));
    set.UnpackBand(BandRecord::Read(once.data()), 3);
    // Unpacking the held item again changes nothing, so the clamping settles after one pass.
    EXPECT_EQ(Pack(set, 3), once);
}

TEST_F(BandSetTest, BandRecordReadWriteSignedFields)
{
    const Bytes raw = {0xFF, 0xFF, 0x00, 0x80, 0xFE, 0x7F, 0xAB, 0xCD};
    // Read takes the 16-bit fields as signed little-endian (0xFFFF is -1, 0x8000 is -32768) and
    // the last two bytes as unsigned. Write restores the same eight bytes.
    const BandRecord r = BandRecord::Read(raw.data());
    EXPECT_EQ(r.frequency, -1);
    EXPECT_EQ(r.gainCode, -32768);
    EXPECT_EQ(r.bandwidthIndex, 32766);
    EXPECT_EQ(r.slope, 0xAB);
    EXPECT_EQ(r.kind, 0xCD);
    Bytes back{};
    r.Write(back.data());
    EXPECT_EQ(back, raw);
}

// The expected default layout of one set. count covers every filter, with the bands first and the
// high-pass and low-pass pair last.
struct Layout {
    const char* name;
    int count;
    std::vector<int> freqs;      // band frequencies
    std::vector<int> bandKinds;  // kinds of the bands that are not peaking: {band, kind, slope}...
    int xoverType, xoverSlope, slopeMode, xoverIndex, highStyle, lowStyle, lowFreq;
};

// Checks a created set against a Layout. Each band must have its frequency, index, kind and slope
// and start bypassed and clean; the crossover pair must have its shared settings and flat curves.
void CheckLayout(CKTVEQ& set, const Layout& l)
{
    SCOPED_TRACE(l.name);
    ASSERT_EQ(set.GetSize(), l.count);
    // The last two filters are the crossover pair, so count - 2 of them are bands.
    const int bands = l.count - 2;
    for (int i = 0; i < bands; ++i) {
        const CFilter& f = *set.GetAt(i);
        EXPECT_EQ(f.GetFreq(), l.freqs[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(f.GetIndex(), i);
        EXPECT_EQ(f.GetBandFlag(), 1);
        int kind = 0, slope = 2;
        // Scans bandKinds in triples. A band listed nowhere must be kind 0 with slope 2, and if
        // the same band appears in two triples the later one wins.
        for (std::size_t k = 0; k + 2 < l.bandKinds.size() + 1; k += 3)
            if (l.bandKinds[k] == i) {
                kind = l.bandKinds[k + 1];
                slope = l.bandKinds[k + 2];
            }
        EXPECT_EQ(f.GetKind(), kind) << i;
        EXPECT_EQ(f.GetSlope(), slope) << i;
        EXPECT_EQ(f.IsDirty(), 0) << i;
        EXPECT_EQ(f.IsBypassed(), 1) << i;
    }
    CFilter& high = *set.GetHighPass();
    CFilter& low = *set.GetLowPass();
    // GetHighPass and GetLowPass must return the very objects at the last two indexes.
    EXPECT_EQ(&high, set.GetAt(l.count - 2));
    EXPECT_EQ(&low, set.GetAt(l.count - 1));
    EXPECT_EQ(high.GetKind(), FilterHighPass);
    EXPECT_EQ(low.GetKind(), FilterLowPass);
    EXPECT_EQ(high.GetFreq(), 20);
    // Both the low-pass frequency and its sent frequency start at the lowFreq of the layout, 20000
    // in each layout here.
    EXPECT_EQ(low.GetFreq(), l.lowFreq);
    EXPECT_EQ(low.GetSentFreq(), l.lowFreq);
    for (const CFilter* f : {&high, &low}) {
        EXPECT_EQ(f->GetBandFlag(), 0);
        EXPECT_EQ(f->GetXoverType(), l.xoverType);
        EXPECT_EQ(f->GetSlope(), l.xoverSlope);
        EXPECT_EQ(f->GetSlopeMode(), l.slopeMode);
        EXPECT_EQ(f->GetIndex(), l.xoverIndex);
        EXPECT_EQ(f->IsDirty(), 0);
        // A freshly created crossover pair adds nothing to the combined curve.
        for (double v : f->GetCurve())
            EXPECT_EQ(v, 0.0);
    }
    EXPECT_EQ(high.GetDragStyle(), l.highStyle);
    EXPECT_EQ(low.GetDragStyle(), l.lowStyle);
}

TEST_F(BandSetTest, DefaultLayouts)
{
    // Output sets use the third-octave table. Music sets take the 15 log frequencies and then the
    // third-octave table from index 15 on. Microphone sets take the first 9 log frequencies.
    const std::vector<int> third(ThirdOctaveFrequencies.begin(), ThirdOctaveFrequencies.end());
    std::vector<int> music(LogFifteenFrequencies.begin(), LogFifteenFrequencies.end());
    music.insert(music.end(), ThirdOctaveFrequencies.begin() + 15, ThirdOctaveFrequencies.end());
    const std::vector<int> mic(LogFifteenFrequencies.begin(), LogFifteenFrequencies.begin() + 9);

    CKTVEQ effect, micSet, musicSet, output;
    effect.CreateEffectSet();
    micSet.CreateMicSet(8, 10, 20000);
    musicSet.CreateMusicSet(30, 32, 20000);
    output.CreateOutputSet(30, 32, 11, 20, 20000);

    // An effect set has 3 bands plus the pair. Both crossover filters are Bessel with slope 2 and
    // index 8.
    CheckLayout(effect, {"effect", 5, {100, 1000, 10000}, {}, CrossoverBessel, 2, 1, 8, 8, 8, 20000});
    // In the microphone set, band 0 is kind 1 and band 8 is kind 2, both with slope 0. This layout
    // has 11 filters and crossover index 10.
    CheckLayout(micSet, {"microphone", 11, mic, {0, 1, 0, 8, 2, 0}, CrossoverBessel, 0, 1, 10, 0, 0, 20000});
    CheckLayout(musicSet, {"music", 33, music, {}, CrossoverBessel, 0, 1, 32, 0, 0, 20000});
    // The output set's third create argument, 11, shows up as the high-pass drag style, while the
    // low-pass gets 12.
    CheckLayout(output, {"output", 33, third, {}, CrossoverLinkwitzRiley, 2, 0, 32, 11, 12, 20000});
}

TEST_F(BandSetTest, OutOfRangeIndexesAreIgnored)
{
    CKTVEQ set;
    set.CreateEffectSet();
    EXPECT_EQ(set.GetAt(-1), nullptr);
    EXPECT_EQ(set.GetAt(5), nullptr);
    const Bytes before = Pack(set, 0);
    // Packing an index past the set gives the same bytes as band 0 of this untouched set.
    EXPECT_EQ(Pack(set, 99), before);
    const Bytes item = {0xE8, 0x03, 0x7B, 0x02, 0x5F, 0x00, 0x02, 0x00};
    // Unpacking to index 5, one past the effect set's 5 filters, and computing curve -3 only have
    // to return. Nothing here checks their effect.
    set.UnpackBand(BandRecord::Read(item.data()), 5);
    set.CalcFilterCurve(-3);
    CKTVEQ empty;
    // A set that was never created has no crossover pair, so both accessors give nullptr.
    EXPECT_EQ(empty.GetHighPass(), nullptr);
    EXPECT_EQ(empty.GetLowPass(), nullptr);
}

TEST_F(BandSetTest, FlatSetLiesOnTheZeroLine)
{
    CKTVEQ set;
    set.CreateOutputSet(30, 32, 12, 20, 20000);
    // The plot area is 600 wide and 240 high. Graph points add a margin of 40 in x and 10 in y to
    // FreqToPixel and GainToPixel.
    set.SetPlotArea({0, 0, 600, 240});
    set.CalcCombinedCurve();
    for (int i = 0; i < PlotPointCount; ++i) {
        EXPECT_EQ(set.GetGraphPoints()[i].y, GainToPixel(0, 240) + 10);
        EXPECT_EQ(set.GetGraphPoints()[i].x, FreqToPixel(PlotFrequencyTable[i], 600) + 40);
        // Exact points of a flat set keep x at 0.0 and sit at y 130.0, the zero-gain row for this
        // plot.
        EXPECT_EQ(set.GetExactPoints()[i].y, 130.0);
        EXPECT_EQ(set.GetExactPoints()[i].x, 0.0);
    }
}

TEST_F(BandSetTest, CombinedCurveIsTheSumOfTheFilters)
{
    CKTVEQ set;
    set.CreateOutputSet(30, 32, 12, 20, 20000);
    set.SetPlotArea({0, 0, 600, 240});
    // Gain steps run 10 to a dB around the flat 200, so 230 steps is +3 dB.
    set.GetAt(17)->SetGainSteps(230);  // +3 dB at 1 kHz
    set.GetAt(16)->SetFreq(1000, false);
    set.GetAt(16)->SetGainSteps(230);  // another +3 dB at 1 kHz
    set.GetHighPass()->SetFreq(500, false);
    set.CalcCombinedCurve();
    double sum = 0;
    for (int i = 0; i < set.GetSize(); ++i)
        sum += set.GetAt(i)->GetCurve()[136];
    // The exact points take GainToPixelExact of the sum and the graph points take GainToPixel,
    // both with the same 10-pixel margin.
    EXPECT_NEAR(set.GetExactPoints()[136].y, GainToPixelExact(sum, 240) + 10, 1e-9);
    EXPECT_EQ(set.GetGraphPoints()[136].y, GainToPixel(sum, 240) + 10);
    EXPECT_GT(sum, 4.0);  // two +3 dB bands less the high-pass an octave below
    EXPECT_LT(sum, 6.0);

    // CalcFilterCurve(17) fills the graph points from filter 17 alone, so they show its +3 dB
    // rather than the sum.
    set.CalcFilterCurve(17);
    EXPECT_EQ(set.GetGraphPoints()[136].y, GainToPixel(3.0, 240) + 10);
    set.GetAt(17)->SetGainSteps(260);
    // After filter 17 is raised to 260 steps, CalcCombinedCurveExact refreshes only the exact
    // points. Their y drops because a larger gain plots higher.
    set.CalcCombinedCurveExact();
    EXPECT_EQ(set.GetGraphPoints()[136].y, GainToPixel(3.0, 240) + 10);  // only the exact points move
    EXPECT_LT(set.GetExactPoints()[136].y, GainToPixelExact(sum, 240) + 10);
}

TEST_F(BandSetTest, CopyTakesEveryFilter)
{
    CKTVEQ a, b;
    a.CreateOutputSet(30, 32, 12, 20, 20000);
    b.CreateOutputSet(30, 32, 11, 20, 20000);
    a.GetAt(4)->SetGainSteps(260);
    a.GetHighPass()->SetFreq(80, false);
    a.GetLowPass()->SetXoverType(CrossoverButterworth);
    // CopyFrom takes each filter's frequency, gain steps and crossover type. b keeps its own
    // high-pass drag style, 11, from its create call.
    b.CopyFrom(a);
    for (int i = 0; i < a.GetSize(); ++i) {
        EXPECT_EQ(b.GetAt(i)->GetFreq(), a.GetAt(i)->GetFreq());
        EXPECT_EQ(b.GetAt(i)->GetGainSteps(), a.GetAt(i)->GetGainSteps());
        EXPECT_EQ(b.GetAt(i)->GetXoverType(), a.GetAt(i)->GetXoverType());
    }
    EXPECT_EQ(b.GetHighPass()->GetDragStyle(), 11);
}

TEST_F(BandSetTest, SerializeRoundTripAndLayoutMismatch)
{
    CKTVEQ a;
    a.CreateMicSet(8, 10, 20000);
    a.GetAt(3)->SetGainSteps(250);
    a.GetLowPass()->SetFreq(8000, false);
    ModelArchive out;
    // The same Serialize call writes into an empty archive and reads from one built over saved
    // bytes.
    a.Serialize(out);

    CKTVEQ b;
    b.CreateMicSet(8, 10, 20000);
    ModelArchive in(out.Bytes());
    b.Serialize(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(b.GetAt(3)->GetGainSteps(), 250);
    EXPECT_EQ(b.GetLowPass()->GetFreq(), 8000);

    CKTVEQ other;
    other.CreateEffectSet();
    ModelArchive wrong(out.Bytes());
    // Loading a microphone set's bytes into an effect set marks the archive failed and leaves the
    // low-pass at its default 20000.
    other.Serialize(wrong);
    EXPECT_TRUE(wrong.Failed());
    EXPECT_EQ(other.GetLowPass()->GetFreq(), 20000);
}

} // namespace

namespace {

// Band items of every curve shape a load meets: peaking, shelves, a bypassed band, a slope no shelf
// shape exists for, and crossover pairs of each type and several slopes.
struct HeldLoadCase {
    // Four band items for bands 0 to 3, plus one crossover record for the pair.
    const char* name;
    std::array<BandRecord, 4> bands;
    CrossoverRecord crossover;
};

// Requires two sets to match filter by filter: curves, plot points and the handle rect's corner
// must be exactly equal, not merely close.
void ExpectSameCurves(const CKTVEQ& a, const CKTVEQ& b, const char* name)
{
    ASSERT_EQ(a.GetCount(), b.GetCount());
    for (int i = 0; i < a.GetCount(); ++i) {
        EXPECT_EQ(a.GetAt(i)->GetCurve(), b.GetAt(i)->GetCurve()) << name << " filter " << i;
        const auto& pa = a.GetAt(i)->GetPoints();
        const auto& pb = b.GetAt(i)->GetPoints();
        for (std::size_t p = 0; p < pa.size(); ++p) {
            EXPECT_EQ(pa[p].x, pb[p].x) << name << " filter " << i << " point " << p;
            EXPECT_EQ(pa[p].y, pb[p].y) << name << " filter " << i << " point " << p;
        }
        EXPECT_EQ(a.GetAt(i)->GetHandleRect().left, b.GetAt(i)->GetHandleRect().left) << name << " filter " << i;
        EXPECT_EQ(a.GetAt(i)->GetHandleRect().top, b.GetAt(i)->GetHandleRect().top) << name << " filter " << i;
    }
}

}  // namespace

// A load holds the curves and computes each once at the end; what it leaves must be exactly what
// recomputing after every setter leaves.
TEST_F(BandSetTest, HeldLoadLeavesTheCurvesOfOneSetterAtATime)
{
    // Each BandRecord is listed in field order: frequency, gain code, bandwidth index, slope,
    // kind.
    const HeldLoadCase cases[] = {
        {"peaks and shelves",
         {{{1000, 660, 60, 2, FilterPeaking}, {80, 520, 20, 0, FilterLowShelf}, {8000, 700, 100, 1, FilterHighShelf},
           {250, 600, 295, 2, FilterPeaking}}},
         {80, 0, 3, 3000, 0, 3}},
        {"Butterworth and odd slopes",
         {{{20, 800, 0, 2, FilterPeaking}, {20000, 400, 295, 1, FilterHighShelf}, {500, 610, 65, 5, FilterLowShelf},
           {63, 590, 30, 2, FilterPeaking}}},
         {120, 1, 6, 12000, 1, 7}},
        {"Bessel and switched-off crossover",
         {{{160, 655, 45, 2, FilterPeaking}, {1250, 545, 10, 2, FilterPeaking}, {4000, 600, 65, 0, FilterLowShelf},
           {31, 680, 200, 0, FilterLowShelf}}},
         {45, 2, 5, 2500, 2, CrossoverSlopeOff}},
    };
    const GraphRect plot{0, 0, 600, 240};
    for (const HeldLoadCase& c : cases) {
        CKTVEQ held, oneByOne;
        for (CKTVEQ* set : {&held, &oneByOne}) {
            set->CreateOutputSet(30, 32, 12, 20, 20000);
            set->SetPlotArea(plot);
        }
        std::array<std::uint8_t, 4 * BandRecord::Size> items{};
        for (std::size_t i = 0; i < c.bands.size(); ++i) c.bands[i].Write(items.data() + BandRecord::Size * i);
        {
            // While batch lives, the curves of held are held back. Leaving the block ends the
            // batch, which must compute them once.
            CurveBatch batch(held);
            held.UnpackBands(items.data(), 4);
            held.UnpackCrossover(c.crossover, false);
        }
        // The reference set unpacks each item and then the crossover one call at a time, so its
        // curves are computed after every setter.
        for (int i = 0; i < 4; ++i) oneByOne.UnpackBand(c.bands[static_cast<std::size_t>(i)], i);
        oneByOne.UnpackCrossover(c.crossover, false);
        ExpectSameCurves(held, oneByOne, c.name);
    }
}

TEST_F(BandSetTest, HeldCurveIsComputedOnceAtTheLastRelease)
{
    CKTVEQ set;
    set.CreateOutputSet(30, 32, 12, 20, 20000);
    set.SetPlotArea({0, 0, 600, 240});
    CFilter& band = *set.GetAt(5);
    const auto flat = band.GetCurve();
    // Holds nest: two holds need two releases before the curve is computed.
    band.HoldCurve();
    band.HoldCurve();
    band.SetGainSteps(300);
    EXPECT_EQ(band.GetCurve(), flat);
    band.ReleaseCurve();
    EXPECT_EQ(band.GetCurve(), flat) << "an inner release computes nothing";
    band.ReleaseCurve();
    // 300 steps is +10 dB at 10 steps a dB, so the point at the band's own frequency must be above
    // 9.9.
    EXPECT_GT(band.GetCurve()[static_cast<std::size_t>(FreqToPlotIndex(band.GetFreq()))], 9.9);
    // A release without a hold is harmless and the filter computes at once again.
    band.ReleaseCurve();
    // Back at 200 steps, the curve is recomputed at once and equals the flat one exactly.
    band.SetGainSteps(200);
    EXPECT_EQ(band.GetCurve(), flat);
}
