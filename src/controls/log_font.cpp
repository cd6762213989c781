/*
 * Turns a LOGFONT-shaped description into a QFont. The constructor fills the record and cuts the
 * face name to fit. Both Create functions check it with Usable and convert the height their own
 * way. They read weight 0 as 400, call MakeFont, and let Finish copy underline and strike-out,
 * returning empty when a check fails.
 */
#include "controls/log_font.h"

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
    if (!faceName) return;
    std::size_t n = std::strlen(faceName);
    if (n > sizeof lfFaceName - 1) {
        // Keep one byte for the terminator. faceName[n] is the first byte left out, and while it
        // is a trail byte the cut moves back before the start of its character.
        n = sizeof lfFaceName - 1;
        while (n > 0 && (static_cast<unsigned char>(faceName[n]) & 0xC0) == 0x80) --n;  // a UTF-8 trail byte
    }
    std::memcpy(lfFaceName, faceName, n);
    lfFaceName[n] = '\0';
}

namespace {
bool Usable(const CLogFontSpec& desc) {
    return desc.lfFaceName[0] != '\0' && desc.lfWeight >= 0 && desc.lfWeight <= 1000;
}

QFont Finish(QFont font, const CLogFontSpec& desc) {
    font.setUnderline(desc.lfUnderline != 0);
    font.setStrikeOut(desc.lfStrikeOut != 0);
    return font;
}
}  // namespace

std::optional<QFont> CreatePointFont(const CLogFontSpec& desc) {
    if (!Usable(desc) || desc.lfHeight <= 0 || desc.lfHeight > 16000) return std::nullopt;
    // Tenths of a point to pixels: 90 gives 9 pt, 9 × 96 / 72 = 12 px, passed as -12. A height of
    // 1 rounds to 0 and is raised to 1.
    const int pixels = static_cast<int>(std::lround(desc.lfHeight / 10.0 * 96.0 / 72.0));
    return Finish(MakeFont(QString::fromUtf8(desc.lfFaceName), -std::max(1, pixels), desc.lfWeight ? desc.lfWeight : 400,
                           desc.lfItalic != 0),
                  desc);
}

std::optional<QFont> CreatePixelFont(const CLogFontSpec& desc) {
    if (!Usable(desc) || desc.lfHeight < -2000 || desc.lfHeight > 2000) return std::nullopt;
    const int height = desc.lfHeight == 0 ? 16 : desc.lfHeight;
    return Finish(MakeFont(QString::fromUtf8(desc.lfFaceName), height, desc.lfWeight ? desc.lfWeight : 400,
                           desc.lfItalic != 0),
                  desc);
}
