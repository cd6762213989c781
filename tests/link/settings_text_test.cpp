// The settings file's text: damage stays within its line, no typed value is ever decoded, and what
// is printed reads back as it was.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "link/settings_text.h"

namespace {

// A file as the program writes it, each value in one of the forms the writer produces.
const std::string Good =
    "[DspMcu]\n"
    ".=\n"
    "Language=English\n"
    "Name=\"/fw/update, v2.bin\"\n"
    "Path=/home/user/My Documents/\xE5\x9B\xBA\xE4\xBB\xB6\n"
    "\n"
    "[Line_Set]\n"
    ".=\n"
    "Line_Set=0\n"
    "\n"
    "[USB]\n"
    ".=\n"
    "%252Fdev%252Fhidraw0=0\n";

// Paths are section/key. "%252F" in the file reads as "%2F" in the path, the quotes around Name
// are dropped, and ".=" gives "USB/." an empty value.
void ExpectGoodValues(const SettingsText& text)
{
    const struct {
        const char* path;
        const char* value;
    } expected[] = {
        {"DspMcu/Language", "English"},
        {"DspMcu/Name", "/fw/update, v2.bin"},
        {"DspMcu/Path", "/home/user/My Documents/\xE5\x9B\xBA\xE4\xBB\xB6"},
        {"Line_Set/Line_Set", "0"},
        {"USB/%2Fdev%2Fhidraw0", "0"},
        {"USB/.", ""},
    };
    for (const auto& e : expected) {
        const std::string* value = text.Find(e.path);
        ASSERT_NE(value, nullptr) << e.path;
        EXPECT_EQ(*value, e.value) << e.path;
    }
}

// The printed text reads back clean with every value as it was.
void ExpectPrintsBack(const SettingsText& text)
{
    // Prints, parses the printed text again, and requires the same entry count and every value
    // unchanged, so nothing is lost or added.
    const SettingsText back = SettingsText::Parse(text.Print());
    EXPECT_TRUE(back.Clean()) << text.Print();
    ASSERT_EQ(back.Entries().size(), text.Entries().size());
    for (const SettingsEntry& e : text.Entries()) {
        const std::string* value = back.Find(e.path);
        ASSERT_NE(value, nullptr) << e.path;
        EXPECT_EQ(*value, e.value) << e.path;
    }
}

TEST(SettingsText, AGoodFileReadsCleanAndPrintsAsItWasWritten)
{
    const SettingsText text = SettingsText::Parse(Good);
    EXPECT_TRUE(text.Clean());
    ExpectGoodValues(text);
    // A clean parse prints back byte for byte, including the blank lines between sections.
    EXPECT_EQ(text.Print(), Good);
}

TEST(SettingsText, DamageStaysWithinItsLine)
{
    // The fixed seed makes the 64 KiB of noise the same on every run, so a failure can be
    // repeated.
    std::mt19937 random(17);
    std::string noise(64 * 1024, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);

    struct Case {
        const char* what;
        std::string text;
    };
    // Each text damages only some lines yet still contains every Good value; the parse must flag
    // the damage and keep all the rest.
    const Case cases[] = {
        {"a stray quote", "[DspMcu]\nLanguage=\"English\n" + Good.substr(Good.find("Name="))},
        {"random bytes before the file", noise + Good},
        {"random bytes and a line break before the file", noise + "\n" + Good},
        {"a typed value", "[DspMcu]\nLanguage=@Variant(\\0\\0\\0\\v\\xff\\xff\\xff\\xff)\n" + Good},
        {"a typed value in place of the one read", 
         "[USB]\n%252Fdev%252Fhidraw1=@ByteArray(x)\n" + Good + "[Z]\nq=@Variant(\\0\\0\\0\\x7f)\n"},
        {"a header without its bracket", "[Q]\nz=1\n[DspMcu\nLanguage=English\n" + Good.substr(Good.find("Name="))},
        {"a garbage header", "[\x01\x02]\nLanguage=French\n" + Good},
        {"a line of garbage", Good.substr(0, Good.find("[USB]")) + "\x01\x02 no equals\n" + Good.substr(Good.find("[USB]"))},
        {"a raw line end inside a value", Good + "[More]\nv=a\rb\n"},
        {"a zero byte in a key", std::string("[DspMcu]\nLang\0uage=x\n", 21) + Good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SettingsText text = SettingsText::Parse(c.text);
        // Not clean records the damage; the values checked next must still all be found.
        EXPECT_FALSE(text.Clean());
        ExpectGoodValues(text);
        // What was printed reads back clean and the same.
        ExpectPrintsBack(text);
    }
}

// A typed value, even inside a list, drops its entry entirely and marks the text not clean, while
// the following line is still read.
TEST(SettingsText, TypedValuesAreNeverDecoded)
{
    const std::string typed[] = {
        "@Variant(\\0\\0\\0\\v\\xff\\xff\\xff\\xff)", "@ByteArray(abc)", "@Rect(1 2 3 4)", "a, @Variant(\\0\\0\\0\\v)",
        "@Size(1 2)",
    };
    for (const std::string& value : typed) {
        const SettingsText text = SettingsText::Parse("[DspMcu]\nLanguage=" + value + "\nName=kept\n");
        EXPECT_EQ(text.Find("DspMcu/Language"), nullptr) << value;
        EXPECT_FALSE(text.Clean()) << value;
        ASSERT_NE(text.Find("DspMcu/Name"), nullptr);
        EXPECT_EQ(*text.Find("DspMcu/Name"), "kept");
    }
}

// Blanks outside quotes are trimmed and quotes keep them. A leading "@@" reads as "@". Octal \101
// is 65, which is "A". In the @String case, \x31 is "1", \x1 is byte 1 and \x66 is "f", which
// makes 12 bytes in all.
TEST(SettingsText, ValuesReadAsTheEarlierWriterMeantThem)
{
    struct Case {
        const char* written;
        std::string value;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"  blanks around  ", "blanks around"},
        {"\" quoted blanks \"", " quoted blanks "},
        {"\"a;b\"", "a;b"},
        {"a\\\"b", "a\"b"},
        {"a\\\\b\\\\c", "a\\b\\c"},
        {"@@Variant(x)", "@Variant(x)"},
        {"@String(t\\tn\\nr\\rz\\0\\x31x\\x1\\x66)", std::string("t\tn\nr\rz\0" "1x\x01" "f", 12)},
        {"a, b ,c", "a, b, c"},             // a list written by hand reads as one text
        {"\"unclosed", "unclosed"},         // the quote ends with its line
        {"\\x4e2d\\101", "\xE4\xB8\xAD" "A"},  // hex and octal units
        {"@Invalid()", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Each written form is read as key k in its own one-entry file.
        const SettingsText text = SettingsText::Parse(std::string("[S]\nk=") + c.written + "\n");
        ASSERT_NE(text.Find("S/k"), nullptr) << c.written;
        EXPECT_EQ(*text.Find("S/k"), c.value) << c.written;
    }
}

TEST(SettingsText, AnyTextPrintsAndReadsBackExactly)
{
    const std::string values[] = {
        "",  " lead", "trail ", "a,b", "a=b", "a;b", "@x", "@@x", "@Variant(x)", "\"", "\\", "t\tn\nr\r",
        std::string("z\0" "1f", 4), std::string("@\0", 2), "\x7f\x01\x1f", "\xE5\x9B\xBA \xF0\x9F\x98\x80",
        "\xff\xfe not UTF-8", "#x", "[x]", "; not a comment",
    };
    const std::string names[] = {
        "Name", "%2Fdev%2Fhid\traw\n1%5Cx", ".", "\xE5\x90\x8D\xE5\xAD\x97 a", "\xC3\x84 \xC3\xA9", "[b]=;#",
        "\xF0\x9F\x98\x80", "General",
    };
    SettingsText text;
    int n = 0;
    for (const std::string& name : names)
        for (const std::string& value : values) text.Set("S" + std::to_string(n++ % 3) + "/" + name, value);
    text.Set("top", "level");
    text.Set("General/x", "a section named General");
    text.Set("Software/Other/Below/.", "");
    ExpectPrintsBack(text);
}

TEST(SettingsText, KeysComeAndGoWithEverythingBelowThem)
{
    // The header [USB\Below] reads as path USB/Below. RemoveTree takes that path with USB but
    // leaves USBX, so a prefix only matches at a path boundary.
    SettingsText text = SettingsText::Parse("[USB]\n.=\na=0\n[USB\\Below]\n.=\n[USBX]\n.=\n");
    EXPECT_TRUE(text.HasBelow("USB"));
    EXPECT_TRUE(text.Remove("USB/a"));
    // Remove reports whether something was removed, so a second remove of the same key is false.
    EXPECT_FALSE(text.Remove("USB/a"));
    EXPECT_TRUE(text.RemoveTree("USB"));
    EXPECT_FALSE(text.HasBelow("USB"));
    EXPECT_EQ(text.Find("USB/Below/."), nullptr);
    EXPECT_NE(text.Find("USBX/."), nullptr);
}

}  // namespace
