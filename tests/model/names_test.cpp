/*
 * Checks the helpers that convert between device name fields and strings. Reading trims whitespace
 * and never uses a field's last byte, and Chinese text is held in code page 936. Storing either
 * writes the text and zero-fills the rest or refuses it whole, with padded and alternative store
 * forms alongside. Other checks cover fitting text between characters, byte lengths, preset name
 * clashes, blank names and fixed texts. NamesTest calls ResetAll before and after each test, and
 * its RecordingViewPort collects the notices that refusals raise.
 */
#include "model/names.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/reset_all.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "protocol/view_port.h"
#include "support/recording_view_port.h"

namespace {

class NamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
    }
    void TearDown() override {
        ResetAll();
    }
    RecordingViewPort port;
};

// Builds a zero-filled N-byte field with the listed byte values at its start, leaving the
// remaining bytes zero.
template <std::size_t N>
std::array<std::uint8_t, N> Field(std::initializer_list<int> bytes) {
    std::array<std::uint8_t, N> f{};
    std::size_t i = 0;
    for (int b : bytes) f[i++] = static_cast<std::uint8_t>(b);
    return f;
}

template <std::size_t N>
std::array<std::uint8_t, N> TextField(const char* raw) {
    std::array<std::uint8_t, N> f{};
    // Copies at most N bytes with no terminator. A text of exactly N bytes, such as "SUB LEFT" for
    // N = 8, fills the field with no zero byte at all.
    std::memcpy(f.data(), raw, std::min(N, std::strlen(raw)));
    return f;
}

