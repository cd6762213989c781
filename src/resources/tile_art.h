#pragma once
// Resource ids of the output tiles' art (skin_tiles.cpp draws them): the tile's background, its
// channel-number, position and link buttons, the link groups' colours, the sixteen mix-row
// indicators and the position names of the position button.
#include <array>

namespace TileArt {
constexpr int BackgroundChinese = 1151, BackgroundEnglish = 1152;  // 98 x 46
// Channel j: normal 818 + 3j, hover 817 + 3j, pressed (and checked) 819 + 3j.
constexpr int ChannelNormal(int j) { return 818 + 3 * j; }
constexpr int ChannelHover(int j) { return 817 + 3 * j; }
constexpr int ChannelPressed(int j) { return 819 + 3 * j; }
// The greyed face of the one channel button that is ever disabled: channel 2's (index 1), which
// stereo mode bridges to channel 1.
constexpr int StereoBridgedChannel = 1;
constexpr int ChannelDisabled = 1336;
constexpr int PositionNormal = 594, PositionHover = 595, PositionPressed = 596, PositionDisabled = 641;
constexpr int LinkButton = 1018, LinkButtonEnglish = 1019;
// The colour of link group 0..11 on a checked link button.
constexpr std::array<int, 12> LinkColoursChinese{1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1101, 1102, 1103, 1104};
constexpr std::array<int, 12> LinkColoursEnglish{1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1105, 1106, 1107, 1108};
constexpr int LinkGroupMenu = 962;
// Position names: string 6200 + position (English), 6300 + position (Chinese).
constexpr int PositionNameEnglish = 6200, PositionNameChinese = 6300;

// A mix-row indicator's bitmaps when on and off: normal, hover, pressed, checked normal, checked
// hover, checked pressed.
struct MixRowLook {
    std::array<int, 6> on;
    std::array<int, 6> off;
};
inline constexpr std::array<MixRowLook, 16> MixRowLooks{{
    {{1061, 1117, 1060, 1060, 1061, 1061}, {1060, 1059, 1061, 1061, 1059, 1060}},
    {{1064, 1118, 1063, 1063, 1062, 1064}, {1063, 1062, 1064, 1064, 1062, 1063}},
    {{1067, 1119, 1066, 1066, 1065, 1067}, {1066, 1065, 1067, 1067, 1065, 1066}},
    {{1070, 1120, 1069, 1069, 1068, 1070}, {1069, 1068, 1070, 1070, 1068, 1069}},
    {{1073, 1121, 1072, 1072, 1071, 1073}, {1072, 1071, 1073, 1073, 1071, 1072}},
    {{1076, 1122, 1075, 1075, 1074, 1076}, {1075, 1074, 1076, 1076, 1074, 1075}},
    {{1078, 1123, 1088, 1088, 1077, 1078}, {1088, 1077, 1078, 1078, 1077, 1088}},
    {{1081, 1124, 1080, 1080, 1079, 1081}, {1080, 1079, 1081, 1081, 1079, 1080}},
    {{1049, 1109, 1047, 1047, 1048, 1049}, {1047, 1048, 1049, 1049, 1048, 1047}},
    {{1052, 1110, 1051, 1051, 1050, 1052}, {1051, 1050, 1052, 1052, 1050, 1051}},
    {{1055, 1111, 1054, 1054, 1053, 1055}, {1054, 1053, 1055, 1055, 1053, 1054}},
    {{1058, 1112, 1057, 1057, 1056, 1058}, {1057, 1056, 1058, 1058, 1056, 1057}},
    {{1091, 1115, 1090, 1090, 1089, 1091}, {1090, 1089, 1091, 1091, 1089, 1090}},
    {{1094, 1116, 1093, 1093, 1092, 1094}, {1093, 1092, 1094, 1094, 1092, 1093}},
    {{1084, 1113, 1083, 1083, 1082, 1084}, {1083, 1082, 1084, 1084, 1082, 1083}},
    {{1087, 1114, 1086, 1086, 1085, 1087}, {1086, 1085, 1087, 1087, 1085, 1086}},
}};
}  // namespace TileArt
