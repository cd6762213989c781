#pragma once
// Value kinds of the numeric edits: how one integer in device units is shown as text (display),
// how typed text becomes that integer again when the edit loses the focus (commit) and when its
// owner reads a value that was typed but not yet committed (re-read). Pure functions over the
// fields of one edit; the numeric edit and its spin call them, and so can anything that needs the
// same texts without a window.
//
// Kinds in use: 0/1/2 delay as ms/cm/inch (1/96 ms steps), 4/8 frequency, 5 short times, 6 whole
// ms, 10 band gain, 11 band Q, 14 seconds, 20 scaled number, 23/24/25/26/30/38 levels, 32 voltage,
// 33 mix level, 34 phase, 40 ratio. Kinds 35, 36, 37, 39 and anything outside 0..40 have no text.
//
// Every stored value lies within minimum..maximum, whatever the text: numbers that overflow, a
// scale of 0 or a voltage at or below zero give the nearest end of the range, never an undefined
// conversion.
#include <optional>
#include <string>
#include <string_view>

struct NumericFormat {
    int kind = 0;
    int minimum = 0;
    int maximum = 0;
    double scale = 0.0;
    double offset = 0.0;
    int temperatureCode = 75;  // air temperature in degrees C plus 50 (the distance kinds)
    std::string unitText;      // its meaning depends on the kind
};

NumericFormat MakeNumericFormat(int kind, int minimum, int maximum, double scale = 0.0, double offset = 0.0,
                                std::string unitText = {});

struct ShownValue {
    bool writes = false;  // false: the kind leaves the text as it is
    int value = 0;        // some kinds clamp the value into the range while showing it
    std::string text;     // UTF-8
};

struct CommittedValue {
    bool store = false;    // the value below becomes the edit's value
    bool rewrite = false;  // the text is rewritten by the display rule and the parent notified
    int value = 0;
};

// language: 0 English, otherwise Chinese (2 shows the traditional forms).
ShownValue ShowValue(const NumericFormat& format, int value, int language);
// edited: the user changed the text since it was last written.
CommittedValue CommitText(const NumericFormat& format, int value, std::string_view text, bool edited);
// Nothing when the kind does not read text back or rejects this text.
std::optional<int> RereadText(const NumericFormat& format, std::string_view text);

// Rounds half up at n decimals by looking at the digit after them; negative numbers are cut
// toward zero at n decimals (a negative n counts as 0).
double RoundToDecimals(double x, int n);

// The leading number of a text, as the classic C conversions read it: spaces, a sign, digits, a
// point and an exponent; no number gives 0. Only digits count (no "inf", "nan" or hex), and a
// number too large for the result saturates.
double ReadLeadingNumber(std::string_view text);
int ReadLeadingInteger(std::string_view text);

// Truncation toward zero into an int that never goes undefined: NaN gives 0, values beyond the
// int range give its ends.
int CutToInt(double x);

// "OFF" in English, the Chinese word for it otherwise (traditional for language 2).
const std::string& OffText(int language);
// True for "OFF" and for the Chinese word in either form, whatever the current language.
bool IsOffText(std::string_view text);
