// The shell's plain rules: language from locale and stored name, the toggle, the command line,
// free link groups and the text table.
#include <gtest/gtest.h>

#include "core/reset_all.h"
#include "model/shared_state.h"
#include "shell/command_line.h"
#include "shell/language_rules.h"
#include "shell/shell_texts.h"

// Only the listed Chinese locale ids give a Chinese flag, 0x804 giving 1 and both 0x404 and 0xC04
// giving 2; an unlisted id such as 0x1404, and zero, fall to 0.
TEST(LanguageRules, LocaleGivesTheStartFlag) {
    const struct { int locale, flag; } cases[] = {{0x804, 1}, {0x404, 2}, {0xC04, 2}, {0x409, 0}, {0x1404, 0}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(LanguageFlagForLocale(c.locale), c.flag) << std::hex << c.locale;
}

TEST(LanguageRules, LocaleNamesMapToLocaleIds) {
    // The name's encoding suffix is ignored, so "zh_CN.UTF-8" maps like a bare zh_CN would; any
    // other language, and the empty name, give 0x409.
    const struct { const char* name; int id; } cases[] = {{"zh_CN.UTF-8", 0x804}, {"zh_TW", 0x404}, {"zh_HK", 0xC04},
                                                          {"en_US.UTF-8", 0x409}, {"de_DE", 0x409}, {"", 0x409}};
    for (const auto& c : cases) EXPECT_EQ(LocaleIdFromName(c.name), c.id) << c.name;
}

// With no stored name, the flag comes from startFlag and its name is returned with store set. A
// stored name is kept as written, even "english" in lower case, and store stays false.
TEST(LanguageRules, StoredNameAgainstLocale) {
    const struct {
        const char* stored;
        int startFlag, locale, flag;
        const char* name;
        bool store;
    } cases[] = {
        {"", 1, 0x804, 1, "Chinese", true},          {"", 2, 0x404, 2, "TradChinese", true},
        {"", 0, 0x409, 0, "English", true},          {"TradChinese", 1, 0x804, 1, "TradChinese", false},
        {"Chinese", 0, 0x409, 2, "Chinese", false},  {"english", 1, 0x804, 0, "english", false},
        {"English", 2, 0x404, 0, "English", false},
    };
    // The stored name can override the start flag: "Chinese" on 0x409 gives flag 2 where startFlag
    // was 0. It can also leave it: "TradChinese" on 0x804 keeps flag 1.
    for (const auto& c : cases) {
        const LanguageChoice got = ReconcileLanguage(c.stored, c.startFlag, c.locale);
        EXPECT_EQ(got.flag, c.flag) << c.stored << " " << c.locale;
        EXPECT_EQ(got.name, c.name) << c.stored;
        EXPECT_EQ(got.store, c.store) << c.stored;
    }
}

// The toggle moves between English and one Chinese, chosen by the locale: on 0x804 it is 0 and 1;
// on 0x404 and on 0x409 it is 0 and 2.
TEST(LanguageRules, ToggleDependsOnTheLocale) {
    const struct { int flag, locale, next; } cases[] = {{2, 0x404, 0}, {0, 0x404, 2}, {0, 0x804, 1}, {1, 0x804, 0}, {0, 0x409, 2}};
    for (const auto& c : cases) EXPECT_EQ(ToggledLanguage(c.flag, c.locale), c.next) << c.flag << " " << c.locale;
}

// A registration switch ends the program only as the last argument, in any case and after "-" or
// "/". "/tmp/RegServer" also ends it, while a lone "-" followed by "RegServer", or the switch
// followed by "x", does not.
TEST(CommandLine, OnlyRegistrationSwitchesToTheEndOfTheLineEndTheProgram) {
    const struct { std::vector<std::string> args; bool ends; } cases[] = {
        {{"-RegServer"}, true},           {{"/unregserver"}, true},     {{"/RegServer", "x"}, false},
        {{"file.qpjs"}, false},           {{}, false},                  {{"x", "-REGSERVER"}, true},
        {{"-Embedding"}, false},          {{"/tmp/RegServer"}, true},   {{"-", "RegServer"}, false},
    };
    for (const auto& c : cases) {
        std::string line;
        // The joined line is only shown when an expectation fails, to say which case it was.
        for (const auto& a : c.args) line += a + " ";
        EXPECT_EQ(ParseCommandLine(c.args) == CommandLineAction::EndProgram, c.ends) << line;
    }
}

// The port may be omitted and then defaults to 8899, and the last --device given wins. The address
// must be four dotted numbers of at most 255, so "localhost" fails; ports 0 and 65536, empty,
// signed or partly numeric ports are rejected.
TEST(CommandLine, DeviceOptionNamesTheDevicesAddressAndPort) {
    const struct {
        std::vector<std::string> args;
        CommandLineAction action;
        const char* address;  // null: no device given
        int port;
    } cases[] = {
        {{"--device", "127.0.0.1:8899"}, CommandLineAction::Run, "127.0.0.1", 8899},
        {{"--device=127.0.0.1:40000"}, CommandLineAction::Run, "127.0.0.1", 40000},
        {{"--device", "127.0.0.1"}, CommandLineAction::Run, "127.0.0.1", 8899},
        {{"x.qpjs", "--device", "192.0.2.7:1"}, CommandLineAction::Run, "192.0.2.7", 1},
        {{"--device", "127.0.0.1:1", "--device", "127.0.0.2:2"}, CommandLineAction::Run, "127.0.0.2", 2},
        {{}, CommandLineAction::Run, nullptr, 0},
        {{"--device"}, CommandLineAction::Error, nullptr, 0},
        {{"--device="}, CommandLineAction::Error, nullptr, 0},
        {{"--device", "localhost:8899"}, CommandLineAction::Error, nullptr, 0},
        {{"--device", "127.0.0.1:0"}, CommandLineAction::Error, nullptr, 0},
        {{"--device", "127.0.0.1:65536"}, CommandLineAction::Error, nullptr, 0},
        {{"--device", "127.0.0.1:"}, CommandLineAction::Error, nullptr, 0},
        {{"--device", "127.0.0.1:88x"}, CommandLineAction::Error, nullptr, 0},
        {{"--device", "127.0.0:8899"}, CommandLineAction::Error, nullptr, 0},
        {{"--device", "256.0.0.1:8899"}, CommandLineAction::Error, nullptr, 0},
        {{"--device", "127.0.0.1:-1"}, CommandLineAction::Error, nullptr, 0},
        {{"--device", "/RegServer"}, CommandLineAction::EndProgram, nullptr, 0},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        const CommandLine got = ReadCommandLine(c.args);
        EXPECT_EQ(got.action, c.action) << line;
        // An Error always carries a message and every other action carries none, and each message
        // names the option.
        EXPECT_EQ(got.action == CommandLineAction::Error, !got.error.empty()) << line;
        if (got.action == CommandLineAction::Error) {
            EXPECT_NE(got.error.find("--device"), std::string::npos) << got.error;
        }
        // ASSERT rather than EXPECT, so a missing device is never dereferenced below.
        ASSERT_EQ(got.device.has_value(), c.address != nullptr) << line;
        if (!c.address) continue;
        EXPECT_EQ(got.device->address, c.address) << line;
        EXPECT_EQ(got.device->port, c.port) << line;
    }
}

// What the program does with each command line before any window: the action, what it prints
// and its exit code. Qt's own options and the registration switches' words pass as before.
TEST(CommandLine, HelpVersionAndUnknownOptionsEndTheProgramBeforeAnyWindow) {
    using A = CommandLineAction;
    // Help wins over --version in either order, but an unknown option anywhere makes the line an
    // Error with exit code 2. A trailing registration switch still ends with 0, and "--" stops
    // option parsing, so "--bogus" after it passes.
    const struct {
        std::vector<std::string> args;
        A action;
        int exitCode;
        const char* printed;  // a part of what goes to standard output
        const char* error;    // a part of the one-line message, or null for none
    } cases[] = {
        {{"--help"}, A::ShowHelp, 0, "--device ADDRESS[:PORT]", nullptr},
        {{"-h"}, A::ShowHelp, 0, "--device=ADDRESS[:PORT]", nullptr},
        {{"--version", "--help"}, A::ShowHelp, 0, "--version", nullptr},
        {{"--device", "127.0.0.1:9", "--help"}, A::ShowHelp, 0, "8899", nullptr},
        {{"--version"}, A::ShowVersion, 0, "voxa218k ", nullptr},
        {{"--bogus"}, A::Error, 2, "", "unknown option --bogus"},
        {{"-x"}, A::Error, 2, "", "unknown option -x"},
        {{"--devices", "127.0.0.1"}, A::Error, 2, "", "unknown option --devices"},
        {{"-device", "127.0.0.1"}, A::Error, 2, "", "unknown option -device"},
        {{"-Embedding"}, A::Error, 2, "", "unknown option -Embedding"},
        {{"--help", "--bogus"}, A::Error, 2, "", "unknown option --bogus"},
        {{"--bogus", "--version"}, A::Error, 2, "", "unknown option --bogus"},
        {{"--device", "--help"}, A::Error, 2, "", "--device"},
        {{"-platform=offscreen"}, A::Error, 2, "", "unknown option -platform=offscreen"},
        {{"--bogus", "-RegServer"}, A::EndProgram, 0, "", nullptr},
        {{"-platform", "offscreen"}, A::Run, 0, "", nullptr},
        {{"--platform", "offscreen", "--device", "127.0.0.1"}, A::Run, 0, "", nullptr},
        {{"-style=fusion", "-reverse", "-widgetcount"}, A::Run, 0, "", nullptr},
        {{"-qwindowtitle", "-x", "--stylesheet", "s.qss"}, A::Run, 0, "", nullptr},
        {{"-RegServer", "x"}, A::Run, 0, "", nullptr},
        {{"--unregserver", "x"}, A::Run, 0, "", nullptr},
        {{"/RegServer", "x"}, A::Run, 0, "", nullptr},
        {{"-", "file.qpjs"}, A::Run, 0, "", nullptr},
        {{"--", "--bogus", "-h"}, A::Run, 0, "", nullptr},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        const CommandLine got = ReadCommandLine(c.args);
        EXPECT_EQ(got.action, c.action) << line;
        EXPECT_EQ(CommandLineExitCode(got.action), c.exitCode) << line;
        // find of an empty string returns 0, so for the cases that print nothing this line always
        // passes and the next one checks that the output is empty.
        EXPECT_NE(got.output.find(c.printed), std::string::npos) << line << "\n" << got.output;
        EXPECT_EQ(got.output.empty(), *c.printed == '\0') << line;
        if (c.error) {
            EXPECT_NE(got.error.find(c.error), std::string::npos) << line << ": " << got.error;
            // The message must stay on one line.
            EXPECT_EQ(got.error.find('\n'), std::string::npos) << got.error;
        } else {
            EXPECT_EQ(got.error, "") << line;
        }
    }
}

TEST(ShellTexts, MenuItemsInThreeLanguages) {
    ResetAll();
    // Each id carries three texts, picked by index: 0 English, 1 Simplified, 2 Traditional.
    const struct { unsigned id; const char* en; const char* cn; const char* tw; } cases[] = {
        {723, "Load PC Presets File(&O)", "加载 电脑上场景文件(&O)", "加載 電腦上場景文件(&O)"},
        {724, "Load All Presets", "加载 整机场景", "加載 整机場景"},
        {726, "Save All Presets", "保存 整机场景", "保存 整机場景"},
        {728, "Advanced", "高级", "高級"},
        {730, "Help(&F)", "帮助(&F)", "幫助(&F)"},
        {731, "About(&A)", "关于(&A)...", "關於(&A)..."},
    };
    for (const auto& c : cases) {
        const ShellText* t = MenuItemText(c.id);
        ASSERT_NE(t, nullptr) << c.id;
        EXPECT_EQ(PickText(*t, 0), c.en);
        EXPECT_EQ(PickText(*t, 1), c.cn);
        EXPECT_EQ(PickText(*t, 2), c.tw);
    }
    // The item's text depends on both flag and locale: flag 0 reads "中文" on 0x804 but "Chinese" on
    // 0x409.
    EXPECT_EQ(LanguageItemText(0, 0x804), "中文");
    EXPECT_EQ(LanguageItemText(0, 0x409), "Chinese");
    EXPECT_EQ(LanguageItemText(2, 0x404), "English");
    // The second-source list keeps its Simplified texts in the Traditional interface.
    EXPECT_EQ(PickText(SecondSourceText(4), 2), "关闭");
    // The same entry still switches to English in the English interface.
    EXPECT_EQ(PickText(SecondSourceText(4), 0), "OFF");
}
