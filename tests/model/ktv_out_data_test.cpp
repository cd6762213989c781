/*
 * Tests CKTV_OutData, the record of one output channel: its setters and dirty marks, link-group
 * copies, speaker-type crossover presets, and how it writes its row of LiveParameterImage and its
 * device frames. Setters store a value at once but mark an item dirty only while SyncedFlag is
 * set, and some items are marked only when the value changes. A record loads from a raw row and
 * stores back the same bytes, leaving bytes it does not write as they were. The send and copy
 * paths leave the filters clean, and the value texts format gain, delay, limiter and input levels
 * for display.
 */
#include <gtest/gtest.h>

#include <functional>

#include "protocol/device_frame.h"
#include "support/model_world.h"

namespace {

class OutData : public ::testing::Test {
protected:
    // Built after the reset: a record takes SyncedFlag into its marks while it is built.
    void SetUp() override
    {
        ResetModelWorld();
        owned = std::make_unique<CKTV_OutData>();
        owned->SetChannelIndex(2);
    }
    // Built for each test in SetUp, after ResetModelWorld. Channel index 2 selects the image row
    // and the frame target checked below.
    std::unique_ptr<CKTV_OutData> owned;
    CKTV_OutData& Rec() { return *owned; }
};

struct SetterCase {
    const char* name;
    std::function<void(CKTV_OutData&)> set;
    std::function<int(CKTV_OutData&)> stored;  // the value read back
    int expected;
    std::function<int(CKTV_OutData&)> flag;
    // The mark expected after the setter when SyncedFlag is 1. With SyncedFlag 0 no setter may
    // mark.
    int markedWhenSynced;
};

TEST_F(OutData, SettersStoreThenMarkBySyncedFlag)
{
    auto basic = [](CKTV_OutData& r) { return r.IsBasicDirty(); };
    auto limiter = [](CKTV_OutData& r) { return r.IsLimiterDirty(); };
    auto mixLow = [](CKTV_OutData& r) { return r.IsMixLowDirty(); };
    auto mixHigh = [](CKTV_OutData& r) { return r.IsMixHighDirty(); };
    // Basic fields such as gain mark even when the value is unchanged. Limiter values and mix
    // levels mark only on a change, and mix index 17 is out of range and stores nothing.
    const SetterCase cases[] = {
        {"on", [](CKTV_OutData& r) { r.SetOutputOn(0); }, [](CKTV_OutData& r) { return r.GetOutputOn(); }, 0, basic, 1},
        {"polarity", [](CKTV_OutData& r) { r.SetPolarity(1); }, [](CKTV_OutData& r) { return r.GetPolarity(); }, 1, basic, 1},
        {"same gain still marks", [](CKTV_OutData& r) { r.SetGain(600); }, [](CKTV_OutData& r) { return r.GetGain(); }, 600, basic, 1},
        {"delay", [](CKTV_OutData& r) { r.SetDelay(1920); }, [](CKTV_OutData& r) { return r.GetDelay(); }, 1920, basic, 1},
        {"eq mode", [](CKTV_OutData& r) { r.SetEqMode(1); }, [](CKTV_OutData& r) { return r.GetEqMode(); }, 1, basic, 1},
        {"same threshold", [](CKTV_OutData& r) { r.SetLimiterThreshold(420); }, [](CKTV_OutData& r) { return r.GetLimiterThreshold(); }, 420, limiter, 0},
        {"new threshold", [](CKTV_OutData& r) { r.SetLimiterThreshold(-5); }, [](CKTV_OutData& r) { return r.GetLimiterThreshold(); }, -5, limiter, 1},
        {"new attack", [](CKTV_OutData& r) { r.SetLimiterAttack(7); }, [](CKTV_OutData& r) { return r.GetLimiterAttack(); }, 7, limiter, 1},
        {"same release", [](CKTV_OutData& r) { r.SetLimiterRelease(20); }, [](CKTV_OutData& r) { return r.GetLimiterRelease(); }, 20, limiter, 0},
        {"mix 3 at 100", [](CKTV_OutData& r) { r.SetMixLevel3(100); }, [](CKTV_OutData& r) { return r.GetMixLevel3(); }, 100, mixLow, 0},
        {"mix 3 to 99", [](CKTV_OutData& r) { r.SetMixLevel3(99); }, [](CKTV_OutData& r) { return r.GetMixLevel3(); }, 99, mixLow, 1},
        {"mix 16 to 0", [](CKTV_OutData& r) { r.SetMixLevel16(0); }, [](CKTV_OutData& r) { return r.GetMixLevel16(); }, 0, mixHigh, 1},
        {"mix 17 ignored", [](CKTV_OutData& r) { r.SetMixLevel(17, 1); }, [](CKTV_OutData& r) { return r.GetMixLevel(17); }, 0, mixHigh, 0},
        {"name", [](CKTV_OutData& r) { r.SetName("Door"); }, [](CKTV_OutData& r) { return r.GetName() == "Door" ? 1 : 0; }, 1, [](CKTV_OutData& r) { return r.IsNameDirty(); }, 1},
        {"IN L off", [](CKTV_OutData& r) { r.SetInLeftOff(0); }, [](CKTV_OutData& r) { return r.GetInLeft(); }, 1, [](CKTV_OutData& r) { return r.IsInputGroupDirty(); }, 1},
    };
    for (int synced : {0, 1}) {
        for (const SetterCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (synced ? " synced" : " not synced"));
            CKTV_OutData r;
            // The flag is set after r is built, so only the setter's own marking is under test.
            SyncedFlag = synced;
            c.set(r);
            EXPECT_EQ(c.stored(r), c.expected);
            EXPECT_EQ(c.flag(r), synced ? c.markedWhenSynced : 0);
        }
    }
}

