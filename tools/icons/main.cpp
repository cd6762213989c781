// Writes the program's icon for the desktop: voxa-icons FOLDER SIZE... writes
// FOLDER/<size>x<size>/apps/voxa218k.png for each size (the freedesktop icon-theme layout).
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

#include "resources/app_icon.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: voxa-icons FOLDER SIZE...\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLatin1(argv[i]).toInt(&ok);
        // A size that is not a whole number or lies outside 8..1024 stops the run with status 2,
        // and the sizes already written stay in place.
        if (!ok || size < 8 || size > 1024) {
            std::fprintf(stderr, "voxa-icons: %s is not an icon size\n", argv[i]);
            return 2;
        }
        // E.g. root icons and size 48 give icons/48x48/apps/voxa218k.png; mkpath creates any
        // missing parent folders.
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        const QString file = folder + QStringLiteral("/voxa218k.png");
        // The first folder or file that cannot be written ends the run with status 1.
        if (!QDir().mkpath(folder) || !DrawAppIcon(size).save(file, "PNG")) {
            std::fprintf(stderr, "voxa-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
