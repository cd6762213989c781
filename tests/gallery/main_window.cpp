// Pictures of the main window in the three languages, before any device is found and connected to
// the simulated device after its full read, into main-window/.
#include <QCoreApplication>
#include <QPainter>

#include "gallery/dialog_picture.h"
#include "gallery/gallery.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "resources/app_icon.h"
#include "shell/main_frame.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"
#include "support/ui/started_window.h"

namespace {

// The window as the user sees it: shown, and read as last flushed to the screen.
QImage WindowPicture(AppRig& rig) {
    rig.ShowWindow();
    return OnScreen(*rig.App().Frame());
}

}  // namespace

// Every main-window page starts the program on its own start road (the rig's), so a page shows
// what the started program shows.
GALLERY_PAGE("main-window", MainWindow)
{
    for (int language = 0; language < 3; ++language) {
        const QString tag = QString::fromLatin1(LanguageTag(language));
        {
            AppRig::Options options;
            options.usbPlugged = false;
            AppRig rig(options);
            if (!page.Check(rig.Start(StartLocaleOf[language]), "program started")) return;
            rig.timers->Advance(300);  // the start-up connect finds nothing
            page.Save(QStringLiteral("main-window-disconnected-%1").arg(tag), WindowPicture(rig));
        }
        {
            AppRig rig;
            // The installer's amplifier: AUX selected, its speakers placed.
            rig.device.SetRow(2, {3, 0, 50, 52, 48, 54, 60, 0});
            rig.device.SetRow(6, {1, 7, 2, 8, 3, 9, 13, 16});
            rig.device.SetRow(7, {22, 23, 19, 0, 0, 0, 0, 0});
            if (!page.Check(rig.Start(StartLocaleOf[language]), "program started")) return;
            if (!page.Check(rig.Connect(), "connected to the simulated device")) return;
            page.Save(QStringLiteral("main-window-connected-%1").arg(tag), WindowPicture(rig));
        }
    }
}

// The program as `voxa218k --device 127.0.0.1:PORT` shows it against the simulator's own factory
// setting (voxa-devsim with no options): the picture the started program's window is held to.
GALLERY_PAGE("main-window", StartedAgainstSimulator)
{
    for (int language = 0; language < 3; ++language) {
        const QImage picture = StartedWindowPicture(language);
        if (!page.Check(!picture.isNull(), "started and connected to the simulated device")) return;
        page.Save(QStringLiteral("main-window-started-%1").arg(QString::fromLatin1(LanguageTag(language))), picture);
    }
}

// The window of a device whose data are locked, after a switch of the language through the
// settings menu: the locked picture speaks the language switched to. The window as flushed to the
// screen, so a picture left out of the repaint would show here in the language it came up in.
GALLERY_PAGE("main-window", LockedWindowAfterSwitch)
{
    const struct {
        int locale;
        int switches;
        const char* name;
    } cases[] = {{0x804, 1, "simplified-to-en"}, {0x804, 2, "en-to-simplified"},
                 {0x404, 1, "traditional-to-en"}, {0x404, 2, "en-to-traditional"}};
    for (const auto& c : cases) {
        AppRig rig;
        // Locked as the program locks: the output rows scrambled, the marker and the password.
        std::vector<std::uint8_t> image = rig.device.Image(0);
        for (int row = 0; row < OutputRowCount; ++row)
            for (int i = 0; i < OutRow::LockMarker; ++i) image[std::size_t(OutputRowStart(row) + i)] ^= 0x83;
        image[std::size_t(LockMarkerOffset)] = 0x21;
        for (int i = 0; i < 6; ++i) image[std::size_t(LrLinkFlagOffset + 1 + i)] = std::uint8_t("246810"[i] ^ 0x83);
        rig.device.SetImage(0, image);
        if (!page.Check(rig.Start(c.locale), "program started")) return;
        if (!page.Check(rig.ShowWindow(), "window shown")) return;
        if (!page.Check(rig.Connect(), "connected to the simulated device")) return;
        if (!page.Check(StateFlags[StateDataLockOn] == 1, "the data read locked")) return;
        for (int i = 0; i < c.switches; ++i) rig.SwitchLanguage();
        page.Save(QStringLiteral("main-window-locked-%1").arg(QLatin1String(c.name)), OnScreen(*rig.App().Frame()));
    }
}

GALLERY_PAGE("main-window", ProgramIcon)
{
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    QImage sheet(16 + 7 * 16 + 568, 272, QImage::Format_RGB32);
    sheet.fill(QColor(38, 42, 51));
    QPainter p(&sheet);
    int x = 8;
    for (int size : sizes) {
        p.drawImage(x, 264 - size, DrawAppIcon(size));
        x += size + 16;
    }
    p.end();
    page.Save(QStringLiteral("program-icon"), sheet);
}
