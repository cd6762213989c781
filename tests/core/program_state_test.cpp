/*
 * Tests that ResetAll returns every piece of process-wide program state to its start value, and
 * checks the small helpers that sit beside that state: colour packing, number text, reply-status
 * bytes, the link and firmware-record resets, elapsed-time text and fixed strings. The fixture
 * resets before and after each test, so every test starts from the defaults and leaves them for
 * the next, whatever order gtest runs them in. ResetAllStep objects add their own reset work to
 * ResetAll, and the second test relies on that.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "core/reset_all.h"
#include "link/firmware_record_state.h"
#include "link/link_state.h"
#include "link/performance_counter.h"
#include "link/reply_status.h"
#include "link/serial_link.h"
#include "model/curve_colours.h"
#include "model/input_choice.h"
#include "model/ktv_data.h"
#include "model/names.h"
#include "model/number_text.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "model/ui_text.h"
#include "model/view_selection.h"
#include "protocol/device_frame.h"

namespace {

class ProgramStateTest : public ::testing::Test {
protected:
    // Both hooks matter: all these owners are globals, so a test that changes one and then fails
    // mid-way would otherwise leak its change into later tests.
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
};

// One value of each owner, changed and checked after ResetAll: a state that a new reset forgets
// shows here as the one case that fails.
TEST_F(ProgramStateTest, ResetAllPutsEveryOwnersStateBack) {
    // change writes a value that is not the start value, and atStart tests for the exact start
    // value, such as 5 for channel link 5 or 1 for the input source.
    struct Case {
        const char* what;
        void (*change)();
        bool (*atStart)();
    };
    const Case cases[] = {
        {"live image", [] { LiveParameterImage[1736] = 0x21; }, [] { return LiveParameterImage[1736] == 0; }},
        {"preset images", [] { PresetImages[3 * ImageSize + 7] = 9; }, [] { return PresetImages[3 * ImageSize + 7] == 0; }},
        {"frame header", [] { FrameHeader[3] = 0; }, [] { return FrameHeader[3] == FrameStartByte; }},
        {"state flags", [] { StateFlags[StateDataLockOn] = 1; }, [] { return StateFlags[StateDataLockOn].load() == 0; }},
        {"synced flag", [] { SyncedFlag = 1; }, [] { return SyncedFlag.load() == 0; }},
        {"language", [] { LanguageFlag = 2; }, [] { return LanguageFlag.load() == 0; }},
        {"lock password", [] { LockPassword = "123456"; }, [] { return LockPassword.Get().empty(); }},
        {"unlock input", [] { UnlockInput = "999999"; }, [] { return UnlockInput.Get() == DefaultUnlockInput; }},
        {"image changed", [] { ImageChangedFlag = 1; }, [] { return ImageChangedFlag.load() == 0; }},
        {"channel links", [] { ChannelLinkTable[5] = 0; }, [] { return ChannelLinkTable[5].load() == 5; }},
        {"system rows", [] { SystemRows.levelRow[6] = 1; }, [] { return SystemRows.levelRow[6] == 0; }},
        {"poll block", [] { PollStatusBlock[2] = 7; }, [] { return PollStatusBlock[2] == 0; }},
        {"shown name", [] { ShownPresetName = "Live"; }, [] { return ShownPresetName.Get().empty(); }},
        {"speaker positions", [] { SpeakerAssignment(3) = 12; }, [] { return SpeakerAssignment(3) == 0; }},
        {"selected channel", [] { SelectedOutputChannel = 4; }, [] { return SelectedOutputChannel.load() == 0; }},
        {"input source", [] { CurrentInputSource = 3; }, [] { return CurrentInputSource.load() == 1; }},
        {"link type", [] { LinkType = LinkNetwork; }, [] { return LinkType.load() == LinkNone; }},
        {"device connected", [] { DeviceConnected = 1; }, [] { return DeviceConnected.load() == 0; }},
        {"link ints", [] { UsbLinkFlags[1] = 1; }, [] { return UsbLinkFlags[1].load() == 0; }},
        {"device address", [] { DeviceIpAddress = "127.0.0.1"; },
         [] { return DeviceIpAddress.Get() == DefaultDeviceIpAddress; }},
        {"device port", [] { DevicePort = 18899; }, [] { return DevicePort.load() == DefaultDevicePort; }},
        {"device lists", [] { DeviceListA.push_back("/dev/hidraw3"); }, [] { return DeviceListA.empty(); }},
        {"reply status", [] { ReplyStatusFlags.Bytes[5] = 1; }, [] { return ReplyStatusFlags.Bytes[5].load() == 0; }},
        {"firmware record", [] { FirmwareRecordState.DataCount = 4; }, [] { return FirmwareRecordState.DataCount == 0; }},
        {"counter rate", [] { CounterFrequency = 1000; }, [] { return CounterFrequency.load() == 1000000000; }},
        {"com port", [] { RememberedComPort = "ttyUSB0"; }, [] { return RememberedComPort.Get() == NoComPortName; }},
    };
    // Each change is confirmed first, so a case whose change leaves the value at its start cannot
    // pass without testing the reset.
    for (const Case& c : cases) {
        c.change();
        EXPECT_FALSE(c.atStart()) << c.what << ": the change did not take";
    }
    // A single reset must undo all the changes together, so it shows whether any owner's reset
    // step is missing.
    ResetAll();
    for (const Case& c : cases) EXPECT_TRUE(c.atStart()) << c.what << " was not reset";
}

int extraState = 0;
// Constructing this object at namespace scope is what makes the ResetAll calls below also zero
// extraState.
const ResetAllStep resetExtra{[] { extraState = 0; }};

TEST_F(ProgramStateTest, RegisteredStepsRunWithResetAll) {
    extraState = 5;
    ResetAll();
    EXPECT_EQ(extraState, 0);
    // The ResetAll that follows has nothing to check; the test only needs it to return without
    // calling the null step.
    const ResetAllStep nothing{nullptr};  // refused quietly
    ResetAll();
}

TEST_F(ProgramStateTest, ColoursKeepTheirChannelOrder) {
    // Worked example: 227 is 0xE3, 228 is 0xE4 and 238 is 0xEE, so the bytes pack from blue down
    // to red as 0x00EEE4E3.
    EXPECT_EQ(Rgb(227, 228, 238), 0x00EEE4E3u);  // red in the low byte
    EXPECT_EQ(EffectCurveColour, 0xDCFF0000u);
    EXPECT_EQ(MicCurveColours[0], 0xFFFF8033u);
    EXPECT_EQ(MusicCurveColours[1], 0xFFDF127Bu);
    EXPECT_EQ(OutputCurveColours[0], 0xFF00AAF6u);
    EXPECT_EQ(OutputCurveColours[11], 0xFFEE6DA6u);
    // The accessors read ARGB, with alpha in the top byte: 0xDC is 220, and OutputCurveColours[9]
    // splits into red 0, green 0x70 (112) and blue 0xED (237).
    EXPECT_EQ(ArgbAlpha(EffectCurveColour), 220u);
    EXPECT_EQ(ArgbRed(OutputCurveColours[9]), 0u);
    EXPECT_EQ(ArgbGreen(OutputCurveColours[9]), 112u);
    EXPECT_EQ(ArgbBlue(OutputCurveColours[9]), 237u);
}

TEST_F(ProgramStateTest, DeviceAddressDefaultsAndOverride) {
    EXPECT_EQ(DeviceIpAddress.Get(), "10.10.100.254");
    EXPECT_EQ(DevicePort.load(), 8899);
    DeviceIpAddress = "127.0.0.1";
    DevicePort = 18899;
    // The conversion to std::string reads the value just as Get does.
    EXPECT_EQ(std::string(DeviceIpAddress), "127.0.0.1");
    ResetAll();
    EXPECT_EQ(DeviceIpAddress.Get(), "10.10.100.254");
    EXPECT_EQ(DevicePort.load(), 8899);
}

// The writer switches between two values of the same length. A read that is neither value, and is
// not the empty start value, must be a mix of two writes.
TEST_F(ProgramStateTest, SharedTextReadWhileWritten) {
    // The data lock sets the password on the UI thread while the frame builders read it.
    std::thread writer([] {
        for (int i = 0; i < 2000; ++i) LockPassword = (i % 2) ? "123456" : "654321";
    });
    int torn = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::string p = LockPassword.Get();
        if (!p.empty() && p != "123456" && p != "654321") ++torn;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
}

// Hex results are padded to at least four digits, but 0x12345 keeps all five. Negative values in
// radix 2 or 16 show their 32-bit two's complement, while radix 10 uses a minus sign. Radices 1
// and 37 give empty text, and 35 in radix 36 is the single digit Z.
TEST_F(ProgramStateTest, NumberToText) {
    struct Case {
        int value;
        int radix;
        const char* text;
    };
    const Case cases[] = {
        {255, 16, "00FF"},    {0, 16, "0000"},        {0xABC, 16, "0ABC"},     {0x12345, 16, "12345"},
        {-1, 16, "FFFFFFFF"}, {-5, 10, "-5"},         {1234, 10, "1234"},      {5, 2, "101"},
        {35, 36, "Z"},        {10, 37, ""},           {10, 1, ""},             {-2, 2, "11111111111111111111111111111110"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberToText(c.value, c.radix), c.text) << c.value << " r" << c.radix;
}

// The two 16-bit fields sit low byte first in snapshot bytes 10 to 13: 0x0201 gives 1 then 2, and
// 0x0403 gives 3 then 4.
TEST_F(ProgramStateTest, ReplyStatusClearsAllFourteenBytes) {
    ReplyStatusFlags.Bytes[1] = 1;
    ReplyStatusFlags.Bytes[5] = 1;
    ReplyStatusFlags.AssemblerField = 0x0201;
    ReplyStatusFlags.SerialCounter = 0x0403;
    const auto before = ReplyStatusFlags.Snapshot();
    EXPECT_EQ(before[1], 1);
    EXPECT_EQ(before[5], 1);
    EXPECT_EQ(before[10], 1);
    EXPECT_EQ(before[11], 2);
    EXPECT_EQ(before[12], 3);
    EXPECT_EQ(before[13], 4);
    ClearReplyStatus();
    for (std::uint8_t b : ReplyStatusFlags.Snapshot()) EXPECT_EQ(b, 0);
}

// Each link reset clears only the ints it owns, so either one can run without disturbing the other
// link.
TEST_F(ProgramStateTest, LinkResetsClearTheirOwnInts) {
    NetLinkUp = 1;
    NetLinkSpareFlags[0] = 1;
    NetLinkSpareFlags[1] = 1;
    UsbLinkFlags[2] = 1;
    ResetNetLinkFlags();
    EXPECT_EQ(NetLinkUp.load(), 0);
    EXPECT_EQ(NetLinkSpareFlags[0].load() + NetLinkSpareFlags[1].load(), 0);
    EXPECT_EQ(UsbLinkFlags[2].load(), 1);  // the USB ints are the other reset's
    ResetUsbLinkFlags();
    EXPECT_EQ(UsbLinkFlags[2].load(), 0);

    // The hex-record reset clears both the address and the data count.
    FirmwareRecordState.Address = 0x08004000;
    FirmwareRecordState.DataCount = 12;
    ResetHexRecordState();
    EXPECT_EQ(FirmwareRecordState.Address, 0u);
    EXPECT_EQ(FirmwareRecordState.DataCount, 0);
}

TEST_F(ProgramStateTest, ElapsedSecondsText) {
    // Elapsed text is ticks divided by CounterFrequency, printed with six decimals: 1500 / 1000
    // gives 1.500000. A zero frequency gives 0.000000 rather than a division fault.
    CounterFrequency = 1000;
    EXPECT_EQ(FormatElapsedSeconds(1500), "延时(秒)=1.500000 ");
    CounterFrequency = 0;
    EXPECT_EQ(FormatElapsedSeconds(1500), "延时(秒)=0.000000 ");
    // ResetAll puts the counter rate back before the counter is read, and two reads in a row must
    // not go backwards.
    ResetAll();
    const auto a = ReadPerformanceCounter();
    EXPECT_GE(ReadPerformanceCounter(), a);
}

// The strings are compared exactly, trailing spaces included. The last two checks are the
// fixture's reset state, not fixed texts.
TEST_F(ProgramStateTest, FixedTexts) {
    EXPECT_STREQ(PcVersionCode, "DORI-ZO1.01 ");
    EXPECT_STREQ(FirmwareVersionCode, "DORO-VO1.10 (P47)");
    EXPECT_STREQ(ModelName, "VOXA218K");
    EXPECT_STREQ(MachineTypeName, "VOXA218K");
    EXPECT_STREQ(CompleteFileFilter, ".qpja|*.qpja||");
    EXPECT_STREQ(MapFileExt, "jssh");
    EXPECT_STREQ(UsbFailTextEn, "Connection failure!");
    EXPECT_STREQ(NotConnectedTextEn, "Not connected devices");
    EXPECT_EQ(LockPassword.Get(), "");
    EXPECT_TRUE(DeviceListA.empty());
}

}  // namespace
