// Frames leave the program byte for byte as the device expects them: header, payload, checksum,
// end byte, link flag and the data-lock scrambling.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/reset_all.h"
#include "model/frame_builders.h"
#include "model/ktv_data.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/system_rows.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the byte layout of every frame a builder returns: the 78 78 78 EE start, byte 4, slot,
// class, row and item bytes, the link flag in byte 10, a little-endian payload length, the payload
// taken from the live or a preset image, an XOR check byte and an 0xAA end byte. FrameOf copies an
// item's frame into a vector, Hex turns spaced hex text into bytes for the golden frames, and
// ExpectWellFormed checks the parts that every frame shares. The fixture fills the live and preset
// images with position-based patterns and gives each output channel its own link group, so a wrong
// offset or a stray link flag shows up as a mismatch. The data-lock tests set the password and
// state flags that the builders read.
Bytes FrameOf(const SendItemPtr& item) {
    // A builder given arguments it refuses returns no item, and the empty vector lets the
    // comparisons fail instead of reading through a null item.
    if (!item)
        return {};
    return Bytes(item->GetFrame(), item->GetFrame() + item->GetLength());
}

// Reads two hex digits at a time and skips the spaces between pairs; std::stoi with base 16 takes
// upper and lower case alike.
Bytes Hex(const std::string& text) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < text.size() + 1;) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i >= text.size())
            break;
        out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

// XOR from f[from] through f[to], both ends included; a frame carries this over bytes 4 to n-3 in
// byte n-2.
std::uint8_t XorOf(const Bytes& f, int from, int to) {
    std::uint8_t s = 0;
    for (int i = from; i <= to; ++i)
        s ^= f[static_cast<std::size_t>(i)];
    return s;
}

class DeviceFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        // The lock tests change the password, so each test starts with an empty one and a fresh
        // header.
        LockPassword.Set("");
        InitFrameHeader();
        // Pattern-filled images: every byte tells where it came from.
        for (int i = 0; i < ImageSize; ++i)
            LiveParameterImage[i] = static_cast<std::uint8_t>((i * 37) % 251);
        // Preset images use a different pattern from the live image, so a payload taken from the
        // wrong image is caught.
        for (int i = 0; i < PresetSlotCount * ImageSize; ++i)
            PresetImages[i] = static_cast<std::uint8_t>((i * 11 + 5) % 253);
        // Each channel sits in its own group, so no frame carries the link flag unless a test puts
        // two channels together.
        for (int c = 0; c < ChannelLinkCount; ++c)
            ChannelLinkTable[static_cast<std::size_t>(c)].store(c);
    }
    void TearDown() override {
        ResetAll();
        LockPassword.Set("");
    }
};

// Every frame a builder makes is well formed.
void ExpectWellFormed(const Bytes& f) {
    // 16 bytes is a frame with no payload: 14 header bytes, the check byte and the end byte.
    ASSERT_GE(f.size(), 16u);
    const int n = static_cast<int>(f.size());
    EXPECT_EQ(f[0], 0x78);
    EXPECT_EQ(f[1], 0x78);
    EXPECT_EQ(f[2], 0x78);
    EXPECT_EQ(f[3], 0xEE);
    EXPECT_EQ(f[5], 0x01);
    EXPECT_EQ(f[11], 0x00);
    // Bytes 12 and 13 hold the payload length, low byte first, which is the frame length minus 16.
    EXPECT_EQ(static_cast<int>(f[12] | (f[13] << 8)) + 16, n);
    EXPECT_EQ(f[static_cast<std::size_t>(n - 2)], XorOf(f, 4, n - 3));
    EXPECT_EQ(f[static_cast<std::size_t>(n - 1)], 0xAA);
}

