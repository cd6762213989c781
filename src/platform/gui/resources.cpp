#include "platform/gui/resources.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <map>
#include <mutex>

namespace {
// A picture of the cache: registered (kept for the run) or drawn by a painter (let go when
// nobody else holds it).
struct Entry {
    QImage image;
    bool drawn = false;
};

struct Table {
    const char* folder;
    QHash<int, Entry> images;
    std::map<int, ArtPainter> painters;
};

struct Store {
    std::mutex mutex;
    Table bitmaps{"bitmap", {}, {}}, pngs{"png", {}, {}};
    QHash<QString, Entry> derived;
    QHash<int, QCursor> cursors;
    QHash<int, StringPair> strings;
    QHash<int, MenuResource> menus;
    bool drawAtRegistration = false;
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

// Lets go of the cache's drawn art when a dialog or a window hides: by then the dialog that
// closed, and its controls with the pictures they held, are gone or about to go (the release
// waits for the event loop).
class ArtReleaser : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watched->isWidgetType() && !pending_) {
            const auto* w = static_cast<const QWidget*>(watched);
            // Tooltips and popup menus come and go with the pointer: no reason to let go of art.
            if (w->isWindow() && (w->windowType() == Qt::Dialog || w->windowType() == Qt::Window)) {
                pending_ = true;
                QTimer::singleShot(0, this, [this] {
                    pending_ = false;
                    ReleaseUnusedArt();
                });
            }
        }
        return false;
    }

private:
    bool pending_ = false;
};

// Starts the releaser of the running application, once; only its own thread may.
void WatchWindows() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() != app->thread()) return;
    static QPointer<ArtReleaser> releaser;
    if (releaser) return;
    releaser = new ArtReleaser(app);
    app->installEventFilter(releaser);
}

QImage Lookup(Table& table, int id) {
    Store& s = TheStore();
    ArtPainter painter;
    {
        std::lock_guard lock(s.mutex);
        auto it = table.images.constFind(id);
        if (it != table.images.constEnd()) return it->image;
        auto p = table.painters.find(id);
        if (p != table.painters.end()) painter = p->second;
    }
    if (!painter) return FromQtResource(table.folder, id);
    // Drawn outside the lock: a painter may ask for the pictures it is made from.
    QImage image = painter();
    {
        std::lock_guard lock(s.mutex);
        auto it = table.images.constFind(id);
        if (it != table.images.constEnd()) return it->image;  // drawn or registered meanwhile
        table.images.insert(id, Entry{image, true});
    }
    WatchWindows();
    return image;
}

bool Has(Table& table, int id) {
    {
        Store& s = TheStore();
        std::lock_guard lock(s.mutex);
        auto it = table.images.constFind(id);
        if (it != table.images.constEnd()) return !it->image.isNull();
        if (table.painters.count(id)) return true;
    }
    return !FromQtResource(table.folder, id).isNull();
}

void RegisterImage(Table& table, int id, const QImage& image) {
    std::lock_guard lock(TheStore().mutex);
    table.painters.erase(id);
    table.images.insert(id, Entry{image, false});
}

void RegisterPainter(Table& table, int id, ArtPainter painter) {
    Store& s = TheStore();
    bool now;
    {
        std::lock_guard lock(s.mutex);
        now = s.drawAtRegistration;
    }
    // Drawn outside the lock, like a lookup.
    QImage image;
    if (now) image = painter();
    std::lock_guard lock(s.mutex);
    table.painters[id] = std::move(painter);
    if (now) table.images.insert(id, Entry{image, false});
    else table.images.remove(id);
}

std::vector<int> PainterIds(Table& table) {
    std::lock_guard lock(TheStore().mutex);
    std::vector<int> ids;
    for (const auto& [id, painter] : table.painters) ids.push_back(id);
    return ids;
}