TEST_F(OutData, GainZeroSetsTheGainOffFlag)
{
    // Gain 0 raises the gain-off flag and still stores 0. Any other gain clears the flag again.
    Rec().SetGain(0);
    EXPECT_EQ(Rec().GetGainOffFlag(), 1);
    EXPECT_EQ(Rec().GetGain(), 0);
    // StoreBasicItem writes the gain as a 16-bit value at OutRow::Gain in channel 2's row of
    // LiveParameterImage.
    Rec().StoreBasicItem(false);
    EXPECT_EQ(ReadI16(LiveParameterImage + OutputRowStart(2) + OutRow::Gain), 0);
    Rec().SetGain(600);
    EXPECT_EQ(Rec().GetGainOffFlag(), 0);
    EXPECT_EQ(Rec().GetGain(), 600);
}

TEST_F(OutData, LimiterThresholdAndReleaseCopyToTheLinkGroup)
{
    CKTV_Data model;
    SyncedFlag = 1;
    // Link entries of 0 put channels 3 and 5 in channel 0's group, so the group is channels 0, 3
    // and 5.
    ChannelLinkTable[3] = 0;
    ChannelLinkTable[5] = 0;
    // A threshold set on any member is copied to every member and marks each one. The other
    // channels keep 420 and stay clean.
    model.GetOutput(3)->SetLimiterThreshold(300);
    for (int c = 0; c < 12; ++c) {
        const bool member = c == 0 || c == 3 || c == 5;
        EXPECT_EQ(model.GetOutput(c)->GetLimiterThreshold(), member ? 300 : 420) << c;
        EXPECT_EQ(model.GetOutput(c)->IsLimiterDirty(), member ? 1 : 0) << c;
        // Clearing the marks lets the attack check below see only its own.
        model.GetOutput(c)->SetLimiterDirty(0);
    }
    // Attack is not shared: only channel 3 changes and only channel 3 is marked.
    model.GetOutput(3)->SetLimiterAttack(33);
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(model.GetOutput(c)->GetLimiterAttack(), c == 3 ? 33 : 20) << c;
        EXPECT_EQ(model.GetOutput(c)->IsLimiterDirty(), c == 3 ? 1 : 0) << c;
    }
    model.GetOutput(0)->SetLimiterRelease(4);  // copies attack 33 along with the rest
    EXPECT_EQ(model.GetOutput(5)->GetLimiterRelease(), 4);
    // The release copy brings channel 0's attack of 20 along, which overwrites the 33 on channel
    // 3.
    EXPECT_EQ(model.GetOutput(5)->GetLimiterAttack(), 20);
    EXPECT_EQ(model.GetOutput(3)->GetLimiterAttack(), 20);
}