TEST_F(DeviceFrameTest, GoldenRequests) {
    struct Case {
        const char* name;
        SendItemPtr item;
        const char* hex;
    };
    // Byte 4 is A2 in every frame here, the idle poll included; byte 6 is the slot, byte 7 the
    // class (09 system, 04 output, 03 music), and bytes 8 and 9 are the row and item. The music
    // read carries 77 in byte 9 because it reads slot 0.
    const Case cases[] = {
        {"idle poll", BuildItemWriteFrame(ClassIdlePoll, 0, 0),
         "78 78 78 ee a2 01 00 09 03 00 00 00 08 00 00 00 00 00 00 00 00 00 a1 aa"},
        {"handshake read", BuildSystemReadFrame(SysHandshake, 0),
         "78 78 78 ee a2 01 00 09 cc 00 00 00 08 00 00 00 00 00 00 00 00 00 6e aa"},
        {"version read", BuildSystemReadFrame(SysVersion, 0),
         "78 78 78 ee a2 01 00 09 04 00 00 00 08 00 00 00 00 00 00 00 00 00 a6 aa"},
        {"preset name read slot 3", BuildSystemReadFrame(SysPresetName, 3),
         "78 78 78 ee a2 01 03 09 00 00 00 00 08 00 00 00 00 00 00 00 00 00 a1 aa"},
        {"output row read slot 3 into live", BuildBlockReadFrame(3, ClassOutput, 11, true),
         "78 78 78 ee a2 01 03 04 0b 00 00 00 08 00 00 00 00 00 00 00 00 00 a7 aa"},
        {"music row read slot 0", BuildBlockReadFrame(0, ClassMusic, 2, true),
         "78 78 78 ee a2 01 00 03 02 77 00 00 08 00 00 00 00 00 00 00 00 00 dd aa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FrameOf(c.item), Hex(c.hex));
    }
}

TEST_F(DeviceFrameTest, ItemWriteCarriesTheLiveItem) {
    // Output channel 3, item 5, lock off, channel alone in its group.
    const Bytes f = FrameOf(BuildItemWriteFrame(ClassOutput, 3, 5));
    ASSERT_EQ(f.size(), 24u);
    const Bytes head = Hex("78 78 78 EE A1 01 00 04 03 05 00 00 08 00");
    EXPECT_TRUE(std::equal(head.begin(), head.end(), f.begin()));
    // The payload is the item's 8 bytes in the live image, so item 5 starts 40 bytes into channel
    // 3's row.
    const int at = OutputRowStart(3) + 40;
    EXPECT_EQ(0, std::memcmp(f.data() + 14, LiveParameterImage + at, 8));
    ExpectWellFormed(f);

    // Music input 2, item 33 (its level item).
    const Bytes m = FrameOf(BuildItemWriteFrame(ClassMusic, 2, 33));
    ASSERT_EQ(m.size(), 24u);
    EXPECT_EQ(m[7], 3);
    EXPECT_EQ(m[8], 2);
    EXPECT_EQ(m[9], 33);
    EXPECT_EQ(0, std::memcmp(m.data() + 14, LiveParameterImage + InputRowStart(2) + 33 * 8, 8));
    ExpectWellFormed(m);
}

TEST_F(DeviceFrameTest, EveryBuilderMakesAWellFormedFrameOfItsLength) {
    struct Case {
        const char* name;
        SendItemPtr item;
        std::size_t length;
    };
    // Each length is the payload plus 16: mic block 112, effect block 96, music block 288, output
    // block 296, mode table 98, preset name 16, current preset 1.
    const Case cases[] = {
        {"mic item", BuildItemWriteFrame(ClassMic, 0, 13), 24},
        {"effect item", BuildItemWriteFrame(ClassEffect, 0, 11), 24},
        {"music item", BuildItemWriteFrame(ClassMusic, 3, 35), 24},
        {"output item", BuildItemWriteFrame(ClassOutput, 11, 36), 24},
        {"mic block", BuildBlockWriteFrame(0, ClassMic, 0, true), 128},
        {"effect block", BuildBlockWriteFrame(2, ClassEffect, 0, false), 112},
        {"music block", BuildBlockWriteFrame(0, ClassMusic, 1, true), 304},
        {"output block", BuildBlockWriteFrame(6, ClassOutput, 11, false), 312},
        {"block read", BuildBlockReadFrame(6, ClassOutput, 0, false), 24},
        {"system read", BuildSystemReadFrame(SysSpeakerTypes2, 0), 24},
        {"preset name", BuildSystemWriteFrame(SysPresetName, 0), 32},
        {"input row", BuildSystemWriteFrame(SysInputRow, 0), 24},
        {"level row", BuildSystemWriteFrame(SysLevelRow, 0), 24},
        {"speaker row 1", BuildSystemWriteFrame(SysSpeakerTypes1, 0), 24},
        {"speaker row 2", BuildSystemWriteFrame(SysSpeakerTypes2, 0), 24},
        {"option row", BuildSystemWriteFrame(SysOptionRow, 0), 24},
        {"current preset", BuildSystemWriteFrame(SysCurrentPreset, 0), 17},
        {"mode table", BuildSystemWriteFrame(SysModeTable, 0), 114},
        {"wifi restore", BuildSystemWriteFrame(SysWifiRestore, 0), 24},
        {"preset select", BuildSystemWriteFrame(SysPresetSelect, 0), 24},
        {"slot echo", BuildSystemWriteFrame(SysSlotEcho, 0), 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.item);
        const Bytes f = FrameOf(c.item);
        EXPECT_EQ(f.size(), c.length);
        ExpectWellFormed(f);
        // A new item has not been sent, counted or refused.
        EXPECT_EQ(c.item->GetSendCount(), 0);
        EXPECT_EQ(c.item->GetSendPosition(), 0);
        EXPECT_EQ(c.item->GetProgressNumber(), 0);
        EXPECT_EQ(c.item->GetFirmwareStep(), 0);
        EXPECT_FALSE(c.item->IsRefused());
    }
}

TEST_F(DeviceFrameTest, ArgumentsOutsideTheirRowsBuildNothing) {
    // Output channels run 0 to 11 with items 0 to 36, music inputs 0 to 3 with items 0 to 35, mic
    // items 0 to 13 and effect items 0 to 11. The system class and class 5 have no item writes.
    EXPECT_FALSE(BuildItemWriteFrame(ClassOutput, 12, 0));
    EXPECT_FALSE(BuildItemWriteFrame(ClassOutput, -1, 0));
    EXPECT_FALSE(BuildItemWriteFrame(ClassOutput, 0, 37));
    EXPECT_FALSE(BuildItemWriteFrame(ClassMusic, 4, 0));
    EXPECT_FALSE(BuildItemWriteFrame(ClassMusic, 0, 36));
    EXPECT_FALSE(BuildItemWriteFrame(ClassMic, 0, 14));
    EXPECT_FALSE(BuildItemWriteFrame(ClassEffect, 0, 12));
    EXPECT_FALSE(BuildItemWriteFrame(ClassSystem, 0, 0));
    EXPECT_FALSE(BuildItemWriteFrame(5, 0, 0));
    // Slots stop at 6.
    EXPECT_FALSE(BuildBlockWriteFrame(7, ClassOutput, 0, true));
    EXPECT_FALSE(BuildBlockWriteFrame(0, ClassOutput, 0, false));  // slot 0 has no preset image
    EXPECT_FALSE(BuildBlockReadFrame(0, ClassMic, 0, false));
    // Block reads of output rows also stop at row 11.
    EXPECT_FALSE(BuildBlockReadFrame(0, ClassOutput, 12, false));
    // Item 256 and slot 7 are refused for system reads.
    EXPECT_FALSE(BuildSystemReadFrame(256, 0));
    EXPECT_FALSE(BuildSystemReadFrame(4, 7));
    // These system items have no write builder.
    for (int item : {1, 3, 4, 9, 51, 53, 63, 66, 96, 99, 204}) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(BuildSystemWriteFrame(item, 0));
    }
    EXPECT_FALSE(BuildSystemWriteFrame(SysPresetName, 7));
}

