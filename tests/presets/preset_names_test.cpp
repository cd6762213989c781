// Preset names by the bytes of the device's code page: the name a file title gives, and the
// memory buttons' line wrap, both cut between characters.
#include <gtest/gtest.h>

#include "model/code_page.h"
#include "presets/preset_names.h"

namespace {

TEST(PresetNames, AFileTitleGivesTheStoredAndTheShownName)
{
    const struct {
        const char* title;
        const char* stored;
        const char* shown;
    } cases[] = {
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLM", "ABCDEFGHIJKL"},  // 13 bytes whose twelfth is a character of its own
        {"abc", "abc", "abc"},
        {"", "Custom", ""},
        {"一二三四五六七八", "Custom", "一二三四五六"},          // never half a character
        {"AB中文CD", "ABCD", "AB中文CD"},
        {"ABCDEFGHIJ中M", "ABCDEFGHIJM", "ABCDEFGHIJ中M"},      // byte 11 is the second half of 中
        {"ABCDEFGHIJK中", "ABCDEFGHIJK", "ABCDEFGHIJK中"},
        {"ABCDEFGHIJKL中", "ABCDEFGHIJKL", "ABCDEFGHIJKL"},     // 中 would end at byte 14
        {"A丂B", "AB", "A丂B"},                                 // 丂's second byte is below 0x80
        {"Bass 3-way", "Bass 3-way", "Bass 3-way"},
    };
    for (const auto& c : cases) {
        const TitleName name = NameFromFileTitle(c.title);
        EXPECT_EQ(name.stored, c.stored) << c.title;
        EXPECT_EQ(name.shown, c.shown) << c.title;
    }
}

TEST(PresetNames, MemoryButtonCaptionsWrapEveryThirteenBytes)
{
    const std::string a13(13, 'A');
    const struct {
        std::string text;
        std::string wrapped;
    } cases[] = {
        {"", ""},
        {a13, a13},
        {a13 + "B", a13 + "\nB"},
        {a13 + a13, a13 + "\n" + a13 + "\n"},
        {a13 + a13 + "C", a13 + "\n" + a13 + "\nC"},
        {"一二三四五六七", "一二三四五六\n七"},          // 14 bytes: the seventh character starts the next line
        {"A一二三四五六七", "A一二三四五六\n七"},        // 13 bytes, then 2
        {"AB一二三四五六七", "AB一二三四五\n六七"},      // the sixth character would end at byte 14
    };
    for (const auto& c : cases) EXPECT_EQ(WrapText(c.text), c.wrapped) << c.text;
}

TEST(PresetNames, CutsFallBetweenCharacters)
{
    const std::string bytes = Utf8ToGbk("A中B");
    ASSERT_EQ(bytes.size(), 4u);
    EXPECT_EQ(CutAtCharacter(bytes, 2).size(), 1u);
    EXPECT_EQ(CutAtCharacter(bytes, 3).size(), 3u);
    EXPECT_EQ(CutAtCharacter(bytes, 100).size(), 4u);
    // A lead byte at the very end stands alone.
    const std::string cut("A\xD6", 2);
    EXPECT_EQ(CharacterBytes(cut, 1), 1u);
}

}  // namespace
