#pragma once
// The main view's skins by language: the six bitmap ids of each top-bar button, the popup
// buttons, the connect button, the backgrounds, the tiles and the level panel.
#include <array>

using SixIds = std::array<int, 6>;

// Index by LanguageFlag: 0 English, 1 Simplified, 2 Traditional Chinese.
struct ViewButtonSkin {
    int control;
    SixIds ids[3];  // English, Simplified, Traditional
};

// Page buttons, lock, recall, store, panel toggle, map reset, stereo, L/R link (bitmap buttons:
// normal, hover, pressed, checked normal, checked hover, checked pressed).
const std::array<ViewButtonSkin, 10>& ViewButtonSkins();
// Popup buttons 8801 and 8802 (state buttons: checked looks first).
SixIds PresetPopupSkin(int language);
SixIds SettingsPopupSkin(int language);

int ViewBackgroundId(int language);   // 284 English, 285 Simplified, 1346 Traditional
int TileBackgroundId(int language);   // 1151 Chinese, 1152 English
int TileNumberId(int language);       // 1018 Chinese, 1019 English
int GainBackgroundId(int language);   // 739 Chinese, 1153 English

constexpr int MinimiseNormal = 4946, MinimiseHover = 4947, CloseNormal = 4948, CloseHover = 4949;
constexpr int PresetNameUnchecked = 718, PresetNameChecked = 716;
constexpr int TilePositionDisabled = 641;
