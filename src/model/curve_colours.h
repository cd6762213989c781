#pragma once
// Colour values and the curve colours the model gives its records; the view draws each record's
// curve in the colour the record holds. Rgb gives the 0x00BBGGRR form (red in the low byte); Argb
// the 0xAARRGGBB form of the anti-aliased curve pens.
#include <array>
#include <cstdint>

constexpr std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) {
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
constexpr std::uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b) {
    return ((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}
constexpr unsigned ArgbAlpha(std::uint32_t c) { return (c >> 24) & 0xFFu; }
constexpr unsigned ArgbRed(std::uint32_t c) { return (c >> 16) & 0xFFu; }
constexpr unsigned ArgbGreen(std::uint32_t c) { return (c >> 8) & 0xFFu; }
constexpr unsigned ArgbBlue(std::uint32_t c) { return c & 0xFFu; }

inline constexpr std::uint32_t EffectCurveColour = Argb(220, 255, 0, 0);
inline constexpr std::array<std::uint32_t, 2> MicCurveColours{Argb(255, 255, 128, 51),
                                                              Argb(255, 204, 153, 51)};
inline constexpr std::array<std::uint32_t, 7> MusicCurveColours{
    Argb(255, 0, 255, 255),   Argb(255, 223, 18, 123), Argb(255, 2, 123, 192),
    Argb(255, 255, 255, 0),   Argb(255, 255, 102, 102), Argb(255, 153, 0, 153),
    Argb(255, 153, 255, 0)};
inline constexpr std::array<std::uint32_t, 12> OutputCurveColours{
    Argb(255, 0, 170, 246),  Argb(255, 161, 221, 255), Argb(255, 0, 190, 78),
    Argb(255, 156, 180, 19), Argb(255, 255, 151, 28),  Argb(255, 255, 194, 162),
    Argb(255, 234, 47, 148), Argb(255, 250, 158, 76),  Argb(255, 0, 211, 179),
    Argb(255, 0, 112, 237),  Argb(255, 162, 42, 220),  Argb(255, 238, 109, 166)};
// Defined with the others; nothing draws with them.
inline constexpr std::array<std::uint32_t, 4> SpareCurveColours{
    Argb(255, 255, 153, 204), Argb(255, 153, 255, 0), Argb(255, 255, 153, 204),
    Argb(255, 100, 100, 100)};
