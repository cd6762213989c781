/*
 * Turns the paired English and Chinese texts into the strings the output editor shows, choosing by
 * LanguageFlag: the English text as given when the flag is 0, otherwise the Chinese text passed
 * through UiText. The list builders take their entries from these pairs, except the standard
 * frequencies, which are the same in every language.
 */
#include "output/output_texts.h"

#include "model/shared_state.h"
#include "model/ui_text.h"

namespace {
// Keeps the entries in the order given, so a list's index matches the position of its pair here.
QStringList Pick(std::initializer_list<OutputText> entries) {
    QStringList list;
    for (const OutputText& t : entries) list << ShownText(t);
    return list;
}
}  // namespace

std::string ShownTextUtf8(const OutputText& text) {
    return LanguageFlag.load() == 0 ? std::string(text.english) : UiText(text.chinese);
}

QString ShownText(const OutputText& text) { return QString::fromStdString(ShownTextUtf8(text)); }

QStringList CrossoverTypeEntries() {
    return Pick({{"Link-Ril", "宁克-锐"}, {"Butter-W", "巴特沃斯"}, {"Bessel", "贝塞尔"}});
}

QStringList SlopeEntries() {
    QStringList list;
    // The steps are 6, 12, 18, 24, 30, 36, 42 and 48, which gives eight slope entries; the
    // translated off entry comes last as the ninth.
    for (int db = 6; db <= 48; db += 6) list << QStringLiteral("%1dB/Oct").arg(db);
    list << ShownText({"OFF", "关闭"});
    return list;
}

QStringList DelayUnitEntries() { return Pick({{"Ms", "毫秒"}, {"Cm", "厘米"}, {"Inch", "英寸"}}); }

QStringList StandardFrequencyEntries() {
    return {"20Hz",   "25Hz",   "32Hz",    "40Hz",   "50Hz",    "63Hz",   "80Hz",   "100Hz",
            "125Hz",  "160Hz",  "200Hz",   "250Hz",  "315Hz",   "400Hz",  "500Hz",  "630Hz",
            "800Hz",  "1.0KHz", "1.25KHz", "1.6KHz", "2.0KHz",  "2.5KHz", "3.15KHz", "4.0KHz",
            "5.0KHz", "6.3KHz", "8.0KHz",  "10.0KHz", "12.5KHz", "16.0KHz", "20.0KHz"};
}