TEST_F(OutData, ApplySpeakerTypeForEveryPosition)
{
    struct Pair {
        int hp, lp;
    };
    // Expected high-pass and low-pass frequencies, indexed by position 0 to 24.
    const Pair table[25] = {{20, 20000}, {3400, 20000}, {600, 1900},  {70, 320},   {600, 20000},
                            {70, 1900},  {70, 20000},   {3400, 20000}, {600, 1900}, {70, 320},
                            {600, 20000}, {70, 1900},   {70, 20000},   {3400, 20000}, {70, 320},
                            {70, 20000}, {3400, 20000}, {70, 320},     {70, 20000}, {3400, 20000},
                            {70, 320},   {70, 20000},   {27, 55},      {27, 55},    {27, 55}};
    SyncedFlag = 1;
    for (int p = 0; p <= 24; ++p) {
        SCOPED_TRACE(p);
        CKTV_OutData r;
        // ApplySpeakerType sets the position, both crossover frequencies, type 2 and slope 1, and
        // because SyncedFlag is 1 it also leaves a crossover send to claim.
        r.ApplySpeakerType(p);
        EXPECT_EQ(r.GetSpeakerPosition(), p);
        EXPECT_EQ(r.GetHighPass()->GetFreq(), table[p].hp);
        EXPECT_EQ(r.GetLowPass()->GetFreq(), table[p].lp);
        for (CFilter* f : {r.GetHighPass(), r.GetLowPass()}) {
            EXPECT_EQ(f->GetXoverType(), 2);
            EXPECT_EQ(f->GetSlope(), 1);
        }
        const bool tweeter = p == 1 || p == 7 || p == 13 || p == 16 || p == 19;
        // Positions 1, 7, 13, 16 and 19 give the high-pass drag style 11; every other position
        // gives 12.
        EXPECT_EQ(r.GetHighPass()->GetDragStyle(), tweeter ? 11 : 12);
        EXPECT_TRUE(r.ClaimCrossover());
    }
}

TEST_F(OutData, SetSpeakerTypeKeepsTheCrossoverAndMarksNothing)
{
    SyncedFlag = 1;
    // SetSpeakerType records only the position and the drag style. The high-pass stays at 20 Hz
    // and no crossover send is claimed.
    Rec().SetSpeakerType(13);
    EXPECT_EQ(Rec().GetSpeakerPosition(), 13);
    EXPECT_EQ(Rec().GetHighPass()->GetDragStyle(), 11);
    EXPECT_EQ(Rec().GetHighPass()->GetFreq(), 20);
    EXPECT_FALSE(Rec().ClaimCrossover());
}

TEST_F(OutData, ItemStoresLeaveForeignBytes)
{
    std::uint8_t* row = LiveParameterImage + OutputRowStart(2);
    // The row is filled with 0xC5 so that any byte a store touches shows up.
    for (int i = 0; i < OutputRowSize; ++i) row[i] = 0xC5;
    Rec().SetLimiterThreshold(123);
    // The limiter item writes the threshold at byte 280 and must stop short of byte 286.
    Rec().StoreLimiterItem(false);
    EXPECT_EQ(ReadI16(row + 280), 123);
    EXPECT_EQ(row[286], 0xC5);
    EXPECT_EQ(row[287], 0xC5);
    // A whole-row store also leaves bytes 286 to 295 alone. The byte just past the row must still
    // match the next row's first byte.
    Rec().StoreToImage();
    for (int i = 286; i < 296; ++i) EXPECT_EQ(row[i], 0xC5) << i;
    EXPECT_EQ(row[OutputRowSize], LiveParameterImage[OutputRowStart(3)]);
}

