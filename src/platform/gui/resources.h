#pragma once
// Resources by numeric id: skin bitmaps (opaque, colour key in the top-left pixel), PNG skins
// (with alpha), cursors, menus and Chinese/English string pairs. The skin registers its images at
// start-up (InstallSkin in resources/skin.h); a lookup also tries the Qt resource files
// (":/bitmap/<id>.png", ":/png/<id>.png"). A missing id gives a null image or an empty entry,
// never a crash.
#include <QCursor>
#include <QImage>
#include <QString>
#include <vector>

struct StringPair {
    QString chinese;  // Simplified Chinese, UTF-8
    QString english;
};

struct MenuEntry {
    int command = 0;  // 0 with empty texts: a separator
    StringPair text;
    std::vector<MenuEntry> submenu;
};

struct MenuResource {
    std::vector<MenuEntry> entries;
};

QImage LoadBitmapResource(int id);
QImage LoadPngResource(int id);
// The registered cursor, or the arrow when the id is unknown.
QCursor LoadCursorResource(int id);
StringPair LoadStringResource(int id);
MenuResource LoadMenuResource(int id);
bool HasBitmapResource(int id);
bool HasPngResource(int id);

void RegisterBitmapResource(int id, const QImage& image);
void RegisterPngResource(int id, const QImage& image);
void RegisterCursorResource(int id, const QCursor& cursor);
void RegisterStringResource(int id, const StringPair& text);
void RegisterMenuResource(int id, const MenuResource& menu);
// Forgets everything registered (tests).
void ClearResources();
