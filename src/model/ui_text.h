#pragma once
// The text to show for a simplified-Chinese literal under the current language.
#include <string>
#include <string_view>

// LanguageFlag 1: the text unchanged. Any other value: its traditional-Chinese form (UTF-8), every
// other character, "%" included, left as it is. Safe on any thread.
std::string UiText(std::string_view simplified);

// Simplified to traditional Chinese, UTF-8 in and out. The OpenCC tables are looked for in
// $VOXA_OPENCC_DIR, then where OpenCC keeps them; when none is found the text comes back unchanged.
std::string SimplifiedToTraditional(std::string_view text);
// Traditional to simplified Chinese, UTF-8 in and out (unchanged without a table).
std::string TraditionalToSimplified(std::string_view text);
// True when the simplified-to-traditional table was found.
bool TraditionalTextAvailable();

// The language a locale name asks for: 1 for simplified Chinese (zh_CN, zh_SG, zh-Hans...), 2 for
// traditional Chinese (zh_TW, zh_HK, zh_MO, zh-Hant...), 0 (English) for everything else. The
// start-up sets LanguageFlag from the system locale through it.
int LanguageFromLocale(std::string_view localeName);