TEST_F(OutData, RowRoundTripIsByteExact)
{
    std::uint8_t row[OutputRowSize] = {};
    // Row layout: 31 band items of 8 bytes from byte 0, item 31 at 248, the crossover record at
    // 256, 16 mix bytes at 264, three 16-bit limiter values at 280, 282 and 284, and the name at
    // 288.
    for (int j = 0; j < 31; ++j) BandRecord{static_cast<std::int16_t>(100 + 50 * j), static_cast<std::int16_t>(420 + 10 * j), static_cast<std::int16_t>(j * 9), 2, 0}.Write(row + 8 * j);
    // Item 31 carries the delay in its bytes 4 and 5 (0x0780 is 1920) and the speaker position, 9,
    // in its last byte, as the checks below expect.
    const std::uint8_t item31[8] = {1, 1, 0x2C, 0x01, 0x80, 0x07, 1, 9};
    std::memcpy(row + 248, item31, 8);
    CrossoverRecord{80, 1, 3, 12000, 0, 4}.Write(row + 256);
    for (int k = 0; k < 16; ++k) row[264 + k] = static_cast<std::uint8_t>(5 * k);
    WriteI16(row + 280, 410);
    WriteI16(row + 282, 8);
    WriteI16(row + 284, 3);
    row[286] = 0x11;
    row[287] = 0x22;
    std::memcpy(row + 288, "Door L\0\0", 8);
    Rec().LoadFromRow(row);
    EXPECT_EQ(Rec().GetName(), "Door L");
    EXPECT_EQ(Rec().GetDelay(), 1920);
    EXPECT_EQ(Rec().GetSpeakerPosition(), 9);
    for (int i = 0; i < OutputFilterCount; ++i) EXPECT_FALSE(Rec().GetBand(i)->IsDirty()) << i;
    std::uint8_t* live = LiveParameterImage + OutputRowStart(2);
    // StoreToImage does not write bytes 286 to 295, so they are copied into the live row by hand
    // before the whole-row compare.
    std::memcpy(live + 286, row + 286, 10);
    Rec().StoreToImage();
    // Every byte must match, so a load keeps all raw fields, including the band items and the
    // crossover record.
    for (int i = 0; i < OutputRowSize; ++i) EXPECT_EQ(live[i], row[i]) << "row byte " << i;
}

TEST_F(OutData, SendCrossoverFinalSendsTheTargetsAndCleans)
{
    SyncedFlag = 1;
    Rec().GetHighPass()->SetFreq(5000, true);  // far above its 20 Hz: the sent frequency lags
    ASSERT_NE(Rec().GetHighPass()->GetSentFreq(), 5000);
    // SendCrossoverFinal puts the target frequency in the frame, not the lagging sent one. It then
    // sets the sent frequency to the target and clears the marks on both crossover filters.
    SendItemPtr item = Rec().SendCrossoverFinal();
    FrameView f(item);
    EXPECT_EQ(f.Class(), ClassOutput);
    EXPECT_EQ(f.Target(), 2);
    EXPECT_EQ(f.Item(), 32);
    EXPECT_EQ(f.PayloadI16(0), 5000);
    EXPECT_EQ(Rec().GetHighPass()->GetSentFreq(), 5000);
    EXPECT_FALSE(Rec().GetHighPass()->IsDirty());
    EXPECT_FALSE(Rec().GetLowPass()->IsDirty());
}

TEST_F(OutData, CopyEqFromTakesBandsCrossoversAndModeWithoutMarks)
{
    SyncedFlag = 1;
    CKTV_OutData other;
    other.GetBand(4)->SetGainSteps(260);
    other.GetLowPass()->SetFreq(8000, true);
    other.SetEqMode(1);
    Rec().SetGain(0);
    // CopyEqFrom takes bands, crossover and eq mode without marking anything, even under
    // SyncedFlag. The gain-off flag set just before belongs to this record and survives the copy.
    Rec().CopyEqFrom(other);
    EXPECT_EQ(Rec().GetBand(4)->GetGainSteps(), 260);
    EXPECT_EQ(Rec().GetLowPass()->GetFreq(), 8000);
    EXPECT_EQ(Rec().GetLowPass()->GetSentFreq(), 8000);
    EXPECT_EQ(Rec().GetEqMode(), 1);
    // Band 0's label mode comes out 1, matching the copied eq mode.
    EXPECT_EQ(Rec().GetBand(0)->GetLabelMode(), 1);
    EXPECT_EQ(Rec().GetGainOffFlag(), 1);
    EXPECT_FALSE(Rec().GetBand(4)->IsDirty());
}

