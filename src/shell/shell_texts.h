#pragma once
// Every text of the main view in its three languages: the menu items, the source lists and the
// view's messages. A Traditional text of null means "the Simplified text through UiText"; the
// Traditional texts that the string table gives itself stand as they are.
#include <string>

struct ShellText {
    const char* simplified;
    const char* traditional;  // null: UiText(simplified)
    const char* english;
};

// The text for LanguageFlag 0, 1 or 2.
std::string PickText(const ShellText& text, int language);

// Menu items by command id (720..731, 32775..32777); null for other ids. The language item 729
// reads "English" in Chinese and, in English, "中文" on a 0x804 system and "Chinese" otherwise.
const ShellText* MenuItemText(unsigned command);
std::string LanguageItemText(int language, int localeId);

// The input-source list (entries in list order) and the second-source list (five entries, "off"
// last; its Chinese texts stay Simplified in the Traditional interface).
const ShellText& InputSourceText(int entry);
const ShellText& SecondSourceText(int entry);
constexpr int InputSourceEntries = 4;
constexpr int SecondSourceEntries = 5;

// The view's own messages.
extern const ShellText HelpMissingText;
extern const ShellText HelpCaption;
extern const ShellText NoLrPairText;
extern const ShellText StereoNoteText;
extern const ShellText CustomPresetName;
extern const ShellText SocketFailureText;
