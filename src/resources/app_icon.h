#pragma once
// The program's icon, our own art: a speaker on a dark tile with the skin's accent, drawn in code
// at any size (no lettering, so every machine draws the same pixels). The window shows it and the
// installation writes it for the desktop.
#include <QImage>

// Icon resource ids: the large icon of the main window and its small one.
constexpr int AppIconLarge = 128;
constexpr int AppIconSmall = 273;

// The icon, size x size pixels with alpha.
QImage DrawAppIcon(int size);