TEST_F(OutData, BypassAllBandsTakesEveryFilter)
{
    Rec().GetBand(0)->SetGainSteps(250);
    // UpdateAllBypassed returns 1 only once BypassAllBands(1) has run. With band 0 at 250 steps it
    // returns 0.
    EXPECT_EQ(Rec().UpdateAllBypassed(), 0);
    Rec().BypassAllBands(1);
    EXPECT_EQ(Rec().UpdateAllBypassed(), 1);
    Rec().BypassAllBands(0);
    EXPECT_EQ(Rec().UpdateAllBypassed(), 0);
}

TEST_F(OutData, BandAccessorsStayInsideTheSet)
{
    EXPECT_NE(Rec().GetBand(32), nullptr);
    // Valid indexes run from 0 to 32: 31 bands, then the high-pass at 31 and the low-pass at 32.
    EXPECT_EQ(Rec().GetBand(33), nullptr);
    EXPECT_EQ(Rec().GetBand(-1), nullptr);
    // Index 31 is the high-pass, not a band, so StoreBandItem gives nullptr for it.
    EXPECT_EQ(Rec().StoreBandItem(31, 31), nullptr);
    EXPECT_EQ(Rec().GetHighPassIndex(), 31);
    EXPECT_EQ(Rec().GetLowPassIndex(), 32);
    EXPECT_EQ(Rec().GetHighPass()->GetKind(), FilterHighPass);
    EXPECT_EQ(Rec().GetLowPass()->GetKind(), FilterLowPass);
}

TEST_F(OutData, ValueTexts)
{
    // The default gain shows as 0.0dB, and gain 0 at the end shows as -60.0dB.
    EXPECT_EQ(Rec().FormatGain(), "0.0dB");
    // Delays in steps of 1/96 ms.
    Rec().SetDelay(105);
    // 105 / 96 is about 1.09, shown to one decimal as 1.1ms. 48 gives 0.5ms, and 1920 / 96 gives
    // 20.0ms.
    EXPECT_EQ(Rec().FormatDelay(), "1.1ms");
    Rec().SetDelay(48);
    EXPECT_EQ(Rec().FormatDelay(), "0.5ms");
    Rec().SetDelay(1920);
    EXPECT_EQ(Rec().FormatDelay(), "20.0ms");
    // The default threshold of 420 shows as 12.0dBu and the default attack of 20 as 14ms. Attack 2
    // shows as 0.5ms.
    EXPECT_EQ(Rec().FormatLimiterThreshold(), "12.0dBu");
    EXPECT_EQ(Rec().FormatLimiterAttack(), "14ms");
    Rec().SetLimiterAttack(2);
    EXPECT_EQ(Rec().FormatLimiterAttack(), "0.5ms");
    // The default release of 20 has no text, while release 5 is shown relative to the attack.
    EXPECT_EQ(Rec().FormatLimiterRelease(), "");
    Rec().SetLimiterRelease(5);
    EXPECT_EQ(Rec().FormatLimiterRelease(), "Atk * 32");
    EXPECT_EQ(Rec().FormatPolarity(), "Pol+");
    EXPECT_EQ(Rec().FormatOutputOn(), "On");
    EXPECT_EQ(Rec().FormatInLeft(), "1%");  // channel 2 takes IN L
    EXPECT_EQ(Rec().FormatInRight(), "0%");
    Rec().SetGain(0);
    EXPECT_EQ(Rec().FormatGain(), "-60.0dB");
}

}  // namespace
