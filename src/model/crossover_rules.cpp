/*
 * Clamps a new crossover frequency against the channel's other filter and the tweeter floor, and
 * tells which standard bands fall outside the pass band.
 */
#include "model/crossover_rules.h"

#include "model/value_tables.h"

const std::array<int, 31>& StandardBandFrequencies = ThirdOctaveFrequencies;

bool IsTweeterPosition(int position) {
    return position == 1 || position == 7 || position == 13 || position == 16 || position == 19;
}

int LimitHighPassFrequency(int f, int highPass, int lowPass, int position) {
    if (IsTweeterPosition(position) && f < 20) f = 20;
    // Only a changed value is limited: resending the current high-pass keeps it, even above the
    // low-pass; f = highPass = 500 with lowPass 300 returns 500.
    if (f != highPass && f > lowPass) f = lowPass;
    return f;
}

int LimitLowPassFrequency(int f, int lowPass, int highPass) {
    if (f != lowPass && f < highPass) f = highPass;
    return f;
}

bool IsBandOutsidePassband(int band, int highPass, int lowPass) {
    if (band < 0 || band >= static_cast<int>(StandardBandFrequencies.size())) return false;
    const int f = StandardBandFrequencies[static_cast<std::size_t>(band)];
    return f < highPass || f > lowPass;
}
