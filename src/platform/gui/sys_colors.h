#pragma once
// Colour values with red in the low byte (0x00BBGGRR) and the fixed system colours, so that
// pixels do not depend on the desktop theme. Plain C++: the Qt-free parts of the controls use
// them too.
#include <cstdint>

constexpr std::uint32_t ColorValue(int r, int g, int b) {
    return std::uint32_t(r & 0xFF) | (std::uint32_t(g & 0xFF) << 8) | (std::uint32_t(b & 0xFF) << 16);
}
constexpr int RedOf(std::uint32_t c) { return int(c & 0xFF); }
constexpr int GreenOf(std::uint32_t c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(std::uint32_t c) { return int((c >> 16) & 0xFF); }

namespace SysColor {
constexpr std::uint32_t ButtonFace = ColorValue(240, 240, 240);
constexpr std::uint32_t ButtonShadow = ColorValue(160, 160, 160);
constexpr std::uint32_t ButtonHighlight = ColorValue(255, 255, 255);
constexpr std::uint32_t ButtonLight = ColorValue(227, 227, 227);
constexpr std::uint32_t DarkShadow = ColorValue(105, 105, 105);
constexpr std::uint32_t Window = ColorValue(255, 255, 255);
constexpr std::uint32_t WindowText = ColorValue(0, 0, 0);
constexpr std::uint32_t Menu = ColorValue(240, 240, 240);
constexpr std::uint32_t Highlight = ColorValue(0, 120, 215);
constexpr std::uint32_t HighlightText = ColorValue(255, 255, 255);
constexpr std::uint32_t GrayText = ColorValue(109, 109, 109);
constexpr std::uint32_t InfoBackground = ColorValue(255, 255, 225);
}  // namespace SysColor
