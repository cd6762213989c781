#pragma once
// How the interface language is chosen: from the system locale at start-up, from the stored
// language name once one is stored, and by the menu's toggle. Locales are given as Windows-style
// locale ids (0x804 Simplified Chinese, 0x404 Taiwan, 0xC04 Hong Kong, 0x409 US English), which
// is what the stored settings and the rules speak of.
#include <string>
#include <string_view>

constexpr int LocaleSimplifiedChinese = 0x804;
constexpr int LocaleTaiwan = 0x404;
constexpr int LocaleHongKong = 0xC04;
constexpr int LocaleMacau = 0x1404;
constexpr int LocaleUsEnglish = 0x409;

// The locale id of a POSIX or BCP-47 locale name ("zh_CN.UTF-8", "zh-Hant-TW", "en_US").
int LocaleIdFromName(std::string_view localeName);

// Start-up: 0x804 gives 1 (Simplified), 0x404 or 0xC04 gives 2 (Traditional), anything else 0.
int LanguageFlagForLocale(int localeId);

// "Chinese" (1), "TradChinese" (2), "English" (any other flag).
const char* LanguageNameFor(int flag);

// The initial update's reconciliation of the start-up flag with the stored name.
struct LanguageChoice {
    int flag = 0;
    std::string name;       // the name to keep in LanguageName
    bool store = false;     // the name was empty: write the settings back
};
LanguageChoice ReconcileLanguage(std::string_view storedName, int startupFlag, int localeId);

// The toggle: any Chinese interface becomes English; English becomes Simplified Chinese on a
// 0x804 system and Traditional Chinese on any other.
int ToggledLanguage(int flag, int localeId);
