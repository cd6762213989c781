/*
 * Maps locale names to locale ids, and those ids to language flags: 0 English, 1 Simplified
 * Chinese and 2 Traditional Chinese. It also settles the flag from a stored language name at
 * start-up or on a toggle.
 */
#include "shell/language_rules.h"

#include <algorithm>
#include <cctype>

#include "model/ui_text.h"

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}
}  // namespace

// The region tests use a lowercased copy, so "zh_HK" and "zh_hk" both give LocaleHongKong when
// LanguageFromLocale answers 2. "hk" is tested before "mo".
int LocaleIdFromName(std::string_view localeName) {
    const std::string name = Lower(localeName);
    switch (LanguageFromLocale(localeName)) {
    case 1: return LocaleSimplifiedChinese;
    case 2:
        if (name.find("hk") != std::string::npos) return LocaleHongKong;
        if (name.find("mo") != std::string::npos) return LocaleMacau;
        return LocaleTaiwan;
    default: return LocaleUsEnglish;
    }
}

int LanguageFlagForLocale(int localeId) {
    if (localeId == LocaleSimplifiedChinese) return 1;
    if (localeId == LocaleTaiwan || localeId == LocaleHongKong) return 2;
    return 0;
}

const char* LanguageNameFor(int flag) {
    if (flag == 1) return "Chinese";
    if (flag == 2) return "TradChinese";
    return "English";
}

LanguageChoice ReconcileLanguage(std::string_view storedName, int startupFlag, int localeId) {
    LanguageChoice choice;
    // An empty stored name takes the start-up flag and asks for that flag's name to be stored.
    if (storedName.empty()) {
        choice.flag = startupFlag;
        choice.name = LanguageNameFor(startupFlag);
        choice.store = true;
        return choice;
    }
    choice.name = std::string(storedName);
    // The comparison is exact: "english" and any other text give English.
    if (storedName == "Chinese" || storedName == "TradChinese")
        choice.flag = localeId == LocaleSimplifiedChinese ? 1 : 2;
    else
        choice.flag = 0;
    return choice;
}

int ToggledLanguage(int flag, int localeId) {
    // Any Chinese flag goes to English, and English goes to the Chinese that matches the locale.
    if (flag != 0) return 0;
    return localeId == LocaleSimplifiedChinese ? 1 : 2;
}
