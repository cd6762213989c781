// voxa-gallery: runs every registered gallery page and writes its pictures (see gallery.h).
// Exit status 0 when every page drew and wrote all its pictures, 1 when one failed, 2 on a usage
// error.
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "gallery/gallery.h"

#ifndef VOXA_GALLERY_ROOT
// An empty default makes main fall back to the current working directory when the build gives no
// root.
#define VOXA_GALLERY_ROOT ""
#endif

namespace {

int Usage(int status)
{
    // Help goes to stdout with status 0, and a usage error goes to stderr with status 2.
    std::fprintf(status ? stderr : stdout,
                 "usage: voxa-gallery [--out DIR] [--only NAME] [--list]\n"
                 "  --out DIR    write into DIR/<folder>/ (default: the build folder)\n"
                 "  --only NAME  run only the pages whose name contains NAME\n"
                 "  --list       print the pages and stop\n");
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    QString root = QString::fromUtf8(VOXA_GALLERY_ROOT);
    std::string only;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A trailing --out or --only without a value fails the i + 1 < argc test and falls through
        // to the usage branch, exiting 2.
        if (a == "--out" && i + 1 < argc) {
            root = QString::fromLocal8Bit(argv[++i]);
        } else if (a == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else if (a == "--list") {
            list = true;
        } else {
            return Usage(a == "--help" || a == "-h" ? 0 : 2);
        }
    }
    // Listing happens before any QApplication or root is set up, so it works without a display and
    // writes nothing.
    if (list) {
        for (const GalleryEntry& e : GalleryPages()) std::printf("%s/%s\n", e.folder, e.name);
        return 0;
    }
    if (root.isEmpty()) root = QDir::currentPath();

    // This must run before QApplication is constructed, because the platform plugin is chosen
    // then; a QT_QPA_PLATFORM the caller already set is left alone.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    GalleryPage::SetRoot(QDir(root).absolutePath());

    int pages = 0, pictures = 0, failed = 0;
    for (const GalleryEntry& e : GalleryPages()) {
        // The filter is a plain substring match on the page name, with no folder, so --only Grid
        // runs both GridMachinePreset and GridStates.
        if (!only.empty() && std::strstr(e.name, only.c_str()) == nullptr) continue;
        GalleryPage page(QString::fromUtf8(e.folder), QString::fromUtf8(e.name));
        try {
            e.draw(page);
        } catch (const std::exception& ex) {
            page.Check(false, std::string("threw: ") + ex.what());
        } catch (...) {
            page.Check(false, "threw");
        }
        // Events the page posted are handled before its results are read and before the next page
        // starts.
        QCoreApplication::processEvents();
        // A page that saved nothing counts as failed even when none of its own checks did.
        if (page.Written().empty()) page.Check(false, "wrote no picture");
        ++pages;
        pictures += static_cast<int>(page.Written().size());
        if (!page.Failures().empty()) {
            ++failed;
            for (const std::string& f : page.Failures()) std::fprintf(stderr, "voxa-gallery: %s/%s: %s\n", e.folder, e.name, f.c_str());
        }
    }
    // A filter that matches no page exits 1 rather than reporting success for zero pictures.
    if (pages == 0) {
        std::fprintf(stderr, "voxa-gallery: no page matches\n");
        return 1;
    }
    std::printf("voxa-gallery: %d pictures from %d pages into %s, %d pages failed\n", pictures, pages,
                qPrintable(GalleryPage::Root()), failed);
    return failed ? 1 : 0;
}
