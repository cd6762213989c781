/*
 * Keeps the output root in a function-local static that SetRoot writes and Root reads. Save
 * creates root/folder before writing picture.png there and records each written path, while Check
 * records each failure on the page.
 */
#include "gallery/gallery.h"

#include <QDir>

namespace {
QString& RootPath()
{
    static QString root;
    return root;
}
}  // namespace

GalleryPage::GalleryPage(QString folder, QString name) : folder_(std::move(folder)), name_(std::move(name)) {}

bool GalleryPage::Save(const QString& picture, const QImage& image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return Check(false, "picture " + picture.toStdString() + " is empty");
    const QString dir = Root() + QLatin1Char('/') + folder_;
    if (!QDir().mkpath(dir)) return Check(false, "cannot create " + dir.toStdString());
    const QString path = dir + QLatin1Char('/') + picture + QStringLiteral(".png");
    if (!image.save(path, "PNG")) return Check(false, "cannot write " + path.toStdString());
    written_.push_back(path);
    return true;
}

bool GalleryPage::Check(bool ok, const std::string& what)
{
    if (!ok) failures_.push_back(what);
    return ok;
}

void GalleryPage::SetRoot(const QString& root) { RootPath() = root; }

QString GalleryPage::Root() { return RootPath(); }

std::vector<GalleryEntry>& GalleryPages()
{
    // A function-local static is built on its first call, so GALLERY_PAGE registrations that run
    // during other files' static initialisation never reach an unconstructed vector.
    static std::vector<GalleryEntry> pages;
    return pages;
}