TEST_F(DeviceFrameTest, LinkFlagOnlyOnGroupedOutputItemsAndBlocks) {
    // Channels 2 and 7 share group 2; channel 4 is alone.
    ChannelLinkTable[7].store(2);
    for (int item = 0; item < OutputItemCount; ++item) {
        SCOPED_TRACE(item);
        // Items 31 and 34 to 36 never carry the flag, even on a grouped channel.
        const bool carries = item <= 30 || item == 32 || item == 33;
        EXPECT_EQ(FrameOf(BuildItemWriteFrame(ClassOutput, 2, item))[10], carries ? 1 : 0);
        EXPECT_EQ(FrameOf(BuildItemWriteFrame(ClassOutput, 7, item))[10], carries ? 1 : 0);
        EXPECT_EQ(FrameOf(BuildItemWriteFrame(ClassOutput, 4, item))[10], 0);
    }
    // Block writes of a grouped channel carry it whether they come from the live image or from a
    // preset slot.
    EXPECT_EQ(FrameOf(BuildBlockWriteFrame(0, ClassOutput, 7, true))[10], 1);
    EXPECT_EQ(FrameOf(BuildBlockWriteFrame(3, ClassOutput, 2, false))[10], 1);
    EXPECT_EQ(FrameOf(BuildBlockWriteFrame(0, ClassOutput, 4, true))[10], 0);
    // Class 3, reads and system items never carry it.
    ChannelLinkTable[1].store(0);
    EXPECT_EQ(FrameOf(BuildItemWriteFrame(ClassMusic, 0, 5))[10], 0);
    EXPECT_EQ(FrameOf(BuildBlockWriteFrame(0, ClassMusic, 0, true))[10], 0);
    EXPECT_EQ(FrameOf(BuildBlockReadFrame(0, ClassOutput, 2, false))[10], 0);
    EXPECT_EQ(FrameOf(BuildSystemWriteFrame(SysSpeakerTypes1, 0))[10], 0);
}

