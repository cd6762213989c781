/*
 * Formats record values for the printed listing: gain 85 gives "5dB", level 0 gives "OFF", and
 * level 130 gives "10.0dBu".
 */
#include "model/record_texts.h"

#include <cstdio>

std::string InputGainText(int gain)
{
    char text[32];
    std::snprintf(text, sizeof text, "%ddB", gain - 80);
    return text;
}

std::string OnOffText(int on) { return on ? "On" : "OFF"; }

std::string LevelDbuText(int level)
{
    if (level == 0) return "OFF";
    char text[32];
    std::snprintf(text, sizeof text, "%0.1fdBu", level - 120.0);
    return text;
}
