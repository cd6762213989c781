// The program started exactly as main() starts it (RunProgram), then driven by real input events
// once its window is up, as a user drives it: the steps named in VOXA_DRIVE, separated by ';',
// one after the other; then the program ends by its event loop's end, as after a close. Steps:
//   load-dialog       the preset-file menu's "Load PC Presets File", its file dialog closed by Escape
//   save=PATH         the preset-file menu's "Save As PC Presets File", PATH typed into its dialog
//   load=PATH         "Load PC Presets File", PATH typed into its dialog
//   firmware-dialog   the settings menu's "Firmware Update", its Browse file dialog closed by
//                     Escape, then the firmware dialog's Quit
//   language          the settings menu's language entry
//   qt-state          prints where Qt keeps its own settings: "qt-state native FILE" and
//                     "qt-state ini FILE"
// Each step prints "done STEP" when its last window has gone. Exit code 3: a step's window never
// came, or it lacked the entry or field the step uses. A window no step answers (a question, such
// as the file dialog's own one before replacing a file: save= wants a new name) stays up until the
// test that started the program ends it.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "controls/bit_button.h"
#include "link/ui/upgrade_dlg.h"
#include "platform/gui/dialog_template.h"
#include "shell/program_main.h"
#include "shell/tuner_app.h"
#include "shell/tuner_view.h"

namespace {

constexpr int PresetFilesButton = 8801, SettingsButton = 8802;
constexpr unsigned LoadFileItem = 723, SaveFileItem = 725, FirmwareItem = 727, LanguageItem = 729;
// Turns of the event loop (a millisecond each at the least) a window may take to come before the
// driver gives up: only a guard against a window that never comes.
constexpr int Patience = 60000;

[[noreturn]] void GiveUp(const std::string& why)
{
    std::fprintf(stderr, "driven program: %s\n", why.c_str());
    std::fflush(stderr);
    std::_Exit(3);
}

// Runs then() on the first turn of the event loop (whichever loop runs, a modal one too) on which
// ready() holds.
void When(const std::string& what, std::function<bool()> ready, std::function<void()> then)
{
    auto* timer = new QTimer;
    timer->setInterval(1);
    auto turns = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        if (!ready()) {
            if (++*turns > Patience) GiveUp(what + " never came");
            return;
        }
        timer->stop();
        timer->deleteLater();
        then();
    });
    timer->start();
}

void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }

// The gesture, from the event loop: a click that opens a popup or a dialog returns only when that
// has gone.
void Later(std::function<void()> gesture) { QTimer::singleShot(0, qApp, std::move(gesture)); }

// Picks the entry carrying command in the popup menu once it is up.
void PickFromMenu(unsigned command)
{
    When("the menu", [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }, [command] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        for (QAction* a : menu->actions())
            if (a->data().toUInt() == command) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        GiveUp("no entry " + std::to_string(command) + " in the menu");
    });
}

template <class Window>
void WhenModal(const std::string& what, std::function<void(Window*)> then)
{
    When(what, [] { return qobject_cast<Window*>(QApplication::activeModalWidget()) != nullptr; },
         [then] { then(qobject_cast<Window*>(QApplication::activeModalWidget())); });
}

// In the file dialog: Escape, or the name typed and the dialog's Save or Open button.
void AnswerFileDialog(QFileDialog* dialog, const std::string& name)
{
    if (name.empty()) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        return;
    }
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!edit || !box) GiveUp("the file dialog has no name field or buttons");
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->setText(QString::fromStdString(name));
    QTest::mouseClick(box->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                   : QDialogButtonBox::Open),
                      Qt::LeftButton);
}

class Driver {
public:
    Driver(CTunerApp& app, std::deque<std::string> steps) : app_(app), steps_(std::move(steps)) {}

    void Next()
    {
        if (steps_.empty()) {
            QApplication::quit();
            return;
        }
        step_ = steps_.front();
        steps_.pop_front();
        if (step_ == "load-dialog") return FileMenu(LoadFileItem, "");
        if (step_.rfind("load=", 0) == 0) return FileMenu(LoadFileItem, step_.substr(5));
        if (step_.rfind("save=", 0) == 0) return FileMenu(SaveFileItem, step_.substr(5));
        if (step_ == "firmware-dialog") return Firmware();
        if (step_ == "language") return SettingsMenu(LanguageItem);
        if (step_ == "qt-state") return QtState();
        GiveUp("no step " + step_);
    }

private:
    QWidget* Button(int id)
    {
        QWidget* b = app_.View()->Button(id);
        if (!b) GiveUp("no button " + std::to_string(id));
        return b;
    }
    void FileMenu(unsigned item, const std::string& name)
    {
        PickFromMenu(item);
        WhenModal<QFileDialog>("the file dialog", [name](QFileDialog* d) { AnswerFileDialog(d, name); });
        Press(PresetFilesButton);
    }
    void SettingsMenu(unsigned item)
    {
        PickFromMenu(item);
        Press(SettingsButton);
    }
    void Firmware()
    {
        WhenModal<QDialog>("the firmware dialog", [](QDialog* dialog) {
            WhenModal<QFileDialog>("the firmware file dialog", [](QFileDialog* d) { AnswerFileDialog(d, ""); });
            QWidget* browse = GetDlgItem(dialog, CUpgradeDlg::BrowseButton);
            QWidget* quit = GetDlgItem(dialog, CUpgradeDlg::QuitButton);
            if (!browse || !quit) GiveUp("the firmware dialog has no Browse or Quit button");
            Click(browse);
            Click(quit);
        });
        SettingsMenu(FirmwareItem);
    }
    void QtState()
    {
        const QSettings native(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("QtProject"));
        const QSettings ini(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("QtProject"));
        std::printf("qt-state native %s\nqt-state ini %s\n", qPrintable(native.fileName()), qPrintable(ini.fileName()));
        Done();
    }
    void Done()
    {
        std::printf("done %s\n", step_.c_str());
        std::fflush(stdout);
        Next();
    }
    // Clicks the view's button; once every popup and dialog it brought has gone, the step is done.
    void Press(int id)
    {
        Later([this, id] {
            Click(Button(id));
            When("the step's end", [] { return !QApplication::activePopupWidget() && !QApplication::activeModalWidget(); },
                 [this] { Done(); });
        });
    }

    CTunerApp& app_;
    std::deque<std::string> steps_;
    std::string step_;
};

std::deque<std::string> Steps()
{
    std::deque<std::string> steps;
    const char* text = std::getenv("VOXA_DRIVE");
    std::string all = text ? text : "";
    std::size_t at = 0;
    while (at < all.size()) {
        std::size_t end = all.find(';', at);
        if (end == std::string::npos) end = all.size();
        if (end > at) steps.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    return steps;
}

}  // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<Driver> driver;
    return RunProgram(argc, argv, [&driver](CTunerApp& app) {
        driver = std::make_unique<Driver>(app, Steps());
        driver->Next();
    });
}
