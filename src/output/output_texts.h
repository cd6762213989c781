#pragma once
// The output editor's own texts: its questions and the entries of its lists, each in English and
// in Simplified Chinese (shown through UiText, so Traditional Chinese follows the language).
#include <QString>
#include <QStringList>

struct OutputText {
    const char* english;
    const char* chinese;
};

inline constexpr OutputText BypassAllQuestion{"Whether ByPass All EQ?", "是否直通所有均衡?"};
inline constexpr OutputText RestoreAllQuestion{"Whether Restore All EQ?", "是否恢复所有均衡?"};
inline constexpr OutputText ToGraphicQuestion{"Whether the P.EQ Mode convert to G.EQ Mode?",
                                              "是否把参量均衡模式转换为图示均衡模式?"};
inline constexpr OutputText ToParametricQuestion{"Whether the G.EQ Mode convert to P.EQ Mode?",
                                                 "是否把图示均衡模式转换为参量均衡模式?"};
inline constexpr OutputText ResetEqQuestion{"Whether the reset All EQ?", "是否重置所有均衡?"};

// The text for the current LanguageFlag (0 English).
QString ShownText(const OutputText& text);
std::string ShownTextUtf8(const OutputText& text);

// List entries for the current language.
QStringList CrossoverTypeEntries();   // Linkwitz-Riley, Butterworth, Bessel
QStringList SlopeEntries();           // 6..48 dB/Oct and the off entry (nine)
QStringList DelayUnitEntries();       // ms, cm, inch
QStringList StandardFrequencyEntries();  // "20Hz" .. "20.0KHz" (31, the same in every language)