TEST_F(DeviceFrameTest, DataLockScramblesLiveOutputRows) {
    enum Lock { Off, On, Opened };
    struct Case {
        const char* name;
        Lock lock;
        SendItemPtr (*build)();
        int rowStart;      // image offset of the payload's first byte
        int rowSize;
    };
    const Case cases[] = {
        {"row 0 block, off", Off, [] { return BuildBlockWriteFrame(0, ClassOutput, 0, true); },
         OutputRowStart(0), 296},
        {"row 0 block, on", On, [] { return BuildBlockWriteFrame(0, ClassOutput, 0, true); },
         OutputRowStart(0), 296},
        {"row 0 block, opened", Opened,
         [] { return BuildBlockWriteFrame(0, ClassOutput, 0, true); }, OutputRowStart(0), 296},
        {"row 5 block, on", On, [] { return BuildBlockWriteFrame(0, ClassOutput, 5, true); },
         OutputRowStart(5), 296},
        {"row 5 block, opened", Opened,
         [] { return BuildBlockWriteFrame(0, ClassOutput, 5, true); }, OutputRowStart(5), 296},
        {"item 36 of channel 4, on", On, [] { return BuildItemWriteFrame(ClassOutput, 4, 36); },
         OutputRowStart(4) + 288, 8},
        {"item 5 of channel 0, on", On, [] { return BuildItemWriteFrame(ClassOutput, 0, 5); },
         OutputRowStart(0) + 40, 8},
        {"preset block, on", On, [] { return BuildBlockWriteFrame(2, ClassOutput, 0, false); },
         2 * 0, 0},
        {"music block, on", On, [] { return BuildBlockWriteFrame(0, ClassMusic, 0, true); },
         InputRowStart(0), 288},
    };
    // The password is set once, and each case sets the lock and opened flags itself.
    LockPassword.Set("123456");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateFlags[StateDataLockOn].store(c.lock == On ? 1 : 0);
        StateFlags[StateLockOpened].store(c.lock == Opened ? 1 : 0);
        const Bytes f = FrameOf(c.build());
        ASSERT_FALSE(f.empty());
        ExpectWellFormed(f);
        const std::uint8_t* p = f.data() + 14;
        const std::string name = c.name;
        if (name.rfind("preset block", 0) == 0) {
            // From the slot's own image: never altered.
            EXPECT_EQ(0, std::memcmp(p, PresetImages + ImageSize + OutputRowStart(0), 296));
            continue;
        }
        // With the lock on, each live output payload byte goes out XORed with 0x83; the rules
        // below set out the bytes that differ from this.
        for (int i = 0; i < c.rowSize; ++i) {
            const std::uint8_t plain = LiveParameterImage[c.rowStart + i];
            std::uint8_t want = plain;
            const bool row0Block = name.rfind("row 0 block", 0) == 0;
            // Music rows are never scrambled, even with the lock on.
            const bool outputScrambled = c.lock == On && name.rfind("music", 0) != 0;
            if (outputScrambled)
                want = plain ^ 0x83;
            // In row 0's block with the lock on, byte 288 becomes 0x21, byte 289 stays plain, and
            // bytes 290 to 295 carry the six password characters XORed with 0x83 in place of the
            // image bytes.
            if (row0Block && c.lock == On) {
                if (i == 288)
                    want = 0x21;
                else if (i == 289)
                    want = plain;
                else if (i >= 290)
                    want = static_cast<std::uint8_t>("123456"[i - 290] ^ 0x83);
            }
            // Opened changes only byte 288, to 0x20; every other byte stays plain.
            if (row0Block && c.lock == Opened && i == 288)
                want = 0x20;
            // In item 36 the first two bytes stay plain while the other six are scrambled.
            if (name.rfind("item 36", 0) == 0 && i < 2)
                want = plain;
            ASSERT_EQ(p[i], want) << "payload byte " << i;
        }
    }
}

