#pragma once
// The preset side's own art, registered by resource id and drawn at its first use: the locked-data pictures,
// the memory dialog's six backgrounds, its memory and close buttons. The settings panel's and the
// access-code dialog's bitmaps (875..944) do not exist, as in the program's resources.
namespace PresetSkinId {
constexpr int LockedChinese = 1135, LockedEnglish = 1136, LockedTraditional = 1149;  // 1280 x 607
constexpr int CloseNormal = 1223, CloseHover = 1224, ClosePressed = 1225;
constexpr int MemoryNormal = 1226, MemoryHover = 1262, MemoryChecked = 1343;
// Memory dialog backgrounds, 460 x 270.
constexpr int RecallEnglish = 1269, StoreEnglish = 1270, RecallChinese = 1271, StoreChinese = 1272;
constexpr int StoreTraditional = 1368, RecallTraditional = 1369;
}  // namespace PresetSkinId

// Registers everything once; later calls do nothing. Needs a QGuiApplication (text).
void InstallPresetSkin();
