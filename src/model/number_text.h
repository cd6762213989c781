#pragma once
#include <string>

// The value in the radix through the C library's integer-to-text rule (negative only in radix 10,
// otherwise the unsigned bit pattern), a radix-16 result of one to three digits padded with
// leading zeros to four, all in upper case. Radix outside 2..36 gives an empty text.
std::string NumberToText(int value, int radix);
