// The filter band: defaults, octave stepping of the sent frequency, the scan's claim of the dirty
// mark, gain and bypass rules, copying, label and value texts, archiving.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "core/reset_all.h"
#include "model/filter.h"
#include "model/model_archive.h"
#include "model/shared_state.h"
#include "model/ui_text.h"

namespace {

// Tests CFilter as a single band: its defaults, how SetFreq and the scan's StepSentFreq or
// ClaimSend walk the sent frequency toward the target, how gain steps, bypass and group bypass
// interact, and what CopyFrom, ResetBand, the text formatters and Serialize give. The not-synced
// cases show no dirty mark, so tests set SyncedFlag to 1 just before the call they check and clear
// it afterwards. ResetAll in SetUp and TearDown returns shared flags such as SyncedFlag and
// LanguageFlag to their reset values. ClaimSend is the scan's side: each true return takes the
// mark and steps the sent value if it is short of the target, and the threaded test checks that an
// edit made between claims is never lost.
class FilterTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
};

void MakeCrossover(CFilter& f, int kind)
{
    f.SetKind(kind);
    f.SetBandFlag(0);
}

TEST_F(FilterTest, NewFilterDefaults)
{
    CFilter f;
    EXPECT_EQ(f.GetFreq(), 1000);
    // Sent starts at 20 while the target is 1000, and a new band is bypassed at 0 dB.
    EXPECT_EQ(f.GetSentFreq(), 20);
    EXPECT_EQ(f.GetGain(), 0.0);
    EXPECT_EQ(f.GetBypassFlag(), 1);
    EXPECT_EQ(f.GetGroupBypassFlag(), 0);
    // Index 60 is 0.65 octave and 95 is 1.00; the values here fit (index + 5) / 100 octaves.
    EXPECT_EQ(f.GetBandwidth(), 0.65);
    EXPECT_EQ(f.GetBandwidthIndex(), 60);
    EXPECT_EQ(f.GetSlope(), 2);
    EXPECT_EQ(f.GetKind(), FilterPeaking);
    EXPECT_EQ(f.GetBandFlag(), 1);
    EXPECT_EQ(f.GetLabelMode(), 0);
    EXPECT_EQ(f.GetIndex(), 0);
    EXPECT_EQ(f.IsDirty(), 0);
    EXPECT_EQ(f.GetGainSteps(), 200);
}

struct FreqCase {
    const char* name;
    bool crossover;
    bool synced;
    int from, to;
    int sentAfterSet;
    int dirtyAfterSet;
    std::vector<int> steps;  // sent frequency after each scan step; the last one leaves it clean
};

