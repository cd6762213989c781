#pragma once
// The program-wide drawing objects: the ten user-interface fonts (Arial metrics, from Liberation
// Sans, at the given cell heights), the dialogs' background brush, the speaker-position popup and
// images loaded from resources. Created by CreateGuiObjects() at start-up, on the UI thread.
#include <QBrush>
#include <QFont>
#include <QImage>
#include <QMenu>

#include "model/globals.h"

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