// Drops the drawn pictures that only the cache holds. Ids drawn as the same pixels (one painter
// hands out another id's picture) hold one another: such a group goes when nothing outside holds
// any of it.
template <typename Key>
std::size_t Release(QHash<Key, Entry>& images) {
    std::map<qint64, std::vector<Key>> groups;
    for (auto it = images.cbegin(); it != images.cend(); ++it)
        if (it->drawn && !it->image.isNull()) groups[it->image.cacheKey()].push_back(it.key());
    std::size_t freed = 0;
    for (const auto& [cacheKey, keys] : groups) {
        // With the cache's own references gone, `one` holds the pixels alone unless someone
        // outside holds them too.
        const QImage one = images.value(keys.front()).image;
        for (const Key& k : keys) images.remove(k);
        if (one.isDetached()) {
            freed += std::size_t(one.sizeInBytes());
        } else {
            for (const Key& k : keys) images.insert(k, Entry{one, true});
        }
    }
    return freed;
}

}  // namespace

std::size_t ReleaseUnusedArt() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return Release(s.bitmaps.images) + Release(s.pngs.images) + Release(s.derived);
}

bool IsArtDrawn(int id) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    for (const Table* t : {&s.bitmaps, &s.pngs}) {
        auto it = t->images.constFind(id);
        if (it != t->images.constEnd() && it->drawn) return true;
    }
    return false;
}

std::size_t DrawnArtBytes() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    std::size_t bytes = 0;
    std::map<qint64, std::size_t> seen;  // pixels shared by several ids count once
    for (const QHash<int, Entry>* images : {&s.bitmaps.images, &s.pngs.images})
        for (const Entry& e : *images)
            if (e.drawn) seen[e.image.cacheKey()] = std::size_t(e.image.sizeInBytes());
    for (const Entry& e : s.derived) seen[e.image.cacheKey()] = std::size_t(e.image.sizeInBytes());
    for (const auto& [key, size] : seen) bytes += size;
    return bytes;
}

QImage LoadDerivedArt(const QString& key, const ArtPainter& make) {
    Store& s = TheStore();
    {
        std::lock_guard lock(s.mutex);
        auto it = s.derived.constFind(key);
        if (it != s.derived.constEnd()) return it->image;
    }
    QImage image = make();
    {
        std::lock_guard lock(s.mutex);
        auto it = s.derived.constFind(key);
        if (it != s.derived.constEnd()) return it->image;
        s.derived.insert(key, Entry{image, true});
    }
    WatchWindows();
    return image;
}

const QImage& HeldBitmap::Get(int id) {
    if (id != id_) {
        image_ = LoadBitmapResource(id);
        id_ = id;
    }
    return image_;
}

QImage LoadBitmapResource(int id) { return Lookup(TheStore().bitmaps, id); }
QImage LoadPngResource(int id) { return Lookup(TheStore().pngs, id); }
bool HasBitmapResource(int id) { return Has(TheStore().bitmaps, id); }
bool HasPngResource(int id) { return Has(TheStore().pngs, id); }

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

void RegisterBitmapResource(int id, const QImage& image) { RegisterImage(TheStore().bitmaps, id, image); }
void RegisterPngResource(int id, const QImage& image) { RegisterImage(TheStore().pngs, id, image); }
void RegisterBitmapPainter(int id, ArtPainter painter) { RegisterPainter(TheStore().bitmaps, id, std::move(painter)); }
void RegisterPngPainter(int id, ArtPainter painter) { RegisterPainter(TheStore().pngs, id, std::move(painter)); }
std::vector<int> BitmapPainterIds() { return PainterIds(TheStore().bitmaps); }
std::vector<int> PngPainterIds() { return PainterIds(TheStore().pngs); }

void SetArtDrawnAtRegistration(bool on) {
    std::lock_guard lock(TheStore().mutex);
    TheStore().drawAtRegistration = on;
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
    for (Table* t : {&s.bitmaps, &s.pngs}) {
        t->images.clear();
        t->painters.clear();
    }
    s.derived.clear();
    s.cursors.clear();
    s.strings.clear();
    s.menus.clear();
}
