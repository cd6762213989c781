/*
 * Maps the UI language code to bitmap ids for the main view. Pick chooses among the English,
 * simplified and traditional ids. ViewButtonSkins holds, for ten controls, one six-id set per
 * language. The popup, tile, link-button and level-panel functions each pick their ids from the
 * language. The tile and gain functions tell only English (0) from any other code.
 */
#include "resources/view_skins.h"

namespace {
// 1 gives simplified and 2 traditional. Any other value, including out-of-range ones, falls back
// to English.
int Pick(int language, int english, int simplified, int traditional) {
    return language == 1 ? simplified : language == 2 ? traditional : english;
}
}  // namespace

const std::array<ViewButtonSkin, 10>& ViewButtonSkins() {
    // Built once on the first call and returned by reference, so callers can keep the reference.
    static const std::array<ViewButtonSkin, 10> table{{
        {2561, {SixIds{4300, 4301, 4302, 4302, 4302, 4302}, SixIds{4310, 4311, 4312, 4312, 4312, 4312}, SixIds{4310, 4311, 4312, 4312, 4312, 4312}}},
        {2562, {SixIds{4303, 4304, 4305, 4305, 4305, 4305}, SixIds{4313, 4314, 4315, 4315, 4315, 4315}, SixIds{4313, 4314, 4315, 4315, 4315, 4315}}},
        {2563, {SixIds{4306, 4307, 4308, 4308, 4308, 4308}, SixIds{4316, 4317, 4318, 4318, 4318, 4318}, SixIds{4316, 4317, 4318, 4318, 4318, 4318}}},
        {1415, {SixIds{1129, 1130, 1130, 1131, 1275, 1275}, SixIds{1125, 1126, 1126, 1127, 1128, 1128}, SixIds{1125, 1126, 1126, 1127, 1128, 1128}}},
        {4703, {SixIds{1214, 1217, 1216, 0, 0, 0}, SixIds{1232, 1233, 1234, 0, 0, 0}, SixIds{1362, 1363, 1363, 0, 0, 0}}},
        {4704, {SixIds{1218, 1215, 1219, 0, 0, 0}, SixIds{1235, 1236, 1237, 0, 0, 0}, SixIds{1235, 1236, 1237, 0, 0, 0}}},
        {2823, {SixIds{1013, 1014, 1015, 1015, 1017, 1013}, SixIds{1011, 1010, 1012, 1012, 1016, 1011}, SixIds{1011, 1010, 1012, 1012, 1016, 1011}}},
        {4702, {SixIds{1169, 1170, 1171, 0, 0, 0}, SixIds{1166, 1167, 1168, 0, 0, 0}, SixIds{1166, 1167, 1168, 0, 0, 0}}},
        {4700, {SixIds{1334, 1335, 1335, 1332, 1333, 1333}, SixIds{1330, 1331, 1331, 1328, 1329, 1329}, SixIds{1355, 1356, 1356, 1357, 1358, 1358}}},
        {4701, {SixIds{1142, 1143, 1220, 1220, 1220, 1142}, SixIds{1138, 1139, 1238, 1238, 1238, 1138}, SixIds{1370, 1371, 1372, 1372, 1372, 1370}}},
    }};
    return table;
}

SixIds PresetPopupSkin(int language) {
    // Only 0 is English. Simplified and traditional share one set.
    if (language == 0) return {8720, 8730, 8730, 8730, 8730, 8730};
    return {8701, 8710, 8710, 8710, 8710, 8710};
}

SixIds SettingsPopupSkin(int language) {
    if (language == 0) return {8721, 8731, 8731, 8731, 8731, 8731};
    // Traditional gets its own set here; any other non-zero code uses the simplified one.
    if (language == 2) return {1349, 1350, 1350, 0, 0, 0};
    return {8702, 8711, 8711, 8711, 8711, 8711};
}

// For example, language 2 gives 1346 and an unknown code gives 284.
int ViewBackgroundId(int language) { return Pick(language, 284, 285, 1346); }
// Only 0 counts as English: codes 1 and 2 both give 1151.
int TileBackgroundId(int language) { return language == 0 ? 1152 : 1151; }
int TileNumberId(int language) { return language == 0 ? 1019 : 1018; }
int GainBackgroundId(int language) { return language == 0 ? 1153 : 739; }
