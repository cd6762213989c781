/*
 * Converts one integer in device units to and from the text a numeric edit shows, by the format's
 * kind. ShowValue hands every kind to ShowText, which passes the level kinds to ShowLevel.
 * CommitText and RereadText both read through ReadText. Its committing flag makes out-of-range
 * text clamp to the range ends on commit and be rejected on re-read, and both callers clamp the
 * result into minimum..maximum once more. Number texts are written with to_chars and read by
 * ReadLeadingNumber and ReadLeadingInteger, so the process locale never changes them. The only
 * shared state is the traditional Chinese word that OffText builds at its first need.
 */
#include "model/numeric_kinds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <charconv>
#include <system_error>
#include <limits>

#include "model/ui_text.h"
#include "model/value_tables.h"

namespace {

// Added before a cut in the commit and re-read rules, so that binary rounding never cuts a typed
// step's own text to the step below (0.6 ms in kind 5 is step 3, not 2).
constexpr double CutEpsilon = 0.0000011;

// Delays count 1/96 ms a step; the maximum is shown as 20 ms exactly.
constexpr double MaxDelayMs = 20.0;
// Long delays count 0.021 ms a step.
constexpr double LongDelayStepMs = 0.021;
// Upper end of the typed range for kind 16, and the time that sets the distance limit of kinds 17
// and 18.
constexpr double LongDelayMaxMs = 8400.0;
constexpr double FeetPerMetre = 3.2808;
constexpr double InchesPerMetre = 39.3696;  // FeetPerMetre * 12 as the reading rules use it

constexpr const char* ChineseCentimetre = "厘米";
constexpr const char* ChineseInch = "英寸";
constexpr const char* DegreeSign = "°";

// Speed of sound in metres per second from the temperature code. The default code 75 gives 331 +
// 0.6 * 25 = 346, while SpeedC4 gives 346.4. Kinds 1 and 2 use SpeedC0 below the maximum, and the
// long-distance kinds use SpeedC4.
double SpeedC0(int temperatureCode) { return 331.0 + 0.6 * (double(temperatureCode) - 50); }
double SpeedC4(int temperatureCode) { return 331.4 + 0.6 * (double(temperatureCode) - 50); }

// Truncation toward zero after the epsilon; RoundedEps rounds half up for positive values. For
// example, 0.6 ms in kind 5 is (0.6 - 0.3) / 0.1 = 2.9999999999999996, which becomes 3.0000011 and
// cuts to 3.
int CutEps(double x) { return CutToInt(x + CutEpsilon); }
int RoundedEps(double x) { return CutEps(x + 0.5); }

int ClampInt(int v, int lo, int hi) {
    // Written out (not std::clamp): a range set the wrong way round must not be undefined.
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return v;
}

double ClampDouble(double x, double lo, double hi) {
    if (x > hi) x = hi;
    if (x < lo) x = lo;
    return x;
}

// Number texts in the C locale's form whatever the process locale is (the window toolkit sets
// the user's locale, and a decimal comma must not reach an edit or be misread from one).
std::string Fixed(double x, int decimals) {
    // The buffer is large enough for the largest double in fixed notation with the few decimals
    // used here. On error the text falls back to "0".
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return "0";
    return std::string(buffer, r.ptr);
}

std::string Int(long long v) {
    // Twenty-four bytes hold any long long with its sign, so to_chars cannot run out of room here.
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

std::string WithUnit(std::string text, const std::string& unit) {
    if (!unit.empty()) text += unit;
    return text;
}

// The maximum step always shows as 20 ms, whatever maximum / 96 would give; every other step shows
// v / 96.
double DelayMsShown(const NumericFormat& f, int v) { return v == f.maximum ? MaxDelayMs : v / 96.0; }

// These kinds show through ShowLevel and read back through LevelFromText and LevelToValue.
bool IsLevelKind(int kind) {
    return kind == 10 || kind == 23 || kind == 24 || kind == 25 || kind == 26 || kind == 30 || kind == 38;
}

// The level a text stands for: the kind's off level for an off text, else the number.
double LevelFromText(int kind, std::string_view text) {
    if (!IsOffText(text)) return ReadLeadingNumber(text);
    switch (kind) {
    case 23: return -100.0;
    case 24: return 20.0;
    case 30: return 12.0;
    case 25: return -60.0;
    // Kinds 10, 26 and 38 read an off text as level 0.
    default: return 0.0;
    }
}

// Inverts the shown level. Normally n = v * scale - offset, so v = (n + offset) / scale; kind 38
// counts downward (n = offset - v * scale). The text is clamped to the shown range first, so an
// in-range value comes out. For example, scale 0.5, offset 60 and text -20 give (−20 + 60) / 0.5 =
// 80.
int LevelToValue(const NumericFormat& f, double text) {
    if (f.kind == 38) {
        const double n = ClampDouble(text, f.offset - f.maximum * f.scale, f.offset - f.minimum * f.scale);
        return CutEps((f.offset - n) * 10.0 / (f.scale * 10.0));
    }
    const double n = ClampDouble(text, f.minimum * f.scale - f.offset, f.maximum * f.scale - f.offset);
    return CutEps((n + f.offset) * 10.0 / (f.scale * 10.0));
}

ShownValue ShowLevel(const NumericFormat& f, int v, int language) {
    // Only kinds 26 and 38 clamp the value before showing it; the other level kinds show what they
    // are given.
    if (f.kind == 26 || f.kind == 38) v = ClampInt(v, f.minimum, f.maximum);
    const double n = f.kind == 38 ? f.offset - v * f.scale : v * f.scale - f.offset;
    const bool emptyUnit = f.unitText.empty();
    std::string text;
    switch (f.kind) {
    case 10: text = Fixed(n, 1); break;
    case 23:
        // Kind 23 shows the off text at its minimum. A "dBu" unit selects whole dBu; any other
        // unit selects one decimal in dB.
        if (v == f.minimum) text = OffText(language);
        else text = f.unitText == "dBu" ? Fixed(n, 0) + "dBu" : Fixed(n, 1) + "dB";
        break;
    case 24: text = Fixed(n, 1) + "dBu"; break;
    case 25: text = v == f.minimum ? OffText(language) : Fixed(n, 0) + "dB"; break;
    case 26: text = emptyUnit ? Fixed(n, 0) + "dBu" : Fixed(n, 0) + "dB"; break;
    // Kind 30 is off at its maximum, unlike kinds 23 and 25, which are off at their minimum.
    case 30: text = v == f.maximum ? OffText(language) : Fixed(n, 1) + "dBu"; break;
    default: text = emptyUnit ? Fixed(n, 0) + "dBu" : Fixed(n, 0) + "%"; break;  // 38
    }
    return {true, v, std::move(text)};
}

// The dB of a typed voltage (kind 32) with its clamp; a voltage at or below zero has no
// logarithm and stands for the lowest level.
double VoltageLevel(const NumericFormat& f, std::string_view text) {
    const double lo = f.minimum * f.scale - f.offset, hi = f.maximum * f.scale - f.offset;
    double dB;
    if (IsOffText(text)) {
        dB = 12.0;
    } else {
        const double x = ReadLeadingNumber(text);
        // 2.2 Vpp is 0 dB, so 4.4 Vpp gives about 6.02 dB. This inverts kind 32's display of
        // 10^(dB / 20) * 2.2.
        dB = x > 0.0 ? 20.0 * std::log10(x / 2.2) : lo;
    }
    return ClampDouble(dB, lo, hi);
}

ShownValue ShowText(const NumericFormat& f, int v, int language) {
    const int k = f.kind;
    switch (k) {
    case 0:
    case 19: {
        // Rounded half up at three decimals, printed with five and then cut by two characters, so
        // the text always has exactly three decimals. For example, v = 1 gives 0.0104166…, rounded
        // to 0.010, printed "0.01000" and cut to "0.010".
        std::string text = Fixed(RoundToDecimals(DelayMsShown(f, v), 3), 5);
        if (text.size() >= 2) text.resize(text.size() - 2);
        return {true, v, std::move(text)};
    }
    case 1: {
        // Centimetres are speed / 1000 × ms × 100. At code 75, v = 96 (1 ms) gives 34.6, which
        // rounds to 35 and shows "35CM".
        const double d = RoundToDecimals(SpeedC0(f.temperatureCode) / 1000.0 * DelayMsShown(f, v) * 100.0, 0);
        std::string text = Fixed(d, 0);
        if (!f.unitText.empty()) text += language != 0 ? ChineseCentimetre : "CM";
        return {true, v, std::move(text)};
    }
    case 2: {
        // The maximum uses SpeedC4 at 20 ms: at code 75 that is 6.928 m × 39.3696 = 272.75 inches,
        // shown as "273".
        const double inches = v == f.maximum
                                  ? SpeedC4(f.temperatureCode) / 1000.0 * MaxDelayMs * FeetPerMetre * 12.0
                                  : SpeedC0(f.temperatureCode) / 1000.0 * (v / 96.0) * FeetPerMetre * 12.0;
        std::string text = Fixed(RoundToDecimals(inches, 0), 0);
        if (!f.unitText.empty()) text += language != 0 ? ChineseInch : "INCH";
        return {true, v, std::move(text)};
    }
    // Centred on maximum / 2 (an integer division). With maximum 100 and scale 0.5, v = 30 shows
    // -10.0.
    case 3: return {true, v, Fixed((double(v) - f.maximum / 2) * f.scale, 1)};
    case 4: return {true, v, Int(v)};
    case 8: return {true, v, Int(v) + "Hz"};
    case 9: return {true, v, v == f.maximum ? std::string("20000Hz") : Int(v) + "Hz"};
    case 28:
        if (v == f.minimum) return {true, v, "20Hz"};
        return {true, v, v == f.maximum ? std::string("1000Hz") : Int(v) + "Hz"};
    case 29:
        if (v == f.minimum) return {true, v, "5000Hz"};
        return {true, v, v == f.maximum ? std::string("20000Hz") : Int(v) + "Hz"};
    case 5:
        // Values 0..6 show 0.3 to 0.9 ms in 0.1 ms steps; from 7 on, each value shows v - 6 whole
        // ms, so 7 is "1ms".
        return {true, v, v <= 6 ? Fixed((v + 3) * 0.1, 1) + "ms" : Int(v - 6LL) + "ms"};
    case 6: return {true, v, WithUnit(Int(v), f.unitText)};
    // The added 0.05 matches the reading rule's (x - 0.05) / scale, so with scale 0.01 the value 0
    // shows "0.05".
    case 7: return {true, v, Fixed(v * f.scale + 0.05, 2)};
    case 11: return {true, v, Fixed(QForBandwidthIndex(v), 3)};
    case 12: {
        const long long t = v - 50LL;
        // The value is degrees Celsius plus 50; Fahrenheit is rounded half up. For example, 75
        // shows "25C(77F)".
        const int fahrenheit = CutToInt(double(t) * 1.8 + 32 + 0.5);
        return {true, v, Int(t) + "C(" + Int(fahrenheit) + "F)"};
    }
    case 13:
    case 20:
    case 27: {
        std::string text = Int(CutToInt(v * f.scale));
        if (k == 13) text += "%";
        if (k == 27) text += "dB";
        return {true, v, WithUnit(std::move(text), f.unitText)};
    }
    case 14: return {true, v, WithUnit(Fixed(v * 0.01, 2), f.unitText)};
    case 21: return {true, v, WithUnit(Fixed(v * 0.1, 1), f.unitText)};
    case 15:
    case 22: {
        // A value above the maximum shows as the maximum; kind 22 shows twice the value, and its
        // reading rule halves the text.
        const int a = v > f.maximum ? f.maximum : v;
        return {true, v, WithUnit(Int(k == 22 ? 2LL * a : a), f.unitText)};
    }
    case 16:
        // Below 9616 a step is 0.0104 ms, shown with four decimals. From 9616, which shows
        // 100.000, each step adds 0.021 ms, so 9617 shows 100.021.
        if (v < 9616) return {true, v, Fixed(v * 0.0104, 4)};
        if (v == 9616) return {true, v, Fixed(100.0, 3)};
        return {true, v, Fixed((v - 9616) * LongDelayStepMs + 100.0, 3)};
    case 17: return {true, v, Fixed(SpeedC4(f.temperatureCode) / 1000.0 * (v * LongDelayStepMs) * 100.0, 3)};
    case 18:
        return {true, v, Fixed(SpeedC4(f.temperatureCode) / 1000.0 * (v * LongDelayStepMs) * FeetPerMetre, 3)};
    case 31:
        // 0..99 show the right side falling from R_100% to R_1%, 100 is OFF, and 101 up to the
        // maximum show L_1% upward; 40 shows "R_60%". Above the maximum the text is written empty.
        if (v <= 99) return {true, v, "R_" + Int(100LL - v) + "%"};
        if (v == 100) return {true, v, "OFF"};
        if (v <= f.maximum) return {true, v, "L_" + Int(v - 100LL) + "%"};
        return {true, v, std::string()};
    case 32: {
        v = ClampInt(v, f.minimum, f.maximum);
        // The maximum is the off level. Below it, dB is converted back to volts peak to peak with
        // three decimals.
        if (v == f.maximum) return {true, v, OffText(language)};
        const double dB = v * f.scale - f.offset;
        return {true, v, Fixed(std::pow(10.0, dB / 20.0) * 2.2, 3) + "Vpp"};
    }
    case 33:
        v = ClampInt(v, f.minimum, f.maximum);
        return {true, v, Int(v)};
    case 34:
        v = ClampInt(v, f.minimum, f.maximum);
        // Two degrees per step counted from the minimum.
        return {true, v, Int((static_cast<long long>(v) - f.minimum) * 2) + DegreeSign};
    case 40:
        if (v == 1) return {true, v, "1:1"};
        // One decimal of the ratio comes from (v + 9) / 10 and (v + 9) % 10: 16 gives "2.5:1" and
        // 2 gives "1.1:1". Only 1 shows "1:1".
        return {true, v, Int((v + 9LL) / 10) + "." + Int((v + 9LL) % 10) + ":1"};
    default:
        if (IsLevelKind(k)) return ShowLevel(f, v, language);
        // writes stays false, so the edit keeps the text it holds.
        return {false, v, std::string()};
    }
}

// The number a commit or re-read takes from the text, or nothing when the kind reads no text.
// accepted tells the re-read whether the text lies in the accepted range; commit ignores it (it
// clamps instead, inside this function).
struct Reading {
    // False means the kind takes no number from text; the default-built Reading returned by {}
    // says so.
    bool reads = false;
    bool accepted = false;
    int value = 0;
};

// Committing clamps text outside the range to an end of the range. Re-reading returns accepted =
// false with current instead, so the edit's value is not changed by out-of-range typing.
Reading ReadText(const NumericFormat& f, int current, std::string_view text, bool committing) {
    const int k = f.kind;
    switch (k) {
    case 0:
    case 19: {
        const double x = ReadLeadingNumber(text);
        const double limit = k == 0 ? MaxDelayMs : 60.0;
        if (committing) {
            if (x < 0) return {true, true, f.minimum};
            if (x >= MaxDelayMs) return {true, true, f.maximum};  // also above the limit
            // A commit truncates, so "0.01" gives 0.96 and then 0. A re-read rounds, so the same
            // text gives 1. A text of 20 or more commits as the maximum.
            return {true, true, CutEps(x * 96.0)};
        }
        // Kind 19 accepts re-read texts up to 60 ms, and RereadText then clamps the result into
        // the range.
        if (x < 0 || x > limit) return {true, false, current};
        return {true, true, x == MaxDelayMs ? f.maximum : RoundedEps(x * 96.0)};
    }
    case 1: {
        const double c0 = SpeedC0(f.temperatureCode);
        const double dmax = c0 / 1000.0 * MaxDelayMs;
        // The text is in centimetres; dividing by 100 gives metres, and dmax is the distance sound
        // travels in 20 ms. At code 75, "34.6" gives 0.346 m, which is 1.0 ms or 96 steps.
        const double d = ReadLeadingNumber(text) / 100.0;
        if (!committing && (d < 0 || d > dmax)) return {true, false, current};
        const double ms = 1000.0 * ClampDouble(d, 0.0, dmax) / c0;
        // A commit of 20 ms or more takes the maximum; a re-read always rounds the steps.
        return {true, true, ms < MaxDelayMs || !committing ? RoundedEps(ms * 96.0) : f.maximum};
    }
    case 2: {
        const double c4 = SpeedC4(f.temperatureCode);
        const double xmax = c4 / 1000.0 * MaxDelayMs * FeetPerMetre * 12.0;
        const double x = ReadLeadingNumber(text);
        if (!committing && (x < 0 || x > xmax)) return {true, false, current};
        // Inches are turned into metres with InchesPerMetre. Both the limit and the conversion use
        // SpeedC4.
        const double ms = 1000.0 * (ClampDouble(x, 0.0, xmax) / InchesPerMetre) / c4;
        return {true, true, ms < MaxDelayMs ? RoundedEps(ms * 96.0) : f.maximum};
    }
    case 3: {
        const int h = f.maximum / 2;
        double x = ReadLeadingNumber(text);
        if (!committing && (x < -h * f.scale || x > h * f.scale)) return {true, false, current};
        // A text below the range commits as (minimum - h) * scale, which reads back as the minimum
        // exactly. With maximum 100 and scale 0.5, "-10" gives 50 - 20 = 30.
        if (x > h * f.scale) x = h * f.scale;
        if (x < -h * f.scale) x = (double(f.minimum) - h) * f.scale;
        return {true, true, CutEps(h + x / f.scale)};
    }
    case 4:
    case 8:
    case 9:
    case 28:
    case 29: {
        const int x = ReadLeadingInteger(text);
        // A re-read passes the raw number and its range check; RereadText drops it when it is not
        // accepted.
        if (!committing) return {true, x >= f.minimum && x <= f.maximum, x};
        return {true, true, ClampInt(x, f.minimum, f.maximum)};
    }
    case 5: {
        double x = ReadLeadingNumber(text);
        if (committing) {
            // A commit first forces the text into 0.3 .. maximum - 6 ms, so only a text between
            // 0.9 and 1 keeps the current value.
            if (x < 0.3) x = 0.3;
            if (x + 6 > f.maximum) x = f.maximum - 6.0;
        }
        if (x >= 0.3 && x <= 0.9) return {true, true, CutEps((x - 0.3) / 0.1)};
        // Whole milliseconds are truncated: "2.7" gives 8, which is 2 ms.
        if (x >= 1 && x <= f.maximum - 6.0) return {true, true, CutEps(x + 6)};
        return {true, false, current};  // between 0.9 and 1: the value stays
    }
    case 6:
    case 33: {
        // These kinds accept any text, even on re-read, and clamp it into the range.
        const int x = ReadLeadingInteger(text);
        return {true, true, ClampInt(x, f.minimum, f.maximum)};
    }
    case 7: {
        double x = ReadLeadingNumber(text);
        if (!committing && (x < 0.05 || x > 3.0)) return {true, false, current};
        x = ClampDouble(x, 0.05, 3.0);
        // With scale 0.01, "1.05" gives 99.999… and the epsilon lifts it to 100.
        return {true, true, CutEps((x - 0.05) / f.scale)};
    }
    case 11: {
        const double first = QForBandwidthIndex(0), last = QForBandwidthIndex(MaxBandwidthIndex);
        const double x = ReadLeadingNumber(text);
        // The Q of index 0 is the top of the accepted range and the Q of the last index is its
        // bottom.
        if (!committing && (x < last || x > first)) return {true, false, current};
        return {true, true, QToBandwidthIndex(ClampDouble(x, last, first))};
    }
    case 13:
    case 20:
    case 27: {
        const double lo = f.minimum * f.scale, hi = f.maximum * f.scale;
        const double x = ReadLeadingNumber(text);
        if (!committing && (x < lo || x > hi)) return {true, false, current};
        // The value is the shown number divided by scale, truncated.
        return {true, true, CutEps(ClampDouble(x, lo, hi) / f.scale)};
    }
    case 14:
    case 21: {
        // Both ends of the range in the shown unit (seconds or tenths), so that a minimum above 0
        // keeps its meaning.
        const double step = k == 21 ? 0.1 : 0.01;
        const double lo = f.minimum * step, hi = f.maximum * step;
        const double x = ReadLeadingNumber(text);
        if (!committing && (x < lo || x > hi)) return {true, false, current};
        const double clamped = ClampDouble(x, lo, hi);
        return {true, true, CutEps(k == 21 ? clamped * 10.0 : clamped * 100.0)};
    }
    case 15:
    case 22: {
        double x = ReadLeadingNumber(text);
        if (k == 22) x /= 2.0;
        if (!committing && (x < f.minimum || x > f.maximum)) return {true, false, current};
        return {true, true, CutEps(ClampDouble(x, f.minimum, f.maximum))};
    }
    case 16: {
        const double x = ReadLeadingNumber(text);
        if (!committing && (x < 0 || x > LongDelayMaxMs)) return {true, false, current};
        if (x < 0) return {true, true, f.minimum};
        if (x > LongDelayMaxMs) return {true, true, f.maximum};
        // Each step is 0.021 ms here at every length, so "100" gives 4761.9 and rounds to 4762.
        return {true, true, RoundedEps(x / LongDelayStepMs)};
    }
    case 17:
    case 18: {
        const double c4 = SpeedC4(f.temperatureCode);
        const double perMetre = k == 17 ? 100.0 : FeetPerMetre;
        // hi is the distance sound covers in 8400 ms, in centimetres (kind 17) or feet (kind 18).
        // At code 75, kind 17 gets 290976 cm.
        const double hi = c4 / 1000.0 * LongDelayMaxMs * perMetre;
        const double x = ReadLeadingNumber(text);
        if (!committing && (x < 0 || x > hi)) return {true, false, current};
        const double ms = 1000.0 * (ClampDouble(x, 0.0, hi) / perMetre) / c4;
        return {true, true, RoundedEps(ms / LongDelayStepMs)};
    }
    case 32: {
        // A re-read of a voltage gives no reading, so only a commit can change it.
        if (!committing) return {};  // the stored value stands
        const double dB = VoltageLevel(f, text);
        return {true, true, CutEps((dB + f.offset) * 10.0 / (f.scale * 10.0))};
    }
    case 34: {
        int x = ReadLeadingInteger(text);
        if (committing) x = ClampInt(x, 0, 360);
        // The degrees are clamped to 0..360 on commit, then halved with integer division and moved
        // up by 20: "90" gives 65 before the range clamp.
        return {true, true, ClampInt(x / 2 + 20, f.minimum, f.maximum)};
    }
    default:
        if (IsLevelKind(k)) return {true, true, LevelToValue(f, LevelFromText(k, text))};
        return {};
    }
}

}  // namespace

// Casts only inside the int range, because out-of-range double-to-int conversion is undefined.
// Both limits compare exactly, since 2147483647.0 is a double.
int CutToInt(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<int>::max();
    if (x <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

// Scales by ten n + 1 times so that the extra digit decides the rounding. Taking it off with %
// keeps the sign, so -1.26 at n = 1 gives -126, then -120, then -1.2: cut toward zero.
double RoundToDecimals(double x, int n) {
    if (n < 0) n = 0;
    for (int k = 0; k <= n; ++k) x *= 10.0;
    // Saturated like CutToInt, in 64 bits so that large distances keep their digits.
    std::int64_t i;
    if (std::isnan(x)) i = 0;
    else if (x >= 9.2e18) i = std::numeric_limits<std::int64_t>::max() / 10 * 10;
    else if (x <= -9.2e18) i = std::numeric_limits<std::int64_t>::min() / 10 * 10;
    else i = static_cast<std::int64_t>(x);
    const std::int64_t r = i % 10;
    i -= r;
    if (r >= 5) i += 10;
    double out = static_cast<double>(i);
    for (int k = 0; k <= n; ++k) out /= 10.0;
    return out;
}

double ReadLeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The number's extent: digits, a point, digits, then an exponent only when it has digits.
    const std::size_t start = i;
    // magnitude tracks where the first significant digit sits. For "0.001e-400" it reaches -2, and
    // with the exponent the sum is negative, so an out-of-range result becomes 0 rather than the
    // largest double.
    int magnitude = 0;  // decimal position of the first significant digit (1 = units)
    bool significant = false, digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        if (text[i] != '0') significant = true;
        if (significant) ++magnitude;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            digits = true;
            if (!significant && text[i] != '0') significant = true;
            else if (!significant) --magnitude;
        }
    }
    // Texts with no digit, such as ".", "-" or "abc", read as 0 before any exponent is looked at.
    if (!digits) return 0.0;
    std::size_t end = i;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) expNegative = text[j++] == '-';
        // An 'e' without digits ends the number before it, so "5e" reads 5. Exponent digits stop
        // adding at 100000, which keeps the long long from overflowing.
        if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j)
                if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
            if (expNegative) exponent = -exponent;
            end = j;
        }
    }
    double value = 0.0;
    const auto r = std::from_chars(text.data() + start, text.data() + end, value);
    if (r.ec == std::errc::result_out_of_range) {
        // Too many digits for a double either way: the largest number or zero.
        value = significant && magnitude + exponent > 0 ? std::numeric_limits<double>::max() : 0.0;
    } else if (r.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

int ReadLeadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Accumulation stops at 2^31, which never overflows and still lets "-2147483648" and
        // longer negatives reach the int minimum.
        if (value > 2147483648LL) value = 2147483648LL;
    }
    if (negative) value = -value;
    // A positive 2^31 or more becomes the int maximum.
    if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

