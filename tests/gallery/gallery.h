#pragma once
// The picture gallery: pages that draw widgets, panels and dialogs in their main states (and in
// each language where they show text) and write them as PNG files into a folder of the build, for
// a reviewer to look at. Nothing is compared with a stored picture. The program voxa-gallery runs
// every page; it fails when a page throws, reports a failed check or cannot draw or write one of
// its pictures, so a broken page stops the test command instead of passing quietly.
//
// Adding pictures: put a .cpp file into tests/gallery/ (the build globs the folder; run cmake's
// configure step once) and write one page per subject:
//
//     #include "gallery/gallery.h"
//
//     GALLERY_PAGE("dialogs", FirmwareDialog)
//     {
//         CUpgradeDlg dialog;
//         if (!page.Check(dialog.Create(), "dialog created")) return;
//         page.Save("firmware_idle", dialog.grab().toImage());
//     }
//
// The first argument names the folder under the build folder: "control-gallery" for controls,
// "main-window" for the main window and its panels, "dialogs" for dialogs; a new area may add its
// own. The second is the page's name (an identifier, unique in the program). Inside the body,
// `page` is the GalleryPage below. The runner creates the application (offscreen platform unless
// QT_QPA_PLATFORM says otherwise) before the first page and processes pending events after each;
// a page sets up the program-wide state it draws from (see PrepareControls in controls.cpp).
//
// Running: scripts/test.sh runs it after the tests. By hand:
//     build/dev/bin/voxa-gallery                 every page, into build/dev/<folder>/
//     build/dev/bin/voxa-gallery --out DIR       into DIR/<folder>/
//     build/dev/bin/voxa-gallery --only NAME     the pages whose name contains NAME
//     build/dev/bin/voxa-gallery --list          the pages, one a line
#include <QImage>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class GalleryPage {
public:
    GalleryPage(QString folder, QString name);

    // Writes <folder>/<name>.png. A null or empty image, or a file that cannot be written, fails
    // the page; the page goes on with its other pictures.
    bool Save(const QString& picture, const QImage& image);
    // Fails the page when ok is false (what names the check in the report). Answers ok, so that a
    // page can stop where going on makes no sense: if (!page.Check(...)) return;
    bool Check(bool ok, const std::string& what);

    const QString& Folder() const { return folder_; }
    const QString& Name() const { return name_; }
    const std::vector<std::string>& Failures() const { return failures_; }
    const std::vector<QString>& Written() const { return written_; }

    // Where the pages write; set once by the runner before any page runs.
    static void SetRoot(const QString& root);
    static QString Root();

private:
    QString folder_;
    QString name_;
    std::vector<std::string> failures_;
    std::vector<QString> written_;
};

struct GalleryEntry {
    const char* folder;
    const char* name;
    std::function<void(GalleryPage&)> draw;
};

// Every page of the program, in the order the files registered them.
std::vector<GalleryEntry>& GalleryPages();

struct GalleryRegistration {
    GalleryRegistration(const char* folder, const char* name, void (*draw)(GalleryPage&))
    {
        GalleryPages().push_back({folder, name, draw});
    }
};

#define GALLERY_PAGE(folder, name)                                                         \
    static void GalleryDraw_##name(GalleryPage& page);                                     \
    static const GalleryRegistration galleryRegistration_##name{folder, #name, GalleryDraw_##name}; \
    static void GalleryDraw_##name([[maybe_unused]] GalleryPage& page)