TEST_F(DeviceFrameTest, ShortPasswordIsZeroFilledBeforeScrambling) {
    StateFlags[StateDataLockOn].store(1);
    LockPassword.Set("12");
    const Bytes f = FrameOf(BuildBlockWriteFrame(0, ClassOutput, 0, true));
    // The two characters, then four zero bytes, each XORed with 0x83, so the zeros go out as 0x83.
    const std::uint8_t want[6] = {'1' ^ 0x83, '2' ^ 0x83, 0x83, 0x83, 0x83, 0x83};
    EXPECT_EQ(0, std::memcmp(f.data() + 14 + 290, want, 6));
}

TEST_F(DeviceFrameTest, BlockWritesTakeTheirRowFromLiveOrPresetImage) {
    // For a block write byte 6 is the slot, byte 7 the class, byte 8 the row and byte 9 is 0.
    const Bytes live = FrameOf(BuildBlockWriteFrame(4, ClassMusic, 3, true));
    EXPECT_EQ(live[6], 4);
    EXPECT_EQ(live[7], 3);
    EXPECT_EQ(live[8], 3);
    EXPECT_EQ(live[9], 0);
    EXPECT_EQ(0, std::memcmp(live.data() + 14, LiveParameterImage + InputRowStart(3), 288));

    // Slot 6 takes preset image 5.
    const Bytes preset = FrameOf(BuildBlockWriteFrame(6, ClassOutput, 11, false));
    EXPECT_EQ(preset[6], 6);
    EXPECT_EQ(0, std::memcmp(preset.data() + 14, PresetImages + 5 * ImageSize + OutputRowStart(11),
                             296));
    const Bytes mic = FrameOf(BuildBlockWriteFrame(0, ClassMic, 0, true));
    // The mic block is 112 bytes from live offset 184, and the effect block is 96 bytes from
    // offset 32.
    EXPECT_EQ(0, std::memcmp(mic.data() + 14, LiveParameterImage + 184, 112));
    const Bytes effect = FrameOf(BuildBlockWriteFrame(0, ClassEffect, 0, true));
    EXPECT_EQ(0, std::memcmp(effect.data() + 14, LiveParameterImage + 32, 96));
}

