#pragma once
// The program-wide drawing objects: the ten user-interface fonts (Arial metrics, from Liberation
// Sans, at the given cell heights), the dialogs' background brush, the speaker-position popup and
// images loaded from resources. Created by CreateGuiObjects() at start-up, on the UI thread.
#include <QBrush>
#include <QFont>
#include <QImage>
#include <QMenu>

#include "platform/gui/ui_style.h"

// The speaker-position popup: menu 106 in Chinese, 107 in English; entry ids 4100 + position.
constexpr int SpeakerMenuChinese = 106;
constexpr int SpeakerMenuEnglish = 107;
constexpr int SpeakerMenuCommandBase = 4100;

// Creates the fonts in table order, the background brush and the speaker-position menu (Chinese,
// resource 106). Repeating it does nothing.
void CreateGuiObjects();

// The font made for a description of the font table (made on first use if needed).
const QFont& UiFont(const FontDesc& desc);
const QBrush& BackgroundBrush();

// The speaker-position popup; entries carry the command id 4100 + position code in their data.
QMenu& SpeakerPositionMenu();
// Reloads it from 106 (Chinese) or 107 (English).
void LoadSpeakerPositionMenu(bool english);

// 1 when the resource exists and decodes into an image stored in out; 0 otherwise, and out is
// left as it was. type "png"/"PNG" reads the PNG skins, anything else the bitmaps.
int LoadImageFromResource(int id, const char* type, QImage& out);
