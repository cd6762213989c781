#pragma once
// A font description in the layout of the classic LOGFONT record, and the fonts made from it.
// Making a font can fail (an empty face, a size or weight no screen font has): the result is then
// empty and the caller keeps the font it had.
#include <QFont>
#include <QString>
#include <cstdint>
#include <optional>

struct CLogFontSpec {
    // Every field zero, then the four given ones; stroke precision and proof quality. A face name
    // longer than 31 bytes is cut at the last whole character that fits.
    CLogFontSpec(int height, int weight, int italic, const char* faceName);

    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[32] = {};
};

// lfHeight in tenths of a point, at 96 pixels per inch.
std::optional<QFont> CreatePointFont(const CLogFontSpec& desc);
// lfHeight in pixels: above 0 the cell height, below 0 the character height (MakeFont's rule).
std::optional<QFont> CreatePixelFont(const CLogFontSpec& desc);
