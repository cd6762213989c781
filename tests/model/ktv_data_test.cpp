/*
 * Drives the model's scan one frame at a time through NextCommand and checks what it emits: idle
 * polls when nothing is marked, nothing before synchronisation, a fixed priority across music
 * inputs, outputs and system requests, octave stepping of filter frequencies, gain codes, the
 * preset-name steps, and loading and accessors. The Scan fixture gives each test a quiet model
 * from StartQuietModel and a RecordingViewPort that collects posted messages. Drain pulls frames
 * until the idle poll. StepOf reduces each frame to a (class, target, item) triple, so emission
 * orders compare as plain vectors. Tests also set and read shared globals such as
 * ImageChangedFlag, StateFlags, SystemRows and LiveParameterImage directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "model/curve_colours.h"
#include "protocol/device_frame.h"
#include "protocol/model_messages.h"
#include "support/model_world.h"

namespace {

using Step = std::tuple<int, int, int>;  // class, channel or system item, item

// Only the class, target and item of the frame are kept; the payload is dropped.
Step StepOf(const SendItemPtr& item)
{
    FrameView f(item);
    return {f.Class(), f.Target(), f.Item()};
}

class Scan : public ::testing::Test {
protected:
    void SetUp() override { model = StartQuietModel(); }
    void TearDown() override { model.reset(); }

    // Scans until the idle poll; the frames before it.
    std::vector<Step> Drain(int limit = 200)
    {
        std::vector<Step> steps;
        // The limit of 200 stops a scan that never goes idle. A null item fails the test and ends
        // the drain.
        for (int i = 0; i < limit; ++i) {
            SendItemPtr item = model->NextCommand();
            EXPECT_TRUE(item);
            // The idle poll itself is not added to the returned steps.
            if (!item || FrameView(item).IsIdlePoll()) return steps;
            steps.push_back(StepOf(item));
        }
        ADD_FAILURE() << "the scan never went idle";
        return steps;
    }

    RecordingViewPort view;
    std::unique_ptr<CKTV_Data> model;
};

TEST_F(Scan, CleanModelPollsAndChangesNothing)
{
    const std::vector<std::uint8_t> before(LiveParameterImage, LiveParameterImage + ImageSize);
    // A clean model answers with idle polls only. It sets no flag, posts nothing and leaves the
    // live image byte for byte as it was.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(FrameView(model->NextCommand()).IsIdlePoll());
    EXPECT_EQ(ImageChangedFlag.load(), 0);
    EXPECT_TRUE(view.Posted().empty());
    EXPECT_EQ(0, std::memcmp(before.data(), LiveParameterImage, ImageSize));
}

TEST_F(Scan, EditsBeforeSynchronisationAreNotSent)
{
    // With the device not yet synchronised, setters still store their values, but the scan must
    // emit nothing.
    SyncedFlag = 0;
    model->GetOutput(3)->SetGain(500);
    model->GetOutput(3)->SetMixLevel(9, 7);
    model->GetMusicInput(1)->SetLevelDbu(100);
    model->GetOutput(0)->GetBand(4)->SetGainSteps(260);
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(model->GetOutput(3)->GetGain(), 500);  // stored all the same
}

struct PriorityCase {
    const char* name;
    std::function<void(CKTV_Data&)> setup;
    std::vector<Step> expected;
};

TEST_F(Scan, PriorityOrder)
{
    const PriorityCase cases[] = {
        {"music 2 basic before output 1 gain",
         [](CKTV_Data& m) {
             m.GetOutput(0)->SetGain(500);
             m.GetMusicInput(1)->SetOn(0);
         },
         {{ClassMusic, 1, 31}, {ClassOutput, 0, 31}}},
        {"output name, basic, limiter",
         [](CKTV_Data& m) {
             m.GetOutput(2)->SetLimiterAttack(30);
             m.GetOutput(2)->SetPolarity(1);
             m.GetOutput(2)->SetName("X");
         },
         {{ClassOutput, 2, 36}, {ClassOutput, 2, 31}, {ClassOutput, 2, 35}}},
        {"crossover, mix 1-8, mix 9-16 with entry 36 clear",
         [](CKTV_Data& m) {
             StateFlags[StateMixBeforeCrossover] = 0;
             // Mix level 12 is set before level 2, yet item 33 (mixes 1 to 8) precedes item 34
             // (mixes 9 to 16).
             m.GetOutput(5)->SetMixLevel(12, 3);
             m.GetOutput(5)->SetMixLevel(2, 3);
             m.GetOutput(5)->GetLowPass()->SetFreq(19000, true);
         },
         // A lower crossover frequency within an octave steps once, so its item goes out twice.
         {{ClassOutput, 5, 32}, {ClassOutput, 5, 32}, {ClassOutput, 5, 33}, {ClassOutput, 5, 34}}},
        {"mix 1-8, mix 9-16, crossover with entry 36 set",
         [](CKTV_Data& m) {
             // With this flag set, the order reverses: both mix items go out before the crossover,
             // and the lower 18000 Hz also steps once.
             StateFlags[StateMixBeforeCrossover] = 1;
             m.GetOutput(5)->GetLowPass()->SetFreq(18000, true);
             m.GetOutput(5)->SetMixLevel(12, 4);
             m.GetOutput(5)->SetMixLevel(2, 4);
         },
         {{ClassOutput, 5, 33}, {ClassOutput, 5, 34}, {ClassOutput, 5, 32}, {ClassOutput, 5, 32}}},
        {"requests 24, 26, 25, then the preset name",
         [](CKTV_Data&) {
             PresetNameSendPending = 1;
             StateFlags[StateRequestInputRow] = 1;
             StateFlags[StateRequestOptionRow] = 1;
             // The three row requests go out as level, option, input, whatever order they were set
             // in. The pending preset name follows after all three.
             StateFlags[StateRequestLevelRow] = 1;
         },
         {{ClassSystem, SysLevelRow, 0}, {ClassSystem, SysOptionRow, 0}, {ClassSystem, SysInputRow, 0},
          {ClassSystem, SysPresetName, 0}}},
        {"music level, then music bands, then outputs; lower channels first",
         [](CKTV_Data& m) {
             m.GetOutput(1)->GetBand(0)->SetGainSteps(210);
             m.GetOutput(0)->GetBand(30)->SetGainSteps(210);
             m.GetMusicInput(3)->GetBand(2)->SetGainSteps(210);
             // Music comes before outputs. Within a class, a lower channel wins over a lower band:
             // output 1 band 31 goes out before output 2 band 1.
             m.GetMusicInput(3)->SetLevelDbu(90);
         },
         {{ClassMusic, 3, 33}, {ClassMusic, 3, 2}, {ClassOutput, 0, 30}, {ClassOutput, 1, 0}}},
    };
    for (const PriorityCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is cleared before each case so that only the two crossover cases see it set.
        // All cases share one model, and each drain leaves no marks behind.
        StateFlags[StateMixBeforeCrossover] = 0;
        c.setup(*model);
        EXPECT_EQ(Drain(), c.expected);
        // Item emissions mark the live data changed; system requests do not.
        EXPECT_EQ(ImageChangedFlag.load(), std::get<0>(c.expected.front()) == ClassSystem ? 0 : 1);
        // The flag is cleared again so the next case's check starts from 0.
        ImageChangedFlag = 0;
    }
}

TEST_F(Scan, EmittedItemCarriesTheRecordsBytesAndSetsImageChanged)
{
    model->GetOutput(4)->SetGain(0);
    // Gain and delay share basic item 31, so both edits leave in a single frame. That item starts
    // at byte 31 × 8 = 248 of the row.
    model->GetOutput(4)->SetDelay(960);
    SendItemPtr item = model->NextCommand();
    FrameView f(item);
    ASSERT_EQ(StepOf(item), Step(ClassOutput, 4, 31));
    const std::uint8_t* row = LiveParameterImage + OutputRowStart(4);
    EXPECT_EQ(0, std::memcmp(f.Payload(), row + 248, 8));
    EXPECT_EQ(f.PayloadI16(2), 0);  // gain 0 while the gain-off flag is set
    EXPECT_EQ(f.PayloadI16(4), 960);
    EXPECT_EQ(ImageChangedFlag.load(), 1);
}

TEST_F(Scan, OctaveSteppingFrom20To20000)
{
    CFilter* band = model->GetOutput(0)->GetBand(0);
    // Output 1's first band starts out sending 20 Hz.
    ASSERT_EQ(band->GetSentFreq(), 20);
    band->SetFreq(20000, true);
    // Each frame doubles the last frequency sent, until the next doubling would pass the target.
    // 10240 × 2 = 20480 overshoots, so 20000 is sent directly, and it is expected twice before the
    // band clears.
    const int expected[] = {40, 80, 160, 320, 640, 1280, 2560, 5120, 10240, 20000, 20000};
    for (int sent : expected) {
        SendItemPtr item = model->NextCommand();
        ASSERT_EQ(StepOf(item), Step(ClassOutput, 0, 0));
        EXPECT_EQ(FrameView(item).PayloadI16(0), sent);
    }
    EXPECT_FALSE(band->IsDirty());
    // If ImageChangedFlag stayed set, the next poll could be a preset-name frame (see
    // PresetNameSteps) instead of the idle poll.
    ImageChangedFlag = 0;
    EXPECT_TRUE(FrameView(model->NextCommand()).IsIdlePoll());
}

// A band's gain runs from -20.0 dB to +20.0 dB in 401 steps of 0.1 dB, and the gain code the
// device and the files take is 400 at -20.0 dB, one more for each step: step i is code 400 + i.
// Every step set on a band is the step the band reads back, and that code goes out in the band's
// item and stays in the live image.
TEST_F(Scan, EveryGainStepReachesTheDeviceAsItsOwnCode)
{
    // Steps 0 to 400 map to codes 400 to 800. Step 200 is 0 dB and code 600.
    constexpr int StepCount = 401, LowestCode = 400;
    const struct {
        const char* name;
        int dataClass, channel, item, rowStart;
        // Picks the band under test, so the output case and the music case run through the same
        // loop.
        CFilter* (*band)(CKTV_Data&);
    } cases[] = {
        {"output CH12 band 9", ClassOutput, 11, 8, OutputRowStart(11),
         [](CKTV_Data& m) { return m.GetOutput(11)->GetBand(8); }},
        {"music input 2 band 20", ClassMusic, 1, 19, InputRowStart(1),
         [](CKTV_Data& m) { return m.GetMusicInput(1)->GetBand(19); }},
    };
    for (const auto& c : cases) {
        CFilter* band = c.band(*model);
        int wrong = 0;
        for (int step = 0; step < StepCount; ++step) {
            const int code = LowestCode + step;
            band->SetGainSteps(step);
            const int readBack = band->GetGainSteps();
            SendItemPtr item = model->NextCommand();
            ASSERT_EQ(StepOf(item), Step(c.dataClass, c.channel, c.item)) << c.name << " step " << step;
            const int sent = FrameView(item).PayloadI16(2);
            // The gain is the band record's second 16-bit field, at byte 2. For the output case
            // that is item 8 of channel 12's row.
            const int held = ReadI16(LiveParameterImage + c.rowStart + BandRecord::Size * c.item + 2);
            if (readBack != step || sent != code || held != code) ++wrong;
            EXPECT_EQ(readBack, step) << c.name << " at " << (step - 200) / 10.0 << " dB";
            EXPECT_EQ(sent, code) << c.name << " step " << step << " sent";
            EXPECT_EQ(held, code) << c.name << " step " << step << " in the live image";
            // Setting one gain must mark exactly one item, so the next poll has to be idle.
            ASSERT_TRUE(FrameView(model->NextCommand()).IsIdlePoll()) << c.name << " step " << step;
        }
        // Counts every step that went wrong, as a one-line summary after the individual checks.
        EXPECT_EQ(wrong, 0) << c.name << ": steps that went out wrong";
    }
}

struct NameCase {
    int imageChanged;
    const char* liveName;
    int currentPreset;
    const char* shown;
    bool frame;
    const char* nameAfter;
    const char* shownAfter;
};

TEST_F(Scan, PresetNameSteps)
{
    // Columns: change flag, live name and current preset before the poll, shown name, whether a
    // name frame is expected, then the live and shown names afterwards. A changed image with a
    // non-custom live name turns it into "Custom". A current preset of 0 brings the shown name
    // into line with the live one.
    const NameCase cases[] = {
        {0, "Rock", 3, "Rock", false, "Rock", "Rock"},
        {1, "Rock", 0, "Rock", true, "Custom", "Rock"},
        {1, "Custom", 2, "Rock", true, "Custom", "Rock"},
        {1, "Custom", 0, "Rock", true, "Custom", "Custom"},
        {1, "Custom", 0, "Custom", false, "Custom", "Custom"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string(c.liveName) + "/" + c.shown);
        ImageChangedFlag = c.imageChanged;
        StringToField(LiveParameterImage, PresetNameSize, c.liveName);
        SystemRows.currentPreset = static_cast<std::uint8_t>(c.currentPreset);
        ShownPresetName.Set(c.shown);
        view.Clear();
        SendItemPtr item = model->NextCommand();
        FrameView f(item);
        if (c.frame) {
            EXPECT_EQ(StepOf(item), Step(ClassSystem, SysPresetName, 0));
            // A name frame is 32 bytes long, against 24 for an item frame. Its payload begins with
            // the live name field.
            EXPECT_EQ(f.length, 32);
            EXPECT_EQ(view.Posted(), (std::vector<PostedMessage>{{WM_PRESET_NAME_CHANGED, 0, 0}}));
            EXPECT_EQ(0, std::memcmp(f.Payload(), LiveParameterImage, 15));
        } else {
            EXPECT_TRUE(f.IsIdlePoll());
            EXPECT_TRUE(view.Posted().empty());
        }
        EXPECT_EQ(FieldToString(LiveParameterImage, PresetNameSize), c.nameAfter);
        EXPECT_EQ(ShownPresetName.Get(), c.shownAfter);
        // The name steps never clear ImageChangedFlag.
        EXPECT_EQ(ImageChangedFlag.load(), c.imageChanged);
    }
}

TEST_F(Scan, CurrentPresetLoopEndsThroughThePendingFlag)
{
    ImageChangedFlag = 1;
    StringToField(LiveParameterImage, PresetNameSize, "Custom");
    ShownPresetName.Set("Custom");
    SystemRows.currentPreset = 4;
    EXPECT_EQ(StepOf(model->NextCommand()), Step(ClassSystem, SysPresetName, 0));
    PresetNameSendPending = 1;  // what the view does on the posted message
    // Setting the pending flag, as the view does, sends the name once more and zeroes the current
    // preset. Only then does the scan go idle, which ends the loop.
    EXPECT_EQ(StepOf(model->NextCommand()), Step(ClassSystem, SysPresetName, 0));
    EXPECT_EQ(SystemRows.currentPreset, 0);
    EXPECT_TRUE(FrameView(model->NextCommand()).IsIdlePoll());
}

TEST_F(Scan, LoadSelectorReloadsTheEffectOnlyFor0And6)
{
    for (int selector : {-1, 0, 1, 5, 6}) {
        SCOPED_TRACE(selector);
        std::vector<std::uint8_t> image(LiveParameterImage, LiveParameterImage + ImageSize);
        // Parameter 1 is set to 77 in the copy only, so a reload shows up as 77.
        image[EffectOffset + EffectArea::ParamOffset[1]] = 77;
        model->LoadFromImage(LiveParameterImage, 0);  // parameter 1 back to the live image's 0
        const int before = model->GetEffect().GetParam(1);
        model->LoadFromImage(image.data(), selector);
        // Selectors -1, 1 and 5 must leave the effect exactly as it was.
        const bool reloaded = selector == 0 || selector == 6;
        EXPECT_EQ(model->GetEffect().GetParam(1), reloaded ? 77 : before);
    }
    model->LoadFromImage(nullptr, 0);  // nothing happens
}

TEST_F(Scan, SetAllDirtyClearsEverythingButStepsLeft)
{
    model->GetOutput(1)->SetGain(10);
    model->GetOutput(1)->SetName("Z");
    model->GetMusicInput(0)->SetLevelDbu(5);
    model->GetOutput(2)->GetBand(3)->SetFreq(20000, true);  // far from its 40 Hz: steps left
    StateFlags[StateRequestInputRow] = 1;
    // SetAllDirty(0) must clear both request flags, including the input request that was set
    // before the call.
    model->SetAllDirty(0);
    EXPECT_EQ(StateFlags[StateRequestLevelRow].load(), 0);
    EXPECT_EQ(StateFlags[StateRequestInputRow].load(), 0);
    // The name keeps its mark; the stepping band stays dirty; nothing else is left.
    const std::vector<Step> steps = Drain();
    ASSERT_FALSE(steps.empty());
    // The name mark goes out first. Every frame after it is output 3 band 4 stepping toward 20000
    // Hz.
    EXPECT_EQ(steps.front(), Step(ClassOutput, 1, 36));
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i], Step(ClassOutput, 2, 3));
}

TEST_F(Scan, AccessorsRefuseIndexesOutsideTheRoutes)
{
    // The edge cases: music index 4, output 12, mic 1, output band 33 and mic band 11 all return
    // null. Music index 3 does not.
    EXPECT_EQ(model->GetMusicInput(4), nullptr);
    EXPECT_EQ(model->GetMusicInput(-1), nullptr);
    EXPECT_EQ(model->GetOutput(12), nullptr);
    EXPECT_EQ(model->GetMicInput(1), nullptr);
    EXPECT_EQ(model->GetOutput(0)->GetBand(33), nullptr);
    EXPECT_EQ(model->GetMicInput(0)->GetBand(11), nullptr);
    EXPECT_NE(model->GetMusicInput(3), nullptr);
}

TEST_F(Scan, LinkTableAndLrFlag)
{
    LiveParameterImage[LrLinkFlagOffset] = 1;
    ChannelLinkTable[3] = 0;
    // The rebuild takes LrLinkOn from the image byte. It points every entry back at itself, which
    // undoes the 3 → 0 link set above.
    model->BuildChannelLinkTable();
    EXPECT_EQ(LrLinkOn.load(), 1);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(ChannelLinkTable[static_cast<std::size_t>(i)].load(), i);
        EXPECT_EQ(ChannelLinkRecords[static_cast<std::size_t>(i)], model->GetOutput(i));
    }
}

TEST_F(Scan, RouteIdentities)
{
    EXPECT_EQ(model->GetMusicInput(3)->GetName(), "Music 4");  // the input name is never loaded
    EXPECT_EQ(model->GetMicInput(0)->GetName(), "");            // the mic's is
    CKTV_Data fresh;  // before any load: the route's identities, music 1's gain 450
    EXPECT_EQ(fresh.GetMicInput(0)->GetName(), "Mic 1");
    EXPECT_EQ(fresh.GetMusicInput(0)->GetGain(), 450);
    EXPECT_EQ(fresh.GetOutput(4)->GetName(), "Center");
    EXPECT_EQ(fresh.GetOutput(6)->GetName(), "");
    EXPECT_EQ(fresh.GetOutput(0)->GetColor(), Rgb(255, 0, 0));
    // Channel 1 takes the start-up position 22: a 27/55 Hz pair.
    EXPECT_EQ(fresh.GetOutput(0)->GetHighPass()->GetFreq(), 27);
    EXPECT_EQ(fresh.GetOutput(0)->GetLowPass()->GetFreq(), 55);
    EXPECT_EQ(fresh.GetOutput(0)->GetInLeftOff(), 0);
    EXPECT_EQ(fresh.GetOutput(1)->GetInRightOff(), 0);
    // Output 7 starts with its left input off, while outputs 1 and 2 start with theirs on.
    EXPECT_EQ(fresh.GetOutput(6)->GetInLeftOff(), 1);
}

}  // namespace
