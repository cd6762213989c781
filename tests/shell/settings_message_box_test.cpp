// The settings that cannot be saved are told in the program's own box, wholly in the language in
// force and whole on the screen: the program is started, the settings store refuses every change
// with the longest reason there is (the longest wording, about a settings file whose name is as long
// as a path can be and holds no blank), the user switches the language through the SETUP menu, and
// the box that opens is painted and probed pixel by pixel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <cerrno>
#include <climits>
#include <string>

#include "model/file_problem_text.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "shell/message_box_dlg.h"
#include "shell/view_dialogs.h"
#include "support/failing_settings_store.h"
#include "support/ui/app_rig.h"
#include "support/ui/modal_support.h"

namespace {

// The clear columns the text leaves on each side of the box, whatever the layout does inside.
constexpr int Margin = 8;

// A settings file's name of PATH_MAX - 1 bytes, in folders of at most 255 bytes and no blank.
std::string LongestSettingsPath()
{
    const std::string tail = "/voxa218k/voxa218k.ini";
    std::string path;
    while (path.size() + tail.size() < PATH_MAX - 1) {
        const std::size_t room = PATH_MAX - 1 - tail.size() - path.size() - 1;
        path += "/" + std::string(std::min<std::size_t>(room, 200), 'w');
    }
    return path + tail;
}

// The reason whose words are longest in the language.
FileProblem LongestReason(int language)
{
    FileProblem longest;
    std::size_t size = 0;
    for (int k = static_cast<int>(FileProblemKind::NoName); k <= static_cast<int>(FileProblemKind::OtherPresetKind); ++k)
        for (const int error : {0, ENOSPC, EDQUOT, EACCES, EROFS, EIO, ENOENT, ENOTDIR, ENAMETOOLONG, EMFILE, EBUSY, ENOLCK}) {
            const FileProblem problem{static_cast<FileProblemKind>(k), LongestSettingsPath(), error};
            const std::size_t words = FileProblemText(problem, language).size();
            if (words > size) longest = problem, size = words;
        }
    return longest;
}

bool HasLatinLetter(const QString& text)
{
    for (const QChar c : text)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) return true;
    return false;
}

struct Painted {
    QImage image;
    QString text;        // what the box shows, its lines joined
    QStringList lines;
    QFont font;
    int buttonsTop = 0;  // the top of the box's buttons
};

// Paints the box that opens next and closes it with its button.
void PaintNextBox(Painted& painted, bool& seen)
{
    WhenModalOpens([&](QWidget* modal) {
        auto* box = dynamic_cast<CMessageBoxDlg*>(modal);
        if (!box) return;
        seen = true;
        painted.image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        painted.lines = box->TextStatic()->text().split(QLatin1Char('\n'));
        painted.text = painted.lines.join(QString());
        painted.font = box->TextStatic()->font();
        painted.buttonsTop = box->OkButton()->isVisible() ? box->OkButton()->y() : box->CancelButton()->y();
        (box->OkButton()->isVisible() ? box->OkButton() : box->CancelButton())->click();
    });
}

// The program started with the stored language on a system of the locale; the user switches to
// language, and the save of the switch fails.
void ExpectToldInTheLanguageAndWhole(int language, int locale, const char* stored)
{
    ControlsApp();
    ASSERT_TRUE(TraditionalTextAvailable()) << "OpenCC tables not found";
    const std::string path = LongestSettingsPath();
    ASSERT_EQ(path.size(), static_cast<std::size_t>(PATH_MAX - 1));
    FailingSettingsStore store;
    // A program that ran here before: its language is stored.
    ASSERT_TRUE(store.CreateKey(std::string(SettingsAppKey) + "/DspMcu"));
    AppRig::Options options;
    options.settingsStore = &store;
    options.documentsFolder = "/nonexistent/Documents";
    AppRig rig(options);
    ViewParts parts;
    parts.dialogs = std::make_unique<ShellViewDialogs>(nullptr, std::string());
    ASSERT_TRUE(rig.Start(locale, stored, std::move(parts)));
    ASSERT_EQ(LanguageFlag, language == 0 ? 1 : 0);

    store.failing = true;
    store.reason = LongestReason(language);
    Painted painted;
    bool seen = false;
    PaintNextBox(painted, seen);
    rig.SwitchLanguage();
    ASSERT_EQ(LanguageFlag, language);
    ASSERT_TRUE(rig.PumpUntil([&] { return seen; }, 30)) << "the box never opened";

    // The box shows every character of the message, the file's whole name among them.
    const QString file = QString::fromStdString(path);
    ASSERT_TRUE(painted.text.contains(file)) << painted.text.left(200).toStdString();
    // One language: no English word but the file's name in a Chinese message, no Chinese in
    // an English one, and Traditional characters in the Traditional one.
    QString words = painted.text;
    words.remove(file);
    if (language == 0) {
        for (const QChar ch : words) EXPECT_LT(ch.unicode(), 0x80) << words.toStdString();
    } else {
        EXPECT_FALSE(HasLatinLetter(words)) << words.toStdString();
    }
    if (language == 2) {
        EXPECT_EQ(words.toStdString(), SimplifiedToTraditional(words.toStdString()));
        EXPECT_NE(words.toStdString(), TraditionalToSimplified(words.toStdString())) << "still Simplified";
    }

    // The painted text keeps clear of the box's edges: no ink in the margin columns above the
    // buttons.
    const QImage& image = painted.image;
    ASSERT_FALSE(image.isNull());
    ASSERT_GT(image.width(), 2 * Margin);
    const QRgb background = image.pixel(image.width() / 2, 1);
    int inkLeft = image.width(), inkRight = -1, inkTop = image.height(), inkBottom = -1;
    for (int y = 0; y < painted.buttonsTop; ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == background) continue;
            inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
            inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
        }
    ASSERT_GE(inkRight, 0) << "no text painted";
    EXPECT_GE(inkLeft, Margin) << "ink in the left margin";
    EXPECT_LT(inkRight, image.width() - Margin) << "ink in the right margin of a box " << image.width() << " wide";
    // Every line fits between the margins, and the lines take the height they need: nothing
    // is cut at the sides or below.
    const QFontMetrics metrics(painted.font);
    int widest = 0;
    for (const QString& line : painted.lines) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
        EXPECT_LE(metrics.horizontalAdvance(line), image.width() - 2 * Margin) << line.toStdString();
    }
    // The widest line is painted at its full width, not clipped by its field.
    EXPECT_GE(inkRight - inkLeft + 1, widest - 4) << "the text is cut at the sides";
    EXPECT_GE(inkBottom - inkTop + 1, (static_cast<int>(painted.lines.size()) - 1) * metrics.lineSpacing() + metrics.ascent() / 2)
        << painted.lines.size() << " lines";
    EXPECT_LT(inkBottom, painted.buttonsTop);
    rig.Stop();
}

// Each language in a run of its own: the switch is a click on the same button of a new window.
TEST(SettingsMessageBox, EnglishIsToldInEnglishAndWhole) { ExpectToldInTheLanguageAndWhole(0, 0x804, "Chinese"); }
TEST(SettingsMessageBox, SimplifiedIsToldInSimplifiedAndWhole) { ExpectToldInTheLanguageAndWhole(1, 0x804, "English"); }
TEST(SettingsMessageBox, TraditionalIsToldInTraditionalAndWhole) { ExpectToldInTheLanguageAndWhole(2, 0x404, "English"); }

}  // namespace
