// The built program, started as the README starts it against the simulated device (voxa-devsim
// as its own process on loopback, the program with --device and a profile of its own), shows every
// control the gallery shows: its window as flushed to the screen equals the gallery's picture of
// the same device data, pixel for pixel, outside the parts that change with time; and the level
// panel's slider, channel and thumb, is drawn in it.
//
// The program runs on Qt's minimal platform, which writes the window to a picture file in the
// program's working folder each time it flushes it to the screen (QT_DEBUG_BACKINGSTORE), so the
// test reads what reached the screen without anything in the program for it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls/bitmap_slider.h"
#include "platform/gui/resources.h"
#include "resources/skin.h"
#include "shell/gain_dlg.h"
#include "shell/link_status_text.h"
#include "shell/main_frame.h"
#include "shell/tuner_view.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"
#include "support/ui/started_process.h"
#include "support/ui/started_window.h"

namespace {

// Only a guard: a window that shows what the gallery shows matches within a few seconds of the
// device's read, whatever the machine's load; a control that is never drawn never matches.
constexpr auto MatchPatience = std::chrono::seconds(30);

// The locale of the user's session that starts the program in each language.
const char* const SessionLocale[3] = {"en_US.UTF-8", "zh_CN.UTF-8", "zh_TW.UTF-8"};

struct NamedArea {
    std::string name;
    QRect area;
};

// What the test learns of the gallery's window: the picture, where the level slider sits and the
// parts that depend on time.
struct GalleryWindow {
    QImage picture;
    QPoint slider;
    // The link-state text blinks on its own timer (while no device is connected, and again when
    // one goes away): the phase it shows depends on when the window was read.
    std::vector<NamedArea> timeDependent;
};

GalleryWindow DrawGalleryWindow(int language) {
    GalleryWindow g;
    g.picture = StartedWindowPicture(language, [&g](AppRig& rig) {
        QWidget& frame = *rig.App().Frame();
        g.slider = rig.GainPanel()->SliderControl()->mapTo(&frame, QPoint(0, 0));
        QWidget* text = rig.View().LinkText();
        g.timeDependent.push_back({"the blinking link-state text", QRect(text->mapTo(&frame, QPoint(0, 0)), text->size())});
    });
    return g;
}

// Pixels of `shot` that differ from `expected` outside the time-dependent areas.
struct Difference {
    int pixels = 0;
    QRect bounds;
};

Difference Compare(const QImage& expected, const QImage& shot, const std::vector<NamedArea>& skip) {
    Difference d;
    if (shot.size() != expected.size()) {
        d.pixels = -1;
        return d;
    }
    const QImage a = expected.convertToFormat(QImage::Format_RGB32);
    const QImage b = shot.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (ra[x] == rb[x]) continue;
            bool skipped = false;
            for (const NamedArea& s : skip) skipped = skipped || s.area.contains(x, y);
            if (skipped) continue;
            ++d.pixels;
            d.bounds |= QRect(x, y, 1, 1);
        }
    }
    return d;
}

// The art's pixels that the slider paints (the colour key of its top-left pixel left out) lie in
// the picture with their top-left corner at `at`.
bool ArtAt(const QImage& picture, const QImage& art, QPoint at, int fromColumn = 0, int toColumn = -1) {
    const QRgb key = art.pixel(0, 0);
    if (toColumn < 0) toColumn = art.width();
    for (int y = 0; y < art.height(); ++y)
        for (int x = fromColumn; x < toColumn; ++x) {
            const QRgb p = art.pixel(x, y);
            if (p == key) continue;
            const QPoint q = at + QPoint(x, y);
            if (!picture.rect().contains(q) || (picture.pixel(q) | 0xFF000000u) != (p | 0xFF000000u)) return false;
        }
    return true;
}

// Where the slider's thumb (plain or lit) is drawn within the slider's area, if anywhere.
std::optional<QRect> FindThumb(const QImage& picture, QPoint slider, QSize area) {
    for (int id : {SkinId::LevelThumb, SkinId::LevelThumbActive}) {
        const QImage thumb = LoadBitmapResource(id);
        for (int dy = 0; dy + thumb.height() <= area.height(); ++dy)
            for (int dx = 0; dx + thumb.width() <= area.width(); ++dx)
                if (ArtAt(picture, thumb, slider + QPoint(dx, dy))) return QRect(QPoint(dx, dy), thumb.size());
    }
    return std::nullopt;
}

