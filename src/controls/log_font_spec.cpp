/*
 * Builds a font description in LOGFONT layout and makes QFonts from it. Usable requires a face
 * name and a weight from 0 to 1000, and each Create function adds its own height range. Each
 * converts the height, reads weight 0 as 400 and hands the rest to MakeFont, and Finish sets
 * underline and strike-out afterwards.
 */
#include "controls/log_font_spec.h"

#include <cmath>
#include <cstring>

#include "platform/gui/gdi.h"

CLogFontSpec::CLogFontSpec(int height, int weight, int italic, const char* faceName) {
    lfHeight = height;
    lfWeight = weight;
    lfItalic = static_cast<std::uint8_t>(italic);
    lfOutPrecision = 3;   // stroke precision
    lfClipPrecision = 2;  // stroke clipping
    lfQuality = 2;        // proof quality
    // A null name leaves lfFaceName all zero, so Usable refuses every font made from this record.
    if (!faceName) return;
    std::size_t n = std::strlen(faceName);
    if (n > sizeof lfFaceName - 1) {
        n = sizeof lfFaceName - 1;
        while (n > 0 && (static_cast<unsigned char>(faceName[n]) & 0xC0) == 0x80) --n;  // a UTF-8 trail byte
    }
    std::memcpy(lfFaceName, faceName, n);
    lfFaceName[n] = '\0';
}

namespace {
bool Usable(const CLogFontSpec& spec) {
    return spec.lfFaceName[0] != '\0' && spec.lfWeight >= 0 && spec.lfWeight <= 1000;
}

QFont Finish(QFont font, const CLogFontSpec& spec) {
    font.setUnderline(spec.lfUnderline != 0);
    font.setStrikeOut(spec.lfStrikeOut != 0);
    return font;
}
}  // namespace

std::optional<QFont> CreatePointFont(const CLogFontSpec& spec) {
    if (!Usable(spec) || spec.lfHeight <= 0 || spec.lfHeight > 16000) return std::nullopt;
    // Example: 120 (12 pt) gives 12 × 96 / 72 = 16 px, and the minus sign asks MakeFont for the
    // character height.
    const int pixels = static_cast<int>(std::lround(spec.lfHeight / 10.0 * 96.0 / 72.0));
    return Finish(MakeFont(QString::fromUtf8(spec.lfFaceName), -std::max(1, pixels), spec.lfWeight ? spec.lfWeight : 400,
                           spec.lfItalic != 0),
                  spec);
}

std::optional<QFont> CreatePixelFont(const CLogFontSpec& spec) {
    if (!Usable(spec) || spec.lfHeight < -2000 || spec.lfHeight > 2000) return std::nullopt;
    // Zero falls back to a 16-pixel cell, and negative heights pass through as character heights.
    const int height = spec.lfHeight == 0 ? 16 : spec.lfHeight;
    return Finish(MakeFont(QString::fromUtf8(spec.lfFaceName), height, spec.lfWeight ? spec.lfWeight : 400,
                           spec.lfItalic != 0),
                  spec);
}
