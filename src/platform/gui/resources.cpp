#include "platform/gui/resources.h"

#include <QFile>
#include <QHash>

#include <mutex>

namespace {
struct Store {
    std::mutex mutex;
    QHash<int, QImage> bitmaps, pngs;
    QHash<int, QCursor> cursors;
    QHash<int, StringPair> strings;
    QHash<int, MenuResource> menus;
};

Store& TheStore() {
    static Store store;
    return store;
}

// A compiled-in resource file, when one exists for the id.
QImage FromQtResource(const char* folder, int id) {
    const QString path = QStringLiteral(":/%1/%2.png").arg(QLatin1String(folder)).arg(id);
    if (!QFile::exists(path)) return {};
    QImage image(path);
    return image;  // null when it does not decode
}

QImage Lookup(QHash<int, QImage>& table, const char* folder, int id) {
    Store& s = TheStore();
    {
        std::lock_guard lock(s.mutex);
        auto it = table.constFind(id);
        if (it != table.constEnd()) return *it;
    }
    return FromQtResource(folder, id);
}
}  // namespace

QImage LoadBitmapResource(int id) { return Lookup(TheStore().bitmaps, "bitmap", id); }
QImage LoadPngResource(int id) { return Lookup(TheStore().pngs, "png", id); }
bool HasBitmapResource(int id) { return !LoadBitmapResource(id).isNull(); }
bool HasPngResource(int id) { return !LoadPngResource(id).isNull(); }

QCursor LoadCursorResource(int id) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    auto it = s.cursors.constFind(id);
    return it != s.cursors.constEnd() ? *it : QCursor(Qt::ArrowCursor);
}

StringPair LoadStringResource(int id) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.strings.value(id);
}

MenuResource LoadMenuResource(int id) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.menus.value(id);
}

void RegisterBitmapResource(int id, const QImage& image) {
    std::lock_guard lock(TheStore().mutex);
    TheStore().bitmaps.insert(id, image);
}

void RegisterPngResource(int id, const QImage& image) {
    std::lock_guard lock(TheStore().mutex);
    TheStore().pngs.insert(id, image);
}

void RegisterCursorResource(int id, const QCursor& cursor) {
    std::lock_guard lock(TheStore().mutex);
    TheStore().cursors.insert(id, cursor);
}

void RegisterStringResource(int id, const StringPair& text) {
    std::lock_guard lock(TheStore().mutex);
    TheStore().strings.insert(id, text);
}

void RegisterMenuResource(int id, const MenuResource& menu) {
    std::lock_guard lock(TheStore().mutex);
    TheStore().menus.insert(id, menu);
}

void ClearResources() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.bitmaps.clear();
    s.pngs.clear();
    s.cursors.clear();
    s.strings.clear();
    s.menus.clear();
}