TEST_F(FilterTest, SetFreqAndOctaveStepping)
{
    // When synced and the target is more than an octave away, SetFreq leaves sent where it was,
    // and each step doubles or halves it until one more would pass the target, then jumps to the
    // target. One further step, finding sent equal to the target, clears the mark. Worked: 100 to
    // 1000 gives 200, 400, 800, then 1000 because 1600 overshoots, then 1000 again, clean. Within
    // an octave a band jumps at once, but a cutoff moving down still waits for a step. Not synced,
    // sent takes the target at once and nothing is marked.
    const FreqCase cases[] = {
        {"band up a decade", false, true, 100, 1000, 100, 1, {200, 400, 800, 1000, 1000}},
        {"band down a decade", false, true, 1000, 100, 1000, 1, {500, 250, 125, 100, 100}},
        {"band up within an octave", false, true, 100, 150, 150, 1, {150}},
        {"band down within an octave", false, true, 100, 60, 60, 1, {60}},
        {"band while not synced", false, false, 100, 1000, 1000, 0, {}},
        {"crossover up a decade", true, true, 100, 1000, 100, 1, {200, 400, 800, 1000, 1000}},
        {"crossover down within an octave", true, true, 100, 60, 100, 1, {60, 60}},
        {"crossover up within an octave", true, true, 100, 150, 150, 1, {150}},
        {"crossover while not synced", true, false, 1000, 100, 100, 0, {}},
        {"band 20 Hz to 20 kHz", false, true, 20, 20000, 20, 1,
         {40, 80, 160, 320, 640, 1280, 2560, 5120, 10240, 20000, 20000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFilter f;
        if (c.crossover)
            MakeCrossover(f, FilterHighPass);
        f.SetFreq(c.from, false);
        SyncedFlag = c.synced ? 1 : 0;
        f.SetFreq(c.to, true);
        EXPECT_EQ(f.GetFreq(), c.to);
        EXPECT_EQ(f.GetSentFreq(), c.sentAfterSet);
        EXPECT_EQ(f.IsDirty(), c.dirtyAfterSet);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            // The mark is checked with each step: it stays set until the step that finds sent
            // already at the target.
            f.StepSentFreq(0);
            EXPECT_EQ(f.GetSentFreq(), c.steps[i]) << "step " << i;
            EXPECT_EQ(f.IsDirty(), i + 1 < c.steps.size() ? 1 : 0) << "step " << i;
        }
        SyncedFlag = 0;
    }
}

TEST_F(FilterTest, ClaimSendStepsOncePerPassAndEndsClean)
{
    CFilter f;
    f.SetFreq(100, false);
    SyncedFlag = 1;
    f.SetFreq(1000);
    std::vector<int> packed;
    // Each true claim is one item going out; the packed values follow the same walk, five claims
    // with the target twice at the end.
    while (f.ClaimSend())
        packed.push_back(f.GetSentFreq());
    EXPECT_EQ(packed, (std::vector<int>{200, 400, 800, 1000, 1000}));
    EXPECT_EQ(f.IsDirty(), 0);
    EXPECT_FALSE(f.ClaimSend());
}

TEST_F(FilterTest, MarkAfterClaimIsKept)
{
    CFilter f;
    f.SetFreq(1000, false);
    SyncedFlag = 1;
    f.SetGainSteps(230);
    ASSERT_TRUE(f.ClaimSend());  // nothing to step: the item goes out and the mark is taken
    f.SetGainSteps(240);          // an edit between the claim and the next pass
    EXPECT_EQ(f.IsDirty(), 1);
    ASSERT_TRUE(f.ClaimSend());
    EXPECT_FALSE(f.ClaimSend());
}

// Edits on one thread while a scan claims and "sends" on another: once the edits stop and the scan
// finds nothing left, the last item sent carries the last frequency set. Run under ThreadSanitizer.
TEST_F(FilterTest, NoEditIsLostBetweenSetterAndScan)
{
    CFilter f;
    f.SetFreq(1000, false);
    SyncedFlag = 1;
    std::atomic<bool> done{false};
    // lastSent is written only by the scan thread and read after join.
    int lastSent = f.GetSentFreq();
    std::thread scan([&] {
        for (;;) {
            // The done flag is read before the claim, so the loop ends only after a claim started
            // once every edit was made has come back empty; the last edit cannot slip past.
            const bool finished = done.load();
            if (f.ClaimSend())
                lastSent = f.GetSentFreq();
            else if (finished)
                break;
        }
    });
    // A fixed seed gives the same frequencies on every run.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> freq(20, 20000);
    int last = 0;
    for (int i = 0; i < 20000; ++i) {
        last = freq(rng);
        f.SetFreq(last);
    }
    done = true;
    scan.join();
    EXPECT_EQ(f.GetFreq(), last);
    EXPECT_EQ(lastSent, last);
    EXPECT_EQ(f.IsDirty(), 0);
}

TEST_F(FilterTest, StepTowardNonPositiveFrequencyEnds)
{
    // Zero or negative frequencies only come from damaged items; stepping must not divide by zero
    // or keep the band dirty for ever.
    for (int target : {0, -100}) {
        CFilter f;
        f.SetFreq(500, false);
        SyncedFlag = 1;
        f.SetFreq(target);
        int passes = 0;
        // The limit of 100 passes keeps a band that never comes clean from hanging the test;
        // reaching it fails the check below.
        while (f.ClaimSend() && passes < 100)
            ++passes;
        EXPECT_LT(passes, 100) << target;
        // The walk still finishes exactly on the target.
        EXPECT_EQ(f.GetSentFreq(), target);
        SyncedFlag = 0;
    }
    CFilter zeroSent;
    // Sent is set to 0 after SetFreq as well, so stepping really starts from 0; the first step
    // gives 40, twice the 20 Hz bottom of the scale, rather than staying at 0.
    zeroSent.SetSentFreq(0);
    zeroSent.SetFreq(1000, false);
    zeroSent.SetSentFreq(0);
    zeroSent.StepSentFreq(0);
    EXPECT_EQ(zeroSent.GetSentFreq(), 40);
}

TEST_F(FilterTest, GainSteps)
{
    // Gain is (steps - 200) / 10 dB: 235 is +3.5, 0 is -20 and 400 is +20. Any non-zero gain
    // clears both bypass flags, while 200 leaves the band bypassed and the group flag as it was
    // set.
    SyncedFlag = 1;
    const struct { int steps; double gain; int bypass; int reported; } cases[] = {
        {200, 0.0, 1, 200}, {235, 3.5, 0, 235}, {0, -20.0, 0, 0}, {400, 20.0, 0, 400}, {165, -3.5, 0, 165}};
    for (const auto& c : cases) {
        CFilter f;
        f.SetGroupBypass(1);
        f.SetGainSteps(c.steps);
        EXPECT_NEAR(f.GetGain(), c.gain, 1e-12) << c.steps;
        EXPECT_EQ(f.GetBypassFlag(), c.bypass) << c.steps;
        EXPECT_EQ(f.GetGroupBypassFlag(), c.bypass ? 1 : 0) << c.steps;
        // A bypassed band reports 200 steps whatever it holds.
        EXPECT_EQ(f.GetGainSteps(), c.bypass ? 200 : c.reported) << c.steps;
        EXPECT_EQ(f.IsDirty(), 1);
    }
    CFilter bypassed;
    bypassed.SetGainSteps(235);
    // Bypass hides the gain from GetGainSteps but keeps it: GetGain still gives 3.5 dB for when
    // the band is switched on again.
    bypassed.SetBypass(1);
    EXPECT_EQ(bypassed.GetGainSteps(), 200);
    EXPECT_NEAR(bypassed.GetGain(), 3.5, 1e-12);
}

TEST_F(FilterTest, BandwidthIndex)
{
    CFilter f;
    f.SetBandwidthIndex(95);
    EXPECT_NEAR(f.GetBandwidth(), 1.00, 1e-12);
    EXPECT_EQ(f.GetBandwidthIndex(), 95);
    for (int i = 0; i < BandwidthIndexCount; ++i) {
        f.SetBandwidthIndex(i);
        ASSERT_EQ(f.GetBandwidthIndex(), i);
    }
}

TEST_F(FilterTest, SetBypassRules)
{
    // In these cases the mark follows the bypass flag: it is set when the flag changes and left
    // clear when it does not. A flat band, 200 steps, stays bypassed when asked to switch on, and
    // the group flag ends cleared in every case.
    const struct {
        const char* name;
        int group;
        int gainSteps;
        int bypassBefore;
        int on;
        int bypassAfter, groupAfter, dirty;
    } cases[] = {
        {"flat band stays bypassed", 0, 200, 1, 0, 1, 0, 0},
        {"band with gain switched on", 0, 220, 1, 0, 0, 0, 1},
        {"band already on", 0, 220, 0, 0, 0, 0, 0},
        {"band with gain switched off", 0, 220, 0, 1, 1, 0, 1},
        {"group bypass of a flat band", 1, 200, 1, 0, 1, 0, 0},
        {"group bypass, switched on", 1, 220, 1, 0, 0, 0, 1},
        {"group bypass, switched off", 1, 220, 0, 1, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFilter f;
        f.SetGainSteps(c.gainSteps);
        // A band with gain starts switched on, so it needs SetBypass(1) to start bypassed; a flat
        // band is bypassed already.
        if (c.bypassBefore && c.gainSteps != 200)
            f.SetBypass(1);
        if (c.group)
            f.SetGroupBypass(1);
        SyncedFlag = 1;
        f.SetBypass(c.on);
        EXPECT_EQ(f.GetBypassFlag(), c.bypassAfter);
        EXPECT_EQ(f.GetGroupBypassFlag(), c.groupAfter);
        EXPECT_EQ(f.IsDirty(), c.dirty);
        SyncedFlag = 0;
    }
}

TEST_F(FilterTest, SwitchingOnRestoresTheCurve)
{
    CFilter f;
    f.SetGainSteps(220);
    f.SetBypass(1);
    // Point 136 reads the band's full gain: 0 while bypassed, +2 dB once switched on.
    EXPECT_EQ(f.GetCurve()[136], 0.0);
    f.SetBypass(0);
    EXPECT_NEAR(f.GetCurve()[136], 2.0, 1e-9);
}

TEST_F(FilterTest, GroupBypassRestoresTheSavedFlag)
{
    CFilter f;
    f.SetGainSteps(260);
    // Group bypass hides the +6 dB band, and clearing it brings back the band's own flag and its
    // curve. SyncedFlag stays at its reset value, so nothing is marked.
    f.SetGroupBypass(1);
    EXPECT_EQ(f.IsBypassed(), 1);
    EXPECT_EQ(f.GetCurve()[136], 0.0);
    f.SetGroupBypass(0);
    EXPECT_EQ(f.IsBypassed(), 0);
    EXPECT_NEAR(f.GetCurve()[136], 6.0, 1e-9);
    EXPECT_EQ(f.IsDirty(), 0);
}

TEST_F(FilterTest, KindLowPassSetsSentTo20k)
{
    CFilter f;
    // A low-pass starts its sent frequency at the top of the scale, 20 kHz, where a new band
    // starts at 20 Hz.
    f.SetKind(FilterLowPass);
    EXPECT_EQ(f.GetSentFreq(), 20000);
}

TEST_F(FilterTest, CopyFromTakesTheTargetAsSent)
{
    CFilter source, copy;
    source.SetFreq(250, false);
    SyncedFlag = 1;
    source.SetFreq(500);
    source.SetSentFreq(250);  // still stepping toward 500
    source.SetGainSteps(235);
    source.SetBandwidthIndex(95);
    source.SetSlope(1);
    source.SetKind(FilterLowShelf);
    // The copy's own index and drag style survive CopyFrom, and the copy takes the source's
    // target, 500, as its sent frequency instead of the 250 still in flight.
    copy.SetIndex(7);
    copy.SetDragStyle(11);
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetFreq(), 500);
    EXPECT_EQ(copy.GetSentFreq(), 500);
    EXPECT_EQ(copy.GetKind(), FilterLowShelf);
    EXPECT_EQ(copy.GetSlope(), 1);
    EXPECT_EQ(copy.GetGainSteps(), 235);
    EXPECT_EQ(copy.GetBandwidthIndex(), 95);
    EXPECT_EQ(copy.GetIndex(), 7);
    EXPECT_EQ(copy.GetDragStyle(), 11);
    EXPECT_EQ(copy.GetCurve(), source.GetCurve());
}

TEST_F(FilterTest, ResetBandIsClean)
{
    CFilter f;
    f.SetFreq(1000, false);
    SyncedFlag = 1;
    f.SetGainSteps(260);
    f.SetBandwidthIndex(100);
    ASSERT_TRUE(f.ClaimSend());
    ASSERT_EQ(f.IsDirty(), 0);
    // ResetBand sets both frequencies to its argument, returns bandwidth and gain to their
    // defaults and leaves the band clean.
    f.ResetBand(630);
    EXPECT_EQ(f.GetFreq(), 630);
    EXPECT_EQ(f.GetSentFreq(), 630);
    EXPECT_EQ(f.GetBandwidthIndex(), 60);
    EXPECT_EQ(f.GetGainSteps(), 200);
    EXPECT_EQ(f.IsDirty(), 0);
}

// Records each call, so tests can check which frequencies and values reached the slider.
struct FakeSlider : LinkedSlider {
    std::vector<int> frequencies, values;
    void SetFrequency(int hz) override { frequencies.push_back(hz); }
    void SetValue(int value) override { values.push_back(value); }
};

TEST_F(FilterTest, CrossoverTellsItsSliderTheFrequency)
{
    FakeSlider slider;
    CFilter crossover, band;
    MakeCrossover(crossover, FilterHighPass);
    crossover.SetLinkedSlider(&slider);
    band.SetLinkedSlider(&slider);
    // Only the cutoff's default SetFreq reaches the slider; the false form and the band's call add
    // nothing, leaving just 80.
    crossover.SetFreq(80);
    crossover.SetFreq(90, false);
    band.SetFreq(500);
    EXPECT_EQ(slider.frequencies, (std::vector<int>{80}));
}

TEST_F(FilterTest, LabelTexts)
{
    struct Case {
        const char* expected;
        int kind, freq, gainSteps, bandwidthIndex, slope, labelMode;
    };
    // A peaking band shows frequency, the Q for its bandwidth index and gain; label mode 1 shows
    // gain only. Shelves add Lo or Hi and the short slope text, which is empty for slope 4 and
    // leaves two spaces. A low-pass at slope 8 reads OFF, and a high-pass at slope 2 shows its
    // frequency followed by a space.
    const Case cases[] = {
        {"1000Hz 1.414Q 0.0dB", FilterPeaking, 1000, 200, 95, 2, 0},
        {"1000Hz 14.42Q 3.5dB", FilterPeaking, 1000, 235, 5, 2, 0},
        {"0.0dB", FilterPeaking, 1000, 200, 95, 2, 1},
        {"-3.5dB", FilterPeaking, 1000, 165, 95, 2, 1},
        {"Lo 100Hz 6dB/Oct -3.0dB", FilterLowShelf, 100, 170, 60, 0, 0},
        {"Hi 8000Hz 12dB/Oct 2.0dB", FilterHighShelf, 8000, 220, 60, 1, 0},
        {"Hi 8000Hz  2.0dB", FilterHighShelf, 8000, 220, 60, 4, 0},
        {"OFF", FilterLowPass, 5000, 200, 60, 8, 0},
        {"80Hz ", FilterHighPass, 80, 200, 60, 2, 0},
    };
    for (const auto& c : cases) {
        CFilter f;
        f.SetLabelMode(c.labelMode);
        f.SetSlope(c.slope);
        f.SetKind(c.kind);
        f.SetBandwidthIndex(c.bandwidthIndex);
        f.SetGainSteps(c.gainSteps);
        f.SetFreq(c.freq, false);
        EXPECT_EQ(f.BuildLabelText(), c.expected);
        EXPECT_EQ(f.GetLabelText(), c.expected);
    }
}

TEST_F(FilterTest, ChineseOffLabel)
{
    CFilter f;
    f.SetKind(FilterHighPass);
    f.SetSlope(CrossoverSlopeOff);
    LanguageFlag = 1;
    EXPECT_EQ(f.BuildLabelText(), "关闭");
    LanguageFlag = 2;
    // Language 2 is checked only when TraditionalTextAvailable reports that text as present;
    // language 0 returns to English.
    if (TraditionalTextAvailable()) {
        EXPECT_EQ(f.BuildLabelText(), "關閉");
    }
    LanguageFlag = 0;
    EXPECT_EQ(f.BuildLabelText(), "OFF");
}

// A band item from the device can carry any 16-bit bandwidth index; the Q shown is the nearest
// table entry, never a read outside the table.
TEST_F(FilterTest, LabelWithIndexOutsideTheTable)
{
    CFilter f;
    f.SetBandwidthIndex(5000);
    // 5000 shows the Q of the widest entry, 3 octaves, 0.404.
    EXPECT_EQ(f.FormatQ(), "0.404");
    // -300 shows the Q of the narrowest entry, 0.05 octave, 28.85.
    f.SetBandwidthIndex(-300);
    EXPECT_EQ(f.FormatQ(), "28.85");
    EXPECT_EQ(f.BuildLabelText(), "1000Hz 28.85Q 0.0dB");
}

TEST_F(FilterTest, ValueTexts)
{
    CFilter f;
    f.SetFreq(630, false);
    f.SetBandwidthIndex(95);
    EXPECT_EQ(f.FormatFreq(), "630Hz");
    EXPECT_EQ(f.FormatGain(), "0.0dB");
    f.SetGainSteps(165);
    EXPECT_EQ(f.FormatGain(), "-3.5dB");
    EXPECT_EQ(f.FormatBandwidth(), "1.00Oct");
    EXPECT_EQ(f.FormatQ(), "1.414");

    // Slope mode 0: slopes 0 to 7 are 6 to 48 dB/Oct in 6 dB steps, 8 is OFF and 9 is empty; the
    // short form names only 6 and 12 dB/Oct.
    const char* modeZero[] = {"6dB/Oct", "12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct",
                              "36dB/Oct", "42dB/Oct", "48dB/Oct", "OFF", ""};
    for (int s = 0; s <= 9; ++s) {
        f.SetSlope(s);
        EXPECT_EQ(f.FormatSlope(), modeZero[s]) << s;
        EXPECT_EQ(f.FormatShortSlope(), s == 0 ? "6dB/Oct" : (s == 1 ? "12dB/Oct" : "")) << s;
    }
    // Mode 1 names only slopes 1 and 2, as 12 and 24 dB/Oct.
    f.SetSlopeMode(1);
    const char* modeOne[] = {"", "12dB/Oct", "24dB/Oct", ""};
    for (int s = 0; s <= 3; ++s) {
        f.SetSlope(s);
        EXPECT_EQ(f.FormatSlope(), modeOne[s]) << s;
    }

    const char* types[] = {"PEQ", "Lo_Shf", "Hi_Shf", ""};
    const char* typesChinese[] = {"参量均衡", "低架", "高架", ""};
    const char* xovers[] = {"Link-Ril", "Butter-W", "Bessel", ""};
    const char* xoversChinese[] = {"宁克-锐", "巴特沃斯", "贝塞尔", ""};
    // Kind and crossover type 3 have no name in either language.
    for (int k = 0; k <= 3; ++k) {
        f.SetKind(k);
        f.SetXoverType(k);
        LanguageFlag = 0;
        EXPECT_EQ(f.FormatType(), types[k]);
        EXPECT_EQ(f.FormatXoverType(), xovers[k]);
        LanguageFlag = 1;
        EXPECT_EQ(f.FormatType(), typesChinese[k]);
        EXPECT_EQ(f.FormatXoverType(), xoversChinese[k]);
    }
    LanguageFlag = 0;
}

TEST_F(FilterTest, SerializeRoundTrip)
{
    CFilter source;
    source.SetSlope(1);
    source.SetKind(FilterHighShelf);
    source.SetFreq(4000, false);
    source.SetSentFreq(2000);
    source.SetGainSteps(235);
    source.SetBandwidthIndex(120);
    source.SetXoverType(2);
    source.SetIndex(12);
    ModelArchive out;
    source.Serialize(out);
    // Eight 4-byte fields and two 8-byte fields make 48 bytes.
    EXPECT_EQ(out.Bytes().size(), 8u * 4 + 2 * 8);

    CFilter loaded;
    ModelArchive in(out.Bytes());
    // Serialize writes into an empty archive and reads from one built over bytes.
    loaded.Serialize(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(loaded.GetKind(), FilterHighShelf);
    EXPECT_EQ(loaded.GetFreq(), 4000);
    EXPECT_EQ(loaded.GetSentFreq(), 2000);
    EXPECT_EQ(loaded.GetGainSteps(), 235);
    EXPECT_EQ(loaded.GetBandwidthIndex(), 120);
    EXPECT_EQ(loaded.GetXoverType(), 2);
    EXPECT_EQ(loaded.GetSlope(), 1);
    EXPECT_EQ(loaded.GetIndex(), 12);
    EXPECT_EQ(loaded.GetCurve(), source.GetCurve());

    // A short stream leaves the filter as it was.
    std::vector<std::uint8_t> cut(out.Bytes().begin(), out.Bytes().begin() + 20);
    CFilter untouched;
    ModelArchive shortIn(cut);
    untouched.Serialize(shortIn);
    // 20 bytes is short of the 48, so the archive reports failure and the filter keeps its
    // defaults.
    EXPECT_TRUE(shortIn.Failed());
    EXPECT_EQ(untouched.GetFreq(), 1000);
    EXPECT_EQ(untouched.GetKind(), FilterPeaking);
}

} // namespace