// Every column of the channel outside the thumb shows the plain or the lit channel art.
int ChannelColumnsDrawn(const QImage& picture, QPoint slider, const QRect& thumb) {
    const QImage plain = LoadBitmapResource(SkinId::LevelTrack);
    const QImage lit = LoadBitmapResource(SkinId::LevelTrackActive);
    int drawn = 0;
    for (int x = 0; x < plain.width(); ++x) {
        if (x >= thumb.left() && x <= thumb.right()) continue;
        if (ArtAt(picture, plain, slider, x, x + 1) || ArtAt(picture, lit, slider, x, x + 1)) ++drawn;
    }
    return drawn;
}

// The window pictures the program writes as it flushes: the newest one that is written whole
// (the pictures of another window, the progress box, have another size).
class FlushedPictures {
public:
    FlushedPictures(QString folder, QSize size) : folder_(std::move(folder)), size_(size) {}

    // A picture newer than the last one answered, or a null one.
    QImage Next() {
        static const QByteArray pngEnd = QByteArray::fromHex("0000000049454e44ae426082");
        const QFileInfoList files =
            QDir(folder_).entryInfoList({QStringLiteral("output*.png")}, QDir::Files, QDir::Name | QDir::Reversed);
        for (const QFileInfo& f : files) {
            if (f.fileName() <= last_) return {};
            QFile file(f.filePath());
            if (!file.open(QIODevice::ReadOnly)) return {};
            const QByteArray bytes = file.readAll();
            if (!bytes.endsWith(pngEnd)) return {};  // still being written: read again next round
            const QImage image = QImage::fromData(bytes, "PNG");
            if (image.size() != size_) continue;
            last_ = f.fileName();
            return image;
        }
        return {};
    }

private:
    QString folder_;
    QSize size_;
    QString last_;
};

class StartedWindow : public ::testing::TestWithParam<int>, protected WithControlsApp {};

TEST_P(StartedWindow, ShowsWhatTheGalleryShowsWithTheLevelSliderDrawn) {
    const int language = GetParam();
    const GalleryWindow gallery = DrawGalleryWindow(language);
    ASSERT_FALSE(gallery.picture.isNull()) << "the gallery's program did not connect";

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString screen = home.filePath(QStringLiteral("screen"));
    ASSERT_TRUE(QDir().mkpath(screen));

    Started devsim(QStringLiteral(VOXA_DEVSIM), {QStringLiteral("--port"), QStringLiteral("0")});
    const int port = ListeningPort(devsim);
    ASSERT_GT(port, 0) << devsim.Lines().join('\n').toStdString();

    QProcessEnvironment env = FreshProfile(home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("minimal"));
    env.insert(QStringLiteral("QT_DEBUG_BACKINGSTORE"), QStringLiteral("1"));
    env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(SessionLocale[language]));
    env.insert(QStringLiteral("LANG"), QString::fromLatin1(SessionLocale[language]));
    Started program(QStringLiteral(VOXA_PROGRAM), {QStringLiteral("--device"), QStringLiteral("127.0.0.1:%1").arg(port)},
                    env, screen);

    FlushedPictures flushed(screen, gallery.picture.size());
    QImage shot;
    Difference last{-1, {}};
    const auto end = std::chrono::steady_clock::now() + MatchPatience;
    while (std::chrono::steady_clock::now() < end && program.Running()) {
        const QImage newest = flushed.Next();
        if (!newest.isNull()) {
            shot = newest;
            last = Compare(gallery.picture, shot, gallery.timeDependent);
            if (last.pixels == 0) break;
        }
        QThread::msleep(20);
    }
    ASSERT_TRUE(program.Running()) << program.Process().readAllStandardError().toStdString();
    ASSERT_FALSE(shot.isNull()) << "the program never flushed its window";
    const QRect b = last.bounds;
    EXPECT_EQ(last.pixels, 0) << "pixels unlike the gallery's, within (" << b.x() << "," << b.y() << " " << b.width()
                              << "x" << b.height() << ")";

    // Directly: the slider's thumb and its channel left and right of it.
    const QSize sliderArea = LoadBitmapResource(SkinId::LevelTrack).size();
    const std::optional<QRect> thumb = FindThumb(shot, gallery.slider, sliderArea);
    ASSERT_TRUE(thumb.has_value()) << "no thumb in the slider's place";
    EXPECT_EQ(ChannelColumnsDrawn(shot, gallery.slider, *thumb), sliderArea.width() - thumb->width());
    program.Stop();
    devsim.Stop();
}

INSTANTIATE_TEST_SUITE_P(Languages, StartedWindow, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "English" : info.param == 1 ? "Simplified" : "Traditional");
                         });

}  // namespace