const std::string& OffText(int language) {
    static const std::string english = "OFF";
    static const std::string simplified = "关闭";
    // Language 0 gives English; any language other than 2 gives the simplified word.
    if (language != 2) return language == 0 ? english : simplified;
    // Converted at the first need only: the converter's dictionaries take megabytes and time.
    static const std::string traditional = SimplifiedToTraditional(simplified);
    return traditional;
}

bool IsOffText(std::string_view text) {
    if (text == "OFF" || text == "关闭" || text == "關閉") return true;
    // The converter's form of the word is Chinese: a plain ASCII text never needs it loaded.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Only non-ASCII texts that are not one of the listed spellings are compared with the
    // converter's form.
    return !ascii && text == OffText(2);
}

NumericFormat MakeNumericFormat(int kind, int minimum, int maximum, double scale, double offset, std::string unitText) {
    NumericFormat f;
    f.kind = kind;
    f.minimum = minimum;
    f.maximum = maximum;
    f.scale = scale;
    f.offset = offset;
    f.unitText = std::move(unitText);
    return f;
}

ShownValue ShowValue(const NumericFormat& format, int value, int language) {
    return ShowText(format, value, language);
}

CommittedValue CommitText(const NumericFormat& format, int value, std::string_view text, bool edited) {
    const int k = format.kind;
    // "OFF" in these kinds gives no store, so the value and the text stay as they are.
    if ((k == 4 || k == 8 || k == 9) && text == "OFF") return {};
    if (k == 12 || k == 31 || k == 40) return {};  // shown only, never read back
    const Reading r = ReadText(format, value, text, true);
    if (!r.reads) return {};
    // Clamped again because some readings can leave the range, such as kind 0's rounding or kind
    // 5's x + 6.
    const int v = ClampInt(r.value, format.minimum, format.maximum);
    // Typed text is stored and rewritten in the display form.
    if (edited) return {true, true, v};
    // Without typing only the plain numbers take their text back (it shows their value anyway);
    // kinds 9, 28 and 29 show fixed texts at the range ends, which would change the value.
    if (k == 4 || k == 8) return {true, false, v};
    return {};
}

std::optional<int> RereadText(const NumericFormat& format, std::string_view text) {
    const int k = format.kind;
    if (k == 12 || k == 31 || k == 40) return std::nullopt;
    // current is passed as 0; a rejected reading returns it, but the accepted check below drops
    // that result.
    const Reading r = ReadText(format, 0, text, false);
    if (!r.reads || !r.accepted) return std::nullopt;
    return ClampInt(r.value, format.minimum, format.maximum);
}