TEST_F(NamesTest, FieldToStringTrimsAndStopsBeforeTheLastByte) {
    EXPECT_EQ(FieldToString(TextField<16>("  Name").data(), 16), "Name");
    // Sixteen letters read back as fifteen, because the last byte is never read.
    EXPECT_EQ(FieldToString(TextField<16>("ABCDEFGHIJKLMNOP").data(), 16), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(FieldToString(std::array<std::uint8_t, 16>{}.data(), 16), "");
    // Tab, blank, CR, LF, VT and FF are trimmed at both ends, while the blank between "a" and "b"
    // stays.
    EXPECT_EQ(FieldToString(TextField<16>("\t a b \r\n\v\f").data(), 16), "a b");
    // Fifteen blanks and a zero: the default preset name reads as empty.
    EXPECT_EQ(FieldToString(TextField<16>("               ").data(), 16), "");
}

TEST_F(NamesTest, WholeFieldToStringReadsAllBytes) {
    // Blanks with zeros at bytes 1 and 7 still read as empty. The "SUB LEFT" pair below shows that
    // WholeFieldToString reads byte 7 where FieldToString stops before it.
    const auto blankName = Field<8>({0x20, 0x00, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00});
    EXPECT_EQ(WholeFieldToString(blankName.data(), 8), "");
    EXPECT_EQ(WholeFieldToString(TextField<8>("SUB LEFT").data(), 8), "SUB LEFT");
    EXPECT_EQ(FieldToString(TextField<8>("SUB LEFT").data(), 8), "SUB LEF");
}

TEST_F(NamesTest, ChineseFieldsAreCodePage936) {
    // 未连接设备 as the device stores it.
    const auto field = Field<16>({0xCE, 0xB4, 0xC1, 0xAC, 0xBD, 0xD3, 0xC9, 0xE8, 0xB1, 0xB8});
    // The ten bytes read back as the five characters named above, and the remaining six zero bytes
    // end the text.
    EXPECT_EQ(FieldToString(field.data(), 16), "未连接设备");

    std::array<std::uint8_t, 16> stored{};
    stored.fill(0x55);
    // The field starts as 0x55, so equality with field proves the store also zeroed bytes 10 to
    // 15.
    ASSERT_EQ(StringToField(stored.data(), 16, "未连接设备"), FieldStore::Stored);
    EXPECT_EQ(stored, field);
}

TEST_F(NamesTest, ACharacterCutByTheFieldEndIsDropped) {
    // Seven two-byte characters, then the lead byte of an eighth in byte 14 and its trail in
    // byte 15, which never counts.
    std::array<std::uint8_t, 16> field{};
    // Eight copies of the two-byte character fill all 16 bytes. Byte 15 never counts, so the
    // eighth character's lead byte at 14 is left alone and dropped, which leaves seven characters.
    for (int i = 0; i < 8; ++i) {
        field[static_cast<std::size_t>(2 * i)] = 0xB9;
        field[static_cast<std::size_t>(2 * i + 1)] = 0xD8;  // 关
    }
    EXPECT_EQ(FieldToString(field.data(), 16), "关关关关关关关");
}

TEST_F(NamesTest, StringToFieldStoresOrRefuses) {
    struct Case {
        const char* text;
        FieldStore result;
    };
    // With one byte reserved, a 16-byte field takes at most 15 bytes. That holds both for ASCII
    // and for a mix of two-byte characters with one ASCII letter.
    const Case cases[] = {
        {"", FieldStore::Stored},
        {"ABCDEFGHIJKLMNO", FieldStore::Stored},             // 15 bytes
        {"ABCDEFGHIJKLMNOP", FieldStore::TooLong},           // 16 bytes
        {"一二三四五六七A", FieldStore::Stored},             // 7 x 2 + 1 = 15 bytes
        {"一二三四五六七八", FieldStore::TooLong},           // 16 bytes
        {"Name\xF0\x9F\x94\x8A", FieldStore::NotEncodable},  // a speaker emoji
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        port.Clear();
        std::array<std::uint8_t, 16> field{};
        // Filling the field with 0x7A first lets a stored case show that the tail was zeroed and a
        // refused case show that the field was left untouched.
        field.fill(0x7A);
        const auto before = field;
        EXPECT_EQ(StringToField(field.data(), 16, c.text), c.result);
        if (c.result == FieldStore::Stored) {
            EXPECT_EQ(FieldToString(field.data(), 16), c.text);
            // strlen finds the first zero, and every byte after the text must also be zero. For
            // the empty text that means all 16 bytes.
            const std::size_t used = std::strlen(reinterpret_cast<const char*>(field.data()));
            for (std::size_t i = used; i < 16; ++i) EXPECT_EQ(field[i], 0) << i;
            EXPECT_TRUE(port.Notices().empty());
        } else {
            EXPECT_EQ(field, before);
        }
        if (c.result == FieldStore::TooLong) {
            // Only TooLong raises a notice: one per refusal, with code -3 in the default language.
            // port.Clear() above keeps the count per case.
            ASSERT_EQ(port.Notices().size(), 1u);
            EXPECT_EQ(port.Notices()[0].first, "Char len error!");
            EXPECT_EQ(port.Notices()[0].second, -3);
        }
    }
}

TEST_F(NamesTest, RefusalNoticeFollowsTheLanguage) {
    // With LanguageFlag 2 the notice text is the Chinese one and its code is -2. The 8-character
    // text is refused from an 8-byte field because the last byte is reserved.
    LanguageFlag = 2;
    std::array<std::uint8_t, 8> field{};
    EXPECT_EQ(StringToField(field.data(), 8, "12345678"), FieldStore::TooLong);
    ASSERT_EQ(port.Notices().size(), 1u);
    EXPECT_EQ(port.Notices()[0].first, "字符长度错误!");
    EXPECT_EQ(port.Notices()[0].second, -2);
}

TEST_F(NamesTest, PaddedFieldAcceptsExactlyNBytes) {
    std::array<std::uint8_t, 8> field{};
    // The padded form fills the unused bytes with blanks when its last argument is true and with
    // zeros when it is false. It accepts all N bytes, with no byte reserved.
    ASSERT_EQ(StringToPaddedField(field.data(), 8, "ABC", true), FieldStore::Stored);
    EXPECT_EQ(field, TextField<8>("ABC     "));
    ASSERT_EQ(StringToPaddedField(field.data(), 8, "ABC", false), FieldStore::Stored);
    EXPECT_EQ(field, TextField<8>("ABC"));
    ASSERT_EQ(StringToPaddedField(field.data(), 8, "ABCDEFGH", true), FieldStore::Stored);
    EXPECT_EQ(field, TextField<8>("ABCDEFGH"));
    // Nine bytes are refused, the earlier "ABCDEFGH" stays intact, and exactly one notice is
    // raised.
    EXPECT_EQ(StringToPaddedField(field.data(), 8, "ABCDEFGHI", true), FieldStore::TooLong);
    EXPECT_EQ(field, TextField<8>("ABCDEFGH"));
    EXPECT_EQ(port.Notices().size(), 1u);

    // StringToFieldAlt takes the text before the size. Storing "XY" zeroes the six bytes after it,
    // overwriting the rest of "ABCDEFGH".
    ASSERT_EQ(StringToFieldAlt(field.data(), "XY", 8), FieldStore::Stored);
    EXPECT_EQ(field, TextField<8>("XY"));
}

TEST_F(NamesTest, FitTextToFieldCutsBetweenCharacters) {
    struct Case {
        const char* text;
        int n;
        const char* fitted;
    };
    // The cut never splits a character and always leaves the last byte free. "abc一" needs 5 bytes
    // and so fits only with n = 6, while n = 1 leaves room for nothing.
    const Case cases[] = {
        {"Custom", 16, "Custom"},
        {"ABCDEFGHIJKLMNOPQRS", 16, "ABCDEFGHIJKLMNO"},
        {"一二三四五六七八", 16, "一二三四五六七"},
        {"abc一", 5, "abc"},       // the Chinese character would need bytes 3 and 4
        {"abc一", 6, "abc一"},
        {"ab\xF0\x9F\x94\x8A" "cd", 16, "ab"},  // an unstorable character ends the text
        {"x", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string fitted = FitTextToField(c.text, c.n);
        EXPECT_EQ(fitted, c.fitted);
        // Whatever FitTextToField returns must then be accepted by StringToField for the same
        // size. Combined with the check below, fitting never raises a notice.
        if (c.n > 1) {
            std::vector<std::uint8_t> field(static_cast<std::size_t>(c.n));
            EXPECT_EQ(StringToField(field.data(), c.n, fitted), FieldStore::Stored);
        }
    }
    EXPECT_TRUE(port.Notices().empty());
}

TEST_F(NamesTest, FieldByteLengthCountsTwoBytesPerChineseCharacter) {
    EXPECT_EQ(FieldByteLength("Name"), 4);
    EXPECT_EQ(FieldByteLength("前置左高频"), 10);
    // Lengths are counted in code page 936 bytes, with -1 when the text cannot be encoded there.
    EXPECT_EQ(FieldByteLength("\xF0\x9F\x94\x8A"), -1);
}

TEST_F(NamesTest, PresetNameTakenSkipsItsOwnSlotAndComparesTheGivenLength) {
    std::memset(PresetImages, 0, sizeof PresetImages);
    // Each preset's name starts its slot in PresetImages, one slot every ImageSize bytes.
    auto name = [](int j) { return PresetImages + static_cast<std::size_t>(j) * ImageSize; };
    std::memcpy(name(2), "ROCK CONCERT AB", 15);
    std::memcpy(name(4), "JAZZ", 4);

    const auto rock = TextField<16>("ROCK CONCERT XY");  // equal in its first 13 bytes only
    // The 13-byte compare sees "ROCK CONCERT " in both names. Slot 2 therefore clashes only when
    // the own index is not 2, and at 15 bytes "AB" against "XY" stops the match.
    EXPECT_EQ(IsPresetNameTaken(2, rock.data(), 1, 13), 0);  // slot 3 is skipped
    EXPECT_EQ(IsPresetNameTaken(0, rock.data(), 1, 13), 1);
    EXPECT_EQ(IsPresetNameTaken(0, rock.data(), 1, 15), 0);

    // Trailing zeros count: "JAZZ" followed by zeros equals the field, "JAZZ " does not.
    EXPECT_EQ(IsPresetNameTaken(0, TextField<16>("JAZZ").data(), 1, 13), 1);
    EXPECT_EQ(IsPresetNameTaken(0, TextField<16>("JAZZ ").data(), 1, 13), 0);

    // With the third argument 0, the lookup reads the records passed last, one record every
    // NameRecordSize bytes. A null records pointer finds nothing.
    std::vector<std::uint8_t> records(NameRecordCount * NameRecordSize, 0);
    std::memcpy(records.data() + 7 * NameRecordSize, "JAZZ", 4);
    EXPECT_EQ(IsPresetNameTaken(0, TextField<16>("JAZZ").data(), 0, 13, records.data()), 1);
    // Record 7 holds the only "JAZZ", so passing 7 as the own index skips it.
    EXPECT_EQ(IsPresetNameTaken(7, TextField<16>("JAZZ").data(), 0, 13, records.data()), 0);
    EXPECT_EQ(IsPresetNameTaken(0, TextField<16>("JAZZ").data(), 0, 13, nullptr), 0);
}

TEST_F(NamesTest, BlankNames) {
    // Empty and whitespace-only texts count as blank. Any other character, Chinese ones included,
    // makes the name non-blank.
    EXPECT_EQ(IsBlankName("   "), 1);
    EXPECT_EQ(IsBlankName(""), 1);
    EXPECT_EQ(IsBlankName("\t\r\n"), 1);
    EXPECT_EQ(IsBlankName(" a "), 0);
    EXPECT_EQ(IsBlankName("空"), 0);
}

TEST_F(NamesTest, FixedTexts) {
    EXPECT_STREQ(CustomPresetName, "Custom");
    EXPECT_STREQ(ComPortName, "NULL");
    ShownPresetName = "Live";
    // ResetNames empties ShownPresetName.
    ResetNames();
    EXPECT_EQ(ShownPresetName.Get(), "");
}

}  // namespace
