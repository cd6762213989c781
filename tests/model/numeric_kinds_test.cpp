// Value kinds of the numeric edits: display, commit and re-read, one table each, with the range
// ends and texts that are no number; then properties over every kind and odd field values.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "model/numeric_kinds.h"

namespace {

// Takes the arguments as kind, minimum, maximum, scale, offset and unit. Scale and offset default
// to 0 and the unit to empty.
NumericFormat Fmt(int kind, int min, int max, double scale = 0.0, double offset = 0.0, const char* unit = "") {
    return MakeNumericFormat(kind, min, max, scale, offset, unit);
}

// The panels' own set-ups.
const NumericFormat Delay = Fmt(0, 0, 1920);
const NumericFormat DelayCm = Fmt(1, 0, 1920);
const NumericFormat DelayInch = Fmt(2, 0, 1920);
const NumericFormat BandFreq = Fmt(4, 20, 2000);
const NumericFormat ShortTime = Fmt(5, 0, 206);
// Shown as value × 0.1 − 20, so 80 shows −12.0, 120 shows −8.0 and 235 shows 3.5.
const NumericFormat BandGain = Fmt(10, 80, 320, 0.1, 20.0);
const NumericFormat BandQ = Fmt(11, 0, 295);
const NumericFormat Seconds = Fmt(14, 1, 100, 0.0, 0.0, "s");
// Shown as value × 0.1 − 60 in dB, so 1 shows −59.9 and 600 shows 0. A value of 0 shows the off
// text instead.
const NumericFormat Level = Fmt(23, 0, 600, 0.1, 60.0);
// 120 shows 2.200Vpp, and the top of the range, 240, is the off end.
const NumericFormat Voltage = Fmt(32, 0, 240, 0.1, 12.0);
const NumericFormat MixLevel = Fmt(33, 0, 100);
// Two degrees per step from 20: 65 shows (65 − 20) × 2 = 90° and 200 shows 360°.
const NumericFormat Phase = Fmt(34, 20, 200);
// Shown as 1 + (value − 1) × 0.1 to one, so 11 shows 2.0:1 and 191 shows 1 + 19 = 20.0:1. Only
// value 1 drops the decimal.
const NumericFormat Ratio = Fmt(40, 1, 191);

// shownValue is the value ShowValue hands back. It differs from value where the kind clamps: 45
// becomes 30 for kind 26, 150 becomes 100 for MixLevel and 300 becomes 240 for Voltage.
struct ShowRow {
    NumericFormat f;
    int language;
    int value;
    const char* text;  // null: the text is not written
    int shownValue;
};

TEST(NumericKinds, DisplayRule) {
    // Delay shows value / 96 in ms to three decimals, so 1 gives 0.0104, shown as 0.010. ShortTime
    // has two scales: 0 to 6 give 0.3 to 0.9 ms in tenths, and from 7 each step is 1 ms, so 7
    // gives 1 ms and 26 gives 20 ms. BandQ reads a table whose ends serve any index outside it.
    // Kind 31 shows R below 100, OFF at 100, L above it and nothing past 200.
    const ShowRow rows[] = {
        {Delay, 0, 1920, "20.000", 1920},
        {Delay, 0, 1, "0.010", 1},
        {Delay, 0, 96, "1.000", 96},
        {Delay, 0, 0, "0.000", 0},
        {DelayCm, 0, 1920, "692", 1920},
        {Fmt(1, 0, 1920, 0, 0, "CM"), 0, 1920, "692CM", 1920},
        {Fmt(1, 0, 1920, 0, 0, "CM"), 1, 1920, "692厘米", 1920},
        {DelayInch, 0, 1920, "273", 1920},  // 346.4 m/s at the maximum
        {DelayInch, 0, 1919, "272", 1919},  // 346.0 m/s below it
        {Fmt(2, 0, 1920, 0, 0, "INCH"), 0, 1920, "273INCH", 1920},
        {Fmt(2, 0, 1920, 0, 0, "INCH"), 2, 1920, "273英寸", 1920},
        {BandFreq, 0, 1000, "1000", 1000},
        {Fmt(8, 20, 20000), 0, 63, "63Hz", 63},
        {Fmt(9, 20, 18000), 0, 18000, "20000Hz", 18000},
        {Fmt(28, 10, 900), 0, 10, "20Hz", 10},
        {ShortTime, 0, 0, "0.3ms", 0},
        {ShortTime, 0, 3, "0.6ms", 3},
        {ShortTime, 0, 6, "0.9ms", 6},
        {ShortTime, 0, 7, "1ms", 7},
        {ShortTime, 0, 26, "20ms", 26},
        {Fmt(6, 0, 1000, 0, 0, "ms"), 0, 250, "250ms", 250},
        {BandGain, 0, 120, "-8.0", 120},
        {BandGain, 0, 80, "-12.0", 80},
        {BandGain, 0, 235, "3.5", 235},
        {BandQ, 0, 0, "28.852", 0},
        {BandQ, 0, 95, "1.414", 95},
        {BandQ, 0, 295, "0.404", 295},
        {BandQ, 0, -3, "28.852", -3},   // an index outside the table shows its nearest entry
        {BandQ, 0, 400, "0.404", 400},
        {Fmt(12, 0, 200), 0, 75, "25C(77F)", 75},
        {Seconds, 0, 29, "0.29s", 29},
        {Fmt(20, 0, 100, 1.0, 0, "s"), 0, 5, "5s", 5},
        {Level, 0, 0, "OFF", 0},
        {Level, 1, 0, "关闭", 0},
        {Level, 0, 1, "-59.9dB", 1},
        {Fmt(23, 0, 600, 0.1, 60.0, "dBu"), 0, 600, "0dBu", 600},
        {Fmt(25, 0, 60, 1.0, 60.0), 0, 0, "OFF", 0},
        {Fmt(25, 0, 60, 1.0, 60.0), 0, 54, "-6dB", 54},
        {Fmt(26, 0, 30, 1.0, 10.0), 0, 45, "20dBu", 30},  // clamped into the range and kept
        {Fmt(30, 0, 240, 0.1, 12.0), 0, 240, "OFF", 240},
        {Fmt(30, 0, 240, 0.1, 12.0), 0, 100, "-2.0dBu", 100},
        {Fmt(31, 0, 200), 0, 99, "R_1%", 99},
        {Fmt(31, 0, 200), 1, 100, "OFF", 100},  // English in every language
        {Fmt(31, 0, 200), 0, 101, "L_1%", 101},
        {Fmt(31, 0, 200), 0, 201, "", 201},
        {Voltage, 0, 120, "2.200Vpp", 120},  // 0 dB is 2.2 V peak to peak
        {Voltage, 0, 240, "OFF", 240},
        {Voltage, 0, 300, "OFF", 240},
        {MixLevel, 0, 150, "100", 100},
        {Phase, 0, 20, "0°", 20},
        {Phase, 0, 65, "90°", 65},
        {Phase, 0, 200, "360°", 200},
        {Fmt(38, 0, 100, 1.0, 100.0, "dB"), 0, 30, "70%", 30},
        {Fmt(38, 0, 100, 1.0, 100.0), 0, 30, "70dBu", 30},
        {Ratio, 0, 1, "1:1", 1},
        {Ratio, 0, 2, "1.1:1", 2},
        {Ratio, 0, 10, "1.9:1", 10},
        {Ratio, 0, 11, "2.0:1", 11},
        {Ratio, 0, 16, "2.5:1", 16},
        {Ratio, 0, 191, "20.0:1", 191},
        {Fmt(16, 0, 400000), 0, 0, "0.0000", 0},
        {Fmt(16, 0, 400000), 0, 9616, "100.000", 9616},
        {Fmt(16, 0, 400000), 0, 9617, "100.021", 9617},
        {Fmt(35, 0, 10), 0, 5, nullptr, 5},
        {Fmt(39, 0, 10), 0, 5, nullptr, 5},
        {Fmt(41, 0, 10), 0, 5, nullptr, 5},
        {Fmt(-1, 0, 10), 0, 5, nullptr, 5},
    };
    for (const ShowRow& r : rows) {
        // The last argument is the language. It picks the off text and units such as 厘米 or 英寸,
        // except for kind 31, whose OFF stays English.
        const ShownValue s = ShowValue(r.f, r.value, r.language);
        const std::string where = "kind " + std::to_string(r.f.kind) + " v " + std::to_string(r.value);
        // writes is false only for kinds 35, 39, 41 and −1 here. For those the text is not
        // compared, but the value still is.
        EXPECT_EQ(s.writes, r.text != nullptr) << where;
        if (r.text) {
            EXPECT_EQ(s.text, r.text) << where;
        }
        EXPECT_EQ(s.value, r.shownValue) << where;
    }
}

TEST(NumericKinds, OffTextFollowsTheLanguageAndEveryFormIsRecognised) {
    EXPECT_EQ(OffText(0), "OFF");
    EXPECT_EQ(OffText(1), "关闭");
    // Only these exact forms count as off. Lower case, a trailing blank, an empty text or "0" do
    // not.
    for (const char* t : {"OFF", "关闭", "關閉"}) EXPECT_TRUE(IsOffText(t)) << t;
    EXPECT_TRUE(IsOffText(OffText(2)));
    for (const char* t : {"off", "OFF ", "", "0"}) EXPECT_FALSE(IsOffText(t)) << t;
}

// edited means the user typed into the field, store whether a value is kept, and rewrite whether
// the field's text is redrawn. result is compared only when store is true.
struct CommitRow {
    NumericFormat f;
    int value;  // before the commit
    const char* text;
    bool edited;
    bool store;
    bool rewrite;
    int result;
};

TEST(NumericKinds, CommitRule) {
    // Delay multiplies the ms by 96 and cuts: 0.5 gives 48, 1.01 gives 96.96 cut to 96, and 19.99
    // gives 1919. Out-of-range input clamps to 0 or 1920. DelayCm scales 692 cm to 1920 steps, so
    // 100 gives 277.46, cut to 277. Phase halves the degrees and adds 20, so 91 gives 65. Level
    // −59.7 works out to a step count just under 3 in floating point, yet is kept at 3. A text
    // with no number reads 0 for Delay and Voltage but leaves BandGain at its old 200. Ratio and
    // kinds 31, 12 and 36 store nothing.
    const CommitRow rows[] = {
        {Delay, 500, "25", true, true, true, 1920},
        {Delay, 500, "-1", true, true, true, 0},
        {Delay, 500, "0.5", true, true, true, 48},
        {Delay, 500, "1.01", true, true, true, 96},  // the commit cuts
        {Delay, 500, "20", true, true, true, 1920},
        {Delay, 500, "19.99", true, true, true, 1919},
        {Delay, 500, "abc", true, true, true, 0},    // no number reads 0
        {Delay, 500, "1e999", true, true, true, 1920},
        {Delay, 500, "5", false, false, false, 0},   // nothing without typing
        {DelayCm, 0, "100", true, true, true, 277},
        {DelayCm, 0, "1000", true, true, true, 1920},
        {DelayCm, 9, "-5", true, true, true, 0},
        {DelayInch, 0, "300", true, true, true, 1920},
        {BandFreq, 100, "5000", true, true, true, 2000},
        {BandFreq, 100, "1500", false, true, false, 1500},  // plain numbers take their text back
        {BandFreq, 100, "OFF", true, false, false, 0},
        {Fmt(28, 10, 900), 10, "20Hz", false, false, false, 0},  // the shown minimum stays the minimum
        {Fmt(29, 100, 20000), 100, "5000Hz", false, false, false, 0},
        {Fmt(9, 20, 22000), 22000, "20000Hz", false, false, false, 0},
        {Fmt(28, 10, 900), 10, "20Hz", true, true, true, 20},
        {ShortTime, 10, "0.6", true, true, true, 3},
        {ShortTime, 10, "0.95", true, true, true, 10},  // between the two scales: unchanged, rewritten
        {ShortTime, 10, "20", true, true, true, 26},
        {ShortTime, 10, "0.1", true, true, true, 0},
        {ShortTime, 10, "999", true, true, true, 206},
        {BandGain, 200, "3.5", true, true, true, 235},
        {BandGain, 200, "-30", true, true, true, 80},
        {BandGain, 200, "abc", true, true, true, 200},
        {BandQ, 50, "30", true, true, true, 0},
        {BandQ, 50, "28.852", true, true, true, 0},
        {BandQ, 50, "1.414", true, true, true, 95},
        {BandQ, 50, "0.1", true, true, true, 295},
        {BandQ, 50, "0.404", true, true, true, 295},
        {Seconds, 50, "0.29", true, true, true, 29},
        {Seconds, 50, "0.001", true, true, true, 1},  // below the minimum of 0.01 s: the minimum
        {Seconds, 50, "5", true, true, true, 100},
        {Level, 300, "OFF", true, true, true, 0},
        {Level, 300, "关闭", true, true, true, 0},
        {Level, 300, "-59.7", true, true, true, 3},  // with the epsilon, not 2
        {Level, 300, "-59.9dB", true, true, true, 1},
        {Level, 300, "0", true, true, true, 600},
        {Level, 300, "-6", false, false, false, 0},
        {Voltage, 60, "2.2", true, true, true, 120},
        {Voltage, 60, "-1", true, true, true, 0},   // a negative voltage is the lowest level
        {Voltage, 60, "0", true, true, true, 0},
        {Voltage, 60, "abc", true, true, true, 0},
        {Voltage, 60, "100", true, true, true, 240},
        {Voltage, 60, "OFF", true, true, true, 240},
        {MixLevel, 50, "150", true, true, true, 100},
        {MixLevel, 50, "-5", true, true, true, 0},
        {MixLevel, 50, "42abc", true, true, true, 42},
        {MixLevel, 50, "99999999999999", true, true, true, 100},
        {Phase, 50, "361", true, true, true, 200},
        {Phase, 50, "91", true, true, true, 65},
        {Phase, 50, "-10", true, true, true, 20},
        {Fmt(16, 0, 400000), 5, "-1", true, true, true, 0},
        {Fmt(16, 0, 400000), 5, "8401", true, true, true, 400000},
        {Fmt(16, 0, 400000), 5, "0.021", true, true, true, 1},
        {Fmt(6, 0, 1000, 0, 0, "ms"), 5, "99999999999", true, true, true, 1000},
        {Fmt(6, 0, 1000, 0, 0, "ms"), 5, "1e999", true, true, true, 1},  // read as an integer
        {Ratio, 5, "3", true, false, false, 0},
        {Fmt(31, 0, 200), 5, "R_3%", true, false, false, 0},
        {Fmt(12, 0, 200), 5, "30", true, false, false, 0},
        {Fmt(36, 0, 200), 5, "30", true, false, false, 0},
    };
    for (const CommitRow& r : rows) {
        // The current value is passed in because some kinds, such as ShortTime and BandGain, keep
        // it when the text gives no usable step.
        const CommittedValue c = CommitText(r.f, r.value, r.text, r.edited);
        const std::string where = "kind " + std::to_string(r.f.kind) + " text " + r.text;
        EXPECT_EQ(c.store, r.store) << where;
        EXPECT_EQ(c.rewrite, r.rewrite) << where;
        if (r.store) {
            EXPECT_EQ(c.value, r.result) << where;
        }
    }
}

// An empty result means the re-read rejects the text, and the stored value stands.
struct RereadRow {
    NumericFormat f;
    const char* text;
    std::optional<int> result;
};

TEST(NumericKinds, RereadRule) {
    // Unlike the commit, the re-read rounds: 1.01 ms gives 96.96, rounded to 97. It also rejects
    // out-of-range delays, frequencies, Q values and times instead of clamping them. Only
    // BandGain, MixLevel and Phase clamp here: −20 becomes 80, 150 becomes 100 and 720 becomes
    // 200. Kind 19 accepts 30, and Voltage, Ratio and kind 37 never re-read.
    const RereadRow rows[] = {
        {Delay, "1.01", 97},  // the re-read rounds where the commit cuts
        {Delay, "5", 480},
        {Delay, "20", 1920},
        {Delay, "30", std::nullopt},
        {Delay, "-1", std::nullopt},
        {Fmt(19, 0, 1920), "30", 1920},  // accepted up to 60 ms, still within the range
        {DelayCm, "692", 1920},
        {DelayCm, "800", std::nullopt},
        {BandFreq, "100", 100},
        {BandFreq, "5000", std::nullopt},
        {ShortTime, "0.6", 3},
        {ShortTime, "0.95", std::nullopt},
        {ShortTime, "201", std::nullopt},
        {BandGain, "-20", 80},  // the level clamp, never below the minimum
        {BandGain, "3.5", 235},
        {BandQ, "30", std::nullopt},
        {BandQ, "1.414", 95},
        {Seconds, "0.005", std::nullopt},
        {Seconds, "0.5", 50},
        {Level, "OFF", 0},
        {Voltage, "2.2", std::nullopt},  // the stored value stands
        {MixLevel, "150", 100},
        {Phase, "720", 200},
        {Ratio, "2", std::nullopt},
        {Fmt(37, 0, 10), "2", std::nullopt},
    };
    for (const RereadRow& r : rows) {
        EXPECT_EQ(RereadText(r.f, r.text), r.result) << "kind " << r.f.kind << " text " << r.text;
    }
}

TEST(NumericKinds, ShownTextReadsBackToTheSameValue) {
    // Every kind whose text holds the whole value: re-reading the shown text gives the value back
    // over the whole range, and so does committing it (except the delay in ms, whose commit cuts
    // what its display rounds: 0.010 ms commits as 0 steps).
    const NumericFormat exact[] = {Delay, BandFreq, Fmt(8, 20, 20000), ShortTime, Fmt(6, 0, 2000, 0, 0, "ms"),
                                   BandGain, BandQ, Seconds, Level, Fmt(24, 0, 300, 0.1, 20.0),
                                   Fmt(25, 0, 60, 1.0, 60.0), MixLevel, Phase, Fmt(30, 0, 240, 0.1, 12.0),
                                   Fmt(21, 0, 100, 0, 0, "s")};
    for (const NumericFormat& f : exact) {
        // Each value over the whole inclusive range is shown in language 0, and that text must
        // exist before it can be re-read.
        for (int v = f.minimum; v <= f.maximum; ++v) {
            const ShownValue s = ShowValue(f, v, 0);
            ASSERT_TRUE(s.writes);
            EXPECT_EQ(RereadText(f, s.text), std::optional<int>(v)) << "kind " << f.kind << " text " << s.text;
            if (f.kind == 0) continue;
            EXPECT_EQ(CommitText(f, v, s.text, true).value, v) << "kind " << f.kind << " text " << s.text;
        }
    }
}

TEST(NumericKinds, NoTextOrFieldSetUpGivesAValueOutsideTheRange) {
    // Odd set-ups (scale 0, negative scale, a range the wrong way round, the int ends) and texts
    // that are no number: every stored value stays within the range and nothing is undefined
    // (the sanitizer build runs this too).
    const char* texts[] = {"", "abc", "-", ".", "1e999", "-1e999", "1e-999", "nan", "inf", "-inf", "0x7fffffff",
                           "99999999999999999999", "-99999999999999999999", "OFF", "关闭", "-0", "3.5", "-1"};
    struct Range {
        int min, max;
        double scale, offset;
    } ranges[] = {{0, 100, 0.0, 0.0},         {0, 100, 0.1, 20.0},        {80, 320, -0.1, 20.0},
                  {INT_MIN, INT_MAX, 1.0, 0.0}, {INT_MIN, INT_MAX, 1e-9, 1e9}, {10, 10, 0.1, 0.0},
                  {0, 1920, 1e300, -1e300}};
    // Kinds from −2 to 45 reach past both ends of the kinds used above. In C++, % keeps the sign,
    // so kind −1 still gets "dBu", and kinds −2 and −1 pass languages −2 and −1 to ShowValue.
    for (int kind = -2; kind <= 45; ++kind) {
        for (const Range& r : ranges) {
            NumericFormat f = Fmt(kind, r.min, r.max, r.scale, r.offset, kind % 2 ? "dBu" : "");
            for (const char* t : texts) {
                for (bool edited : {false, true}) {
                    // The range minimum stands in as the current value. Whether or not the text
                    // counts as edited, a stored value must lie within the range.
                    const CommittedValue c = CommitText(f, r.min, t, edited);
                    if (c.store) {
                        EXPECT_GE(c.value, r.min) << "kind " << kind << " text " << t;
                        EXPECT_LE(c.value, r.max) << "kind " << kind << " text " << t;
                    }
                }
                if (const auto v = RereadText(f, t)) {
                    EXPECT_GE(*v, r.min) << "kind " << kind << " text " << t;
                    EXPECT_LE(*v, r.max) << "kind " << kind << " text " << t;
                }
            }
            // The results are discarded. These calls only have to run at the range ends and at the
            // int limits without undefined behaviour.
            for (int v : {r.min, r.max, INT_MIN, INT_MAX, -1, 0}) (void)ShowValue(f, v, kind % 3);
        }
    }
}

TEST(NumericKinds, RoundToDecimalsLooksAtOneDigitBeyond) {
    struct Row {
        double x;
        int n;
        double expected;
    } rows[] = {{1.004, 2, 1.00},  {1.006, 2, 1.01}, {1.0049, 2, 1.00}, {-1.006, 2, -1.00},
                {2.5, 0, 3.0},     {-2.5, 0, -2.0},  {691.96, 0, 692.0}, {2.5, -1, 3.0},
                {20.0, 3, 20.0},   {0.0104, 3, 0.010}};
    // Rounding looks only at the digit after the last kept one: 1.0049 keeps 1.00 and 1.006
    // becomes 1.01. A negative count acts like 0, so 2.5 becomes 3. 691.96 becomes 692, the
    // centimetre figure shown for the delay maximum.
    for (const Row& r : rows) EXPECT_DOUBLE_EQ(RoundToDecimals(r.x, r.n), r.expected) << r.x << " at " << r.n;
}

TEST(NumericKinds, LeadingNumbersAreReadLikeTheCConversionsWithoutSpecialWords) {
    struct Row {
        const char* text;
        double number;
        int integer;
    } rows[] = {
        {"", 0, 0},           {"abc", 0, 0},        {"  +3.5x", 3.5, 3},   {"-.5", -0.5, 0},
        {"1e3", 1000, 1},     {"1e", 1, 1},         {"2e+", 2, 2},          {"inf", 0, 0},
        {"nan", 0, 0},        {"0x10", 0, 0},       {".", 0, 0},            {"5,5", 5, 5},
        {"12.7Hz", 12.7, 12}, {"1e999", DBL_MAX, 1}, {"-1e999", -DBL_MAX, -1}, {"1e-999", 0, 1},
        {"99999999999", 99999999999.0, INT_MAX}, {"-99999999999", -99999999999.0, INT_MIN},
        {"\t7", 7, 7},
    };
    for (const Row& r : rows) {
        // Reading works like strtod on the leading number, stopping at the first character that
        // cannot continue it. "1e" reads 1 and "5,5" reads 5. inf, nan and hex forms read 0,
        // overflow clamps to ±DBL_MAX and underflow gives 0.
        EXPECT_DOUBLE_EQ(ReadLeadingNumber(r.text), r.number) << r.text;
        // The integer form stops at '.' or 'e', so "1e3" gives 1 and "-.5" gives 0. Results past
        // the int range clamp to INT_MAX or INT_MIN.
        EXPECT_EQ(ReadLeadingInteger(r.text), r.integer) << r.text;
    }
    EXPECT_EQ(CutToInt(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(CutToInt(1e300), INT_MAX);
    EXPECT_EQ(CutToInt(-1e300), INT_MIN);
    // CutToInt truncates toward zero, so −2.9 gives −2. NaN gives 0, and values past the int range
    // give INT_MAX or INT_MIN.
    EXPECT_EQ(CutToInt(-2.9), -2);
}

}  // namespace