TEST_F(DeviceFrameTest, OnlyLiveMusicAndOutputBlocksMarkTheImageChanged) {
    struct Case {
        const char* name;
        SendItemPtr (*build)();
        int marks;
    };
    const Case cases[] = {
        {"live output block", [] { return BuildBlockWriteFrame(0, ClassOutput, 1, true); }, 1},
        {"live music block", [] { return BuildBlockWriteFrame(3, ClassMusic, 1, true); }, 1},
        {"preset output block", [] { return BuildBlockWriteFrame(3, ClassOutput, 1, false); }, 0},
        {"live mic block", [] { return BuildBlockWriteFrame(0, ClassMic, 0, true); }, 0},
        {"item write", [] { return BuildItemWriteFrame(ClassOutput, 1, 3); }, 0},
        {"block read", [] { return BuildBlockReadFrame(0, ClassOutput, 1, false); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each build, so any mark can only come from that builder.
        ImageChangedFlag.store(0);
        ASSERT_TRUE(c.build());
        EXPECT_EQ(ImageChangedFlag.load(), c.marks);
    }
}

TEST_F(DeviceFrameTest, BlockReadItemByte) {
    struct Case {
        int slot;
        bool intoLive;
        int item;
    };
    // Byte 9 is 0x77 except when a non-zero slot is read into the live image, which gives 0; the 8
    // payload bytes of a read are all zero.
    const Case cases[] = {{3, true, 0x00}, {3, false, 0x77}, {0, true, 0x77}, {0, false, 0x77},
                          {6, true, 0x00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "slot " << c.slot << " into-live " << c.intoLive);
        const Bytes f = FrameOf(BuildBlockReadFrame(c.slot, ClassOutput, 0, c.intoLive));
        EXPECT_EQ(f[6], c.slot);
        EXPECT_EQ(f[9], c.item);
        EXPECT_EQ(f[4], 0xA2);
        for (int i = 14; i < 22; ++i)
            EXPECT_EQ(f[static_cast<std::size_t>(i)], 0);
    }
}

TEST_F(DeviceFrameTest, SystemWritesCarryTheirRows) {
    // Each row gets its own fill, so a row sent under the wrong item shows.
    for (int i = 0; i < 8; ++i) {
        SystemRows.inputRow[i] = static_cast<std::uint8_t>(0x10 + i);
        SystemRows.levelRow[i] = static_cast<std::uint8_t>(0x20 + i);
        SystemRows.speakerRow1[i] = static_cast<std::uint8_t>(0x30 + i);
        SystemRows.speakerRow2[i] = static_cast<std::uint8_t>(0x40 + i);
        SystemRows.optionRow[i] = static_cast<std::uint8_t>(0x50 + i);
        SystemRows.presetSelect[i] = static_cast<std::uint8_t>(0x60 + i);
    }
    for (int i = 0; i < ModeTableSize; ++i)
        SystemRows.modeTable[i] = static_cast<std::uint8_t>(200 - i);
    SystemRows.currentPreset = 5;
    // The slot echo carries this last-read slot, 4, as its first payload byte.
    StateFlags[StateLastReadSlot].store(4);

    struct Case {
        int item;
        const std::uint8_t* source;
        int size;
    };
    const std::uint8_t slotEcho[8] = {4, 0, 0, 0, 0, 0, 0, 0};
    const std::uint8_t zeros[8] = {};
    const std::uint8_t currentPreset = SystemRows.currentPreset;
    const Case cases[] = {
        {SysInputRow, SystemRows.inputRow, 8},       {SysLevelRow, SystemRows.levelRow, 8},
        {SysSpeakerTypes1, SystemRows.speakerRow1, 8}, {SysSpeakerTypes2, SystemRows.speakerRow2, 8},
        {SysOptionRow, SystemRows.optionRow, 8},     {SysPresetSelect, SystemRows.presetSelect, 8},
        {SysModeTable, SystemRows.modeTable, 98},    {SysCurrentPreset, &currentPreset, 1},
        {SysSlotEcho, slotEcho, 8},                  {SysWifiRestore, zeros, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const Bytes f = FrameOf(BuildSystemWriteFrame(c.item, 0));
        ASSERT_EQ(f.size(), static_cast<std::size_t>(c.size + 16));
        EXPECT_EQ(f[4], 0xA1);
        // System writes carry class 9 in byte 7, the item in byte 8 and 0 in byte 9.
        EXPECT_EQ(f[7], 9);
        EXPECT_EQ(f[8], c.item);
        EXPECT_EQ(f[9], 0);
        EXPECT_EQ(0, std::memcmp(f.data() + 14, c.source, static_cast<std::size_t>(c.size)));
    }
    // The slot argument goes into byte 6.
    EXPECT_EQ(FrameOf(BuildSystemWriteFrame(SysSpeakerTypes1, 2))[6], 2);
}

TEST_F(DeviceFrameTest, PresetNameWriteSendsFifteenNameBytesAndAZero) {
    // Each image holds 16 name bytes, so the check can see the 16th sent as 0 in its place.
    std::memcpy(LiveParameterImage, "ABCDEFGHIJKLMNOP", 16);
    // Slot 3 takes preset image 2.
    std::memcpy(PresetImages + 2 * ImageSize, "qrstuvwxyz012345", 16);
    const Bytes live = FrameOf(BuildSystemWriteFrame(SysPresetName, 0));
    ASSERT_EQ(live.size(), 32u);
    EXPECT_EQ(std::string(live.begin() + 14, live.begin() + 29), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(live[29], 0);
    const Bytes slot3 = FrameOf(BuildSystemWriteFrame(SysPresetName, 3));
    EXPECT_EQ(slot3[6], 3);
    EXPECT_EQ(std::string(slot3.begin() + 14, slot3.begin() + 29), "qrstuvwxyz01234");
    EXPECT_EQ(slot3[29], 0);
}

TEST_F(DeviceFrameTest, FinishFrameRefusesLengthsItCannotHold) {
    // One byte longer than the largest frame, so the over-long call still points at a buffer of
    // that size.
    std::uint8_t buffer[CSendData::MaxFrameSize + 1] = {};
    FrameFields f;
    // FinishFrame returns false for fewer than 16 bytes, for more than MaxFrameSize and for a null
    // buffer; a 16-byte frame gets length 0 and its end byte at offset 15.
    EXPECT_FALSE(FinishFrame(buffer, 15, f));
    EXPECT_FALSE(FinishFrame(buffer, CSendData::MaxFrameSize + 1, f));
    EXPECT_FALSE(FinishFrame(nullptr, 24, f));
    EXPECT_TRUE(FinishFrame(buffer, 16, f));
    EXPECT_EQ(buffer[12], 0);
    EXPECT_EQ(buffer[15], 0xAA);
}

}  // namespace
