/*
 * Keeps one splash window in a file-scope pointer. ShowSplashScreen creates, loads and centres it,
 * installs an application-wide event filter and starts a hide timer. HideSplashScreen is reached
 * from that timer or from a key or button press through the filter; it clears the pointer, hides
 * the window and schedules its deletion. The destructor then removes and deletes the filter.
 */
#include "controls/splash_wnd.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScreen>

#include "core/reset_all.h"

namespace {
CSplashWnd* splash = nullptr;
bool showSplash = false;
// The step registered here sets the enable flag back to false when it runs, so a later splash
// needs EnableSplashScreen(true) again.
const ResetAllStep resetSplashFlag{[] { showSplash = false; }};

bool HidesSplash(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           type == QEvent::NonClientAreaMouseButtonPress || type == QEvent::NonClientAreaMouseButtonDblClick;
}
}  // namespace

// Watches the whole program while the splash is up: a key or a button press hides it.
class CSplashWnd::AppFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override { return PreTranslateAppMessage(event); }
};

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      timers_([](unsigned) { HideSplashScreen(); }) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCursor(Qt::ArrowCursor);
}

CSplashWnd::~CSplashWnd() {
    if (filter_) {
        QCoreApplication::instance()->removeEventFilter(filter_);
        delete filter_;
    }
    if (splash == this) splash = nullptr;
}

void CSplashWnd::EnableSplashScreen(bool enable) { showSplash = enable; }

CSplashWnd* CSplashWnd::Current() { return splash; }

bool CSplashWnd::ShowSplashScreen(int timeoutMs, const QString& bitmapFile, QWidget* parent) {
    // A second call while a splash exists returns false and leaves the first one as it is.
    if (timeoutMs <= 0 || !showSplash || splash || bitmapFile.isEmpty()) return false;
    auto* window = new CSplashWnd(parent);
    splash = window;
    if (!window->bitmap_.load(bitmapFile)) {
        delete window;  // clears the shared pointer
        return false;
    }
    window->resize(window->bitmap_.size());
    // Centres on the available area of the parent's screen, or the primary screen; e.g. an area of
    // 1920x1080 at the origin and a 400x300 bitmap give (959,539) minus (200,150), so (759,389).
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    window->filter_ = new AppFilter;
    QCoreApplication::instance()->installEventFilter(window->filter_);
    window->show();
    window->timers_.SetTimer(HideTimerId, timeoutMs);
    return true;
}

void CSplashWnd::HideSplashScreen() {
    CSplashWnd* window = splash;
    if (!window) return;
    // Gone for the user and for the next ShowSplashScreen at once; the object goes once the
    // event that hid it (its own timer among them) is finished with.
    splash = nullptr;
    window->timers_.KillAll();
    if (window->filter_) QCoreApplication::instance()->removeEventFilter(window->filter_);
    window->hide();
    window->deleteLater();
    // Repaints the owner at once so that what the splash covered is drawn again.
    if (QWidget* owner = window->parentWidget()) owner->repaint();
}

bool CSplashWnd::PreTranslateAppMessage(QEvent* event) {
    if (!splash || !event || !HidesSplash(event->type())) return false;
    HideSplashScreen();
    return true;
}

bool CSplashWnd::ChangeBitmap(const QString& bitmapFile) {
    if (!splash) return false;
    QImage image;
    if (!image.load(bitmapFile)) return false;
    splash->bitmap_ = image;
    splash->update();
    return true;
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, bitmap_);
}
