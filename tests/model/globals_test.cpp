/*
 * Checks the shared globals: colour packing and channel accessors, the font table order, the
 * device address defaults, text shared across threads, number-to-text conversion, the reply status
 * bytes, the link and record resets, elapsed-time text and the fixed strings. The fixture calls
 * ResetGlobals before and after each test, so a value one test changes cannot leak into the next.
 */
#include "model/globals.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "link/link_state.h"

namespace {

class GlobalsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobals(); }
    void TearDown() override { ResetGlobals(); }
};

TEST_F(GlobalsTest, ColoursKeepTheirChannelOrder) {
    // Rgb packs red into the lowest byte and blue into the third, leaving the top byte zero: 227
    // is 0xE3, 228 is 0xE4 and 238 is 0xEE, giving 0x00EEE4E3.
    EXPECT_EQ(Rgb(227, 228, 238), 0x00EEE4E3u);  // red in the low byte
    EXPECT_EQ(BackgroundBrushColour, 0x00EEE4E3u);
    EXPECT_EQ(EffectCurveColour, 0xDCFF0000u);
    EXPECT_EQ(MicCurveColours[0], 0xFFFF8033u);
    EXPECT_EQ(MusicCurveColours[1], 0xFFDF127Bu);
    EXPECT_EQ(OutputCurveColours[0], 0xFF00AAF6u);
    EXPECT_EQ(OutputCurveColours[11], 0xFFEE6DA6u);
    EXPECT_EQ(MusicCurveColor, 0xFFEA7800u);
    // ArgbAlpha takes the top byte, and 0xDC is 220.
    EXPECT_EQ(ArgbAlpha(EffectCurveColour), 220u);
    EXPECT_EQ(ArgbRed(OutputCurveColours[9]), 0u);
    EXPECT_EQ(ArgbGreen(OutputCurveColours[9]), 112u);
    EXPECT_EQ(ArgbBlue(OutputCurveColours[9]), 237u);
}

TEST_F(GlobalsTest, FontsInCreationOrder) {
    const int expected[10][2] = {{14, 400}, {16, 400}, {108, 400}, {14, 400}, {12, 400},
                                 {15, 400}, {16, 700}, {24, 400}, {16, 400}, {16, 1200}};
    for (std::size_t i = 0; i < FontCreationOrder.size(); ++i) {
        EXPECT_STREQ(FontCreationOrder[i]->Face, "Arial");
        EXPECT_EQ(FontCreationOrder[i]->Height, expected[i][0]) << i;
        EXPECT_EQ(FontCreationOrder[i]->Weight, expected[i][1]) << i;
    }
    EXPECT_EQ(FontCreationOrder[9], &FontArial16Heavy);
}

TEST_F(GlobalsTest, DeviceAddressDefaultsAndOverride) {
    EXPECT_EQ(DeviceIpAddress.Get(), "10.10.100.254");
    EXPECT_EQ(DevicePort.load(), 8899);
    DeviceIpAddress = "127.0.0.1";
    DevicePort = 18899;
    EXPECT_EQ(std::string(DeviceIpAddress), "127.0.0.1");
    ResetGlobals();
    EXPECT_EQ(DeviceIpAddress.Get(), "10.10.100.254");
    EXPECT_EQ(DevicePort.load(), 8899);
}

TEST_F(GlobalsTest, SharedTextReadWhileWritten) {
    // The data lock sets the password on the UI thread while the frame builders read it.
    std::thread writer([] {
        // The writer swaps between two values of equal length, so any other non-empty read is a
        // torn string. An empty read is allowed because the reader can run before the first write,
        // and the reset leaves the password empty.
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

TEST_F(GlobalsTest, NumberToText) {
    struct Case {
        int value;
        int radix;
        const char* text;
    };
    // Hex results are padded to four digits, but longer results are not: 0x12345 gives five
    // digits. Negative values in radix 16 and 2 come out as their 32-bit two's complement, while
    // radix 10 keeps the minus sign. A radix of 1 or 37 gives an empty string.
    const Case cases[] = {
        {255, 16, "00FF"},    {0, 16, "0000"},        {0xABC, 16, "0ABC"},     {0x12345, 16, "12345"},
        {-1, 16, "FFFFFFFF"}, {-5, 10, "-5"},         {1234, 10, "1234"},      {5, 2, "101"},
        {35, 36, "Z"},        {10, 37, ""},           {10, 1, ""},             {-2, 2, "11111111111111111111111111111110"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberToText(c.value, c.radix), c.text) << c.value << " r" << c.radix;
}

TEST_F(GlobalsTest, ReplyStatusClearsAllFourteenBytes) {
    ReplyStatusFlags.Bytes[1] = 1;
    ReplyStatusFlags.Bytes[5] = 1;
    ReplyStatusFlags.AssemblerField = 0x0201;
    ReplyStatusFlags.SerialCounter = 0x0403;
    // The snapshot holds fourteen bytes, and each 16-bit field is stored low byte first:
    // AssemblerField 0x0201 fills bytes 10 and 11 with 1 and 2, and SerialCounter 0x0403 fills
    // bytes 12 and 13 with 3 and 4.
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

TEST_F(GlobalsTest, LinkResetsClearTheirOwnInts) {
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

    // ResetHexRecordState zeroes both the address and the data count of the record being parsed.
    FirmwareRecordState.Address = 0x08004000;
    FirmwareRecordState.DataCount = 12;
    ResetHexRecordState();
    EXPECT_EQ(FirmwareRecordState.Address, 0u);
    EXPECT_EQ(FirmwareRecordState.DataCount, 0);
}

TEST_F(GlobalsTest, ElapsedSecondsText) {
    CounterFrequency = 1000;
    // 1500 ticks at 1000 ticks per second is 1.5 seconds, printed with six decimals and a trailing
    // space. A zero frequency gives zero seconds.
    EXPECT_EQ(FormatElapsedSeconds(1500), "延时(秒)=1.500000 ");
    CounterFrequency = 0;
    EXPECT_EQ(FormatElapsedSeconds(1500), "延时(秒)=0.000000 ");
    ResetGlobals();
    const auto a = ReadPerformanceCounter();
    // Two reads in a row must never go backwards.
    EXPECT_GE(ReadPerformanceCounter(), a);
}

TEST_F(GlobalsTest, FixedTexts) {
    // The strings must match exactly, including the trailing space in PcVersionCode.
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
