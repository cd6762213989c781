/*
 * Turns an int into digit text in a radix from 2 to 36. The digits are built lowest first and
 * reversed at the end.
 */
#include "model/number_text.h"

#include <algorithm>

std::string NumberToText(int value, int radix) {
    if (radix < 2 || radix > 36) return {};
    static constexpr char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const bool negative = radix == 10 && value < 0;
    // Radix 10 keeps the sign; every other radix writes the 32-bit pattern unsigned.
    unsigned int rest = negative ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    std::string text;
    do {
        text.push_back(digits[rest % static_cast<unsigned>(radix)]);
        rest /= static_cast<unsigned>(radix);
    } while (rest != 0);
    // Zeros and the sign are added before the reversal, so they end up leading: 10 in radix 16
    // becomes "A000", then "000A".
    if (radix == 16 && text.size() < 4) text.append(4 - text.size(), '0');
    if (negative) text.push_back('-');
    std::reverse(text.begin(), text.end());
    return text;
}
