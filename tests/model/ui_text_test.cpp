/*
 * Checks how the program's simplified Chinese interface strings are shown. UiText passes text
 * through when LanguageFlag is 1 and converts it to traditional characters for flags 0 and 2,
 * while ASCII and printf directives stay as they are. The tests also cover conversions among
 * UTF-8, wide strings and the code page 936 and 950 byte forms, and how unmappable or broken input
 * is replaced. They check that concurrent callers get the same results, and how LanguageFromLocale
 * maps locale names to the three flags. Each fixture test runs between two ResetAll calls, so a
 * LanguageFlag set in one test does not reach the next.
 */
#include "model/ui_text.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/reset_all.h"
#include "model/code_page.h"
#include "model/shared_state.h"

namespace {

// Builds a byte string from integers so that expected code page bytes can be written as numbers;
// each value is narrowed to char, so values above 127 become the matching high byte.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

class UiTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        // Every fixture test stops here when the traditional tables are missing, instead of
        // failing later on unconverted text.
        ASSERT_TRUE(TraditionalTextAvailable()) << "OpenCC tables not found";
    }
    void TearDown() override { ResetAll(); }
};

// Flag 1 is the simplified language: every string, including the empty one and plain ASCII, must
// come back byte for byte.
TEST_F(UiTextTest, SimplifiedLanguageReturnsTheTextUnchanged) {
    LanguageFlag = 1;
    for (const char* text : {NotConnectedTextCn, UsbFailTextCn, "关闭", "", "Prompting"})
        EXPECT_EQ(UiText(text), text);
}

TEST_F(UiTextTest, OtherLanguagesGetTraditionalText) {
    struct Case {
        const char* simplified;
        const char* traditional;
    };
    const Case cases[] = {
        {NotConnectedTextCn, "未連接設備"},
        {ConnectedTextCn, "已連接設備"},
        {"关闭", "關閉"},
        {PromptCaptionCn, "提示"},
        {WarningCaptionCn, "警告"},
        {EqRestorePromptCn, "是否恢復所有均衡?"},
        {WifiResetOkTextCn, "恢復WIFI出廠設置成功"},
        {UsbFailTextCn, "連接失敗  請檢查USB線纜是否插好或\n該設備已經連接上了另一軟件!"},
        {"", ""},
    };
    // Flags 0 and 2 both take the traditional path; the streamed flag and input name the failing
    // case.
    for (int flag : {0, 2}) {
        LanguageFlag = flag;
        for (const Case& c : cases) EXPECT_EQ(UiText(c.simplified), c.traditional) << flag << " " << c.simplified;
    }
}

TEST_F(UiTextTest, EnglishAndPercentTextsPassThrough) {
    for (int flag : {0, 1, 2}) {
        LanguageFlag = flag;
        // These strings hold no Chinese characters, so all three flags must return them as they
        // are; the percent signs check that format directives survive.
        for (const char* text : {"Connection failure!", "100%", "%s %d %%", "Whether ByPass All EQ?"})
            EXPECT_EQ(UiText(text), text) << flag;
        // Chinese around a format directive: only the characters change, "%f" stays.
        EXPECT_EQ(UiText("延时(秒)=%f "), flag == 1 ? "延时(秒)=%f " : "延時(秒)=%f ");
    }
}

TEST_F(UiTextTest, TraditionalFormInCodePage950) {
    // Every byte differs from the code page 936 form, even for 未 and 接.
    EXPECT_EQ(SimplifiedToBig5(NotConnectedTextCn),
              Bytes({0xA5, 0xBC, 0xB3, 0x73, 0xB1, 0xB5, 0xB3, 0x5D, 0xB3, 0xC6}));
    EXPECT_EQ(Utf8ToGbk(NotConnectedTextCn),
              Bytes({0xCE, 0xB4, 0xC1, 0xAC, 0xBD, 0xD3, 0xC9, 0xE8, 0xB1, 0xB8}));
    EXPECT_EQ(SimplifiedToBig5("关闭"), Bytes({0xC3, 0xF6, 0xB3, 0xAC}));
    EXPECT_EQ(SimplifiedToBig5(""), "");
    EXPECT_EQ(SimplifiedToBig5("USB 100%"), "USB 100%");
    // Converting to code page 950 and back restores the simplified text for this string.
    EXPECT_EQ(Big5ToSimplified(SimplifiedToBig5(NotConnectedTextCn)), NotConnectedTextCn);
}

TEST_F(UiTextTest, CodePageConversionsRoundTripAndReplace) {
    const std::wstring wide = GbkToWide(Utf8ToGbk("前置左 Tweeter"));
    EXPECT_EQ(wide, L"前置左 Tweeter");
    EXPECT_EQ(GbkToUtf8(WideToGbk(wide)), "前置左 Tweeter");
    EXPECT_EQ(Big5ToWide(WideToBig5(L"關閉")), L"關閉");

    // A character code page 950 cannot hold becomes '?'; so does one code page 936 cannot hold.
    bool ok = true;
    // ok is set true first, so the test can see the call clear it when a character outside code
    // page 950 is replaced.
    EXPECT_EQ(Utf8ToBig5("a\xF0\x9F\x94\x8A" "b", &ok), "a?b");
    EXPECT_FALSE(ok);
    EXPECT_EQ(WideToGbk(L"x\U0001F50Ay"), "x?y");
    // A byte pair that is not code page 936 shows as U+FFFD; a lone lead byte at the end drops.
    EXPECT_EQ(GbkToUtf8(Bytes({'A', 0x81, 0x20, 'B'})), "A\xEF\xBF\xBD B");
    EXPECT_EQ(GbkToUtf8(Bytes({'A', 0xB9})), "A");
}

// Four threads each run 200 rounds of traditional conversion and a code page 936 round trip. Each
// thread counts mismatches only in its own slot, so the counters are not shared and the check
// after join needs no lock.
TEST_F(UiTextTest, SafeFromTwoThreadsAtOnce) {
    // The flag is set once before any thread starts, and no thread writes it.
    LanguageFlag = 2;
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 200; ++i) {
                if (UiText(NotConnectedTextCn) != "未連接設備") ++failures[static_cast<std::size_t>(t)];
                if (GbkToUtf8(Utf8ToGbk("关闭")) != "关闭") ++failures[static_cast<std::size_t>(t)];
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int f : failures) EXPECT_EQ(f, 0);
}

TEST(LanguageFromLocale, ChineseLocalesPickTheirScript) {
    struct Case {
        const char* locale;
        int language;
    };
    // Regions written in simplified script, and bare zh, give 1; traditional regions give 2;
    // anything else gives 0. zhx_CN shows that a locale that merely begins with zh is not enough.
    const Case cases[] = {
        {"zh_CN.UTF-8", 1}, {"zh_SG", 1}, {"zh-Hans-CN", 1}, {"zh", 1},     {"zh_TW.UTF-8", 2},
        {"zh_HK", 2},       {"zh-Hant", 2}, {"zh_MO", 2},     {"en_US.UTF-8", 0}, {"C", 0},
        {"", 0},            {"zhx_CN", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
}

}  // namespace
