#pragma once
// The look every window shares: the user-interface fonts, the dialogs' background colour and the
// pen of a music input's combined curve. Descriptions only; the resources turn them into drawing
// objects (resources/gui_objects.h).
#include <array>
#include <cstdint>

#include "model/curve_colours.h"

// Fonts. Every user-interface font is Arial, width 0, upright, plain, ANSI character set, default
// precision and quality, swiss family with default pitch; only height and weight differ.
struct FontDesc {
    const char* Face;
    int Height;  // logical units
    int Weight;  // 400 normal, 700 bold
};
constexpr int FontPitchAndFamily = 0x20;  // swiss family, default pitch
constexpr int FontCharSet = 0;            // ANSI

inline constexpr FontDesc FontArial14{"Arial", 14, 400};  // created, never selected
inline constexpr FontDesc FontArial16{"Arial", 16, 400};
inline constexpr FontDesc FontArial108{"Arial", 108, 400};  // created, never selected
inline constexpr FontDesc FontArial14Alt{"Arial", 14, 400};
inline constexpr FontDesc FontArial12{"Arial", 12, 400};
inline constexpr FontDesc FontArial15{"Arial", 15, 400};  // created, never selected
inline constexpr FontDesc FontArial16Bold{"Arial", 16, 700};
inline constexpr FontDesc FontArial24{"Arial", 24, 400};
inline constexpr FontDesc FontArial16Alt{"Arial", 16, 400};
inline constexpr FontDesc FontArial16Heavy{"Arial", 16, 1200};  // 1200 as the dialogs ask for it

// The order in which start-up creates them.
inline constexpr std::array<const FontDesc*, 10> FontCreationOrder{
    &FontArial14, &FontArial16,     &FontArial108, &FontArial14Alt,  &FontArial12,
    &FontArial15, &FontArial16Bold, &FontArial24,  &FontArial16Alt, &FontArial16Heavy};

// The dialogs' background and control colour (a solid brush of this colour).
inline constexpr std::uint32_t BackgroundBrushColour = Rgb(227, 228, 238);

// The 2-pixel pen of a music input's combined curve.
inline constexpr std::uint32_t MusicCurveColor = Argb(255, 234, 120, 0);
