#pragma once
// Resources by numeric id: skin bitmaps (opaque, colour key in the top-left pixel), PNG skins
// (with alpha), cursors, menus and Chinese/English string pairs. The skin registers a painter for
// each of its pictures at start-up (InstallSkin in resources/skin.h) and a picture is drawn when
// something first asks for its id, so the art of a page that never opens is never drawn; a lookup
// also tries the Qt resource files (":/bitmap/<id>.png", ":/png/<id>.png"). A missing id gives a
// null image or an empty entry, never a crash.
//
// Drawn pictures live in one cache and every lookup of an id hands out the same pixels (QImage
// shares them until someone writes to his copy). When a window hides, the cache lets go of the
// drawn pictures that nobody else holds any more, so the art of a closed dialog is not kept for
// the rest of the run; asked for again, a picture is drawn again, pixel for pixel the same.
#include <QCursor>
#include <QImage>
#include <QString>

#include <cstddef>
#include <functional>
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

// An image registered by id is kept for the whole run (and replaces a painter of that id).
void RegisterBitmapResource(int id, const QImage& image);
void RegisterPngResource(int id, const QImage& image);

// Draws one picture; it may ask for other ids, and must give the same pixels every time.
using ArtPainter = std::function<QImage()>;
// The painter of an id (replacing an earlier image or painter of that id). It runs at the first
// lookup of the id, or at once while art is drawn at registration.
void RegisterBitmapPainter(int id, ArtPainter painter);
void RegisterPngPainter(int id, ArtPainter painter);
// The ids that have a painter, ascending.
std::vector<int> BitmapPainterIds();
std::vector<int> PngPainterIds();
// While on, a painter registered draws at once and its picture is kept like a registered image:
// everything drawn before the window shows, as the program once did (the check of the lazy
// path compares against it).
void SetArtDrawnAtRegistration(bool on);

// A picture made from others (a colour-keyed or converted copy of a skin picture), shared like
// the drawn art: made by `make` at the first lookup of `key` and let go with the drawn art.
QImage LoadDerivedArt(const QString& key, const ArtPainter& make);

// The one picture of an id that a window paints under everything (its background in the language
// of the moment), held while the window lives: loaded at the first paint, and a new id lets the
// earlier picture go.
class HeldBitmap {
public:
    const QImage& Get(int id);

private:
    int id_ = 0;
    QImage image_;
};

// Lets go of the drawn pictures that nobody outside the cache holds; answers the bytes freed.
// Runs by itself after a window hides; registered images stay.
std::size_t ReleaseUnusedArt();
// Whether the cache holds a drawn picture of the id, and the bytes of all it holds drawn.
bool IsArtDrawn(int id);
std::size_t DrawnArtBytes();
void RegisterCursorResource(int id, const QCursor& cursor);
void RegisterStringResource(int id, const StringPair& text);
void RegisterMenuResource(int id, const MenuResource& menu);
// Forgets everything registered (tests).
void ClearResources();
