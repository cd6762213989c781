#pragma once
// A popup that shows a bitmap file centred on the screen until its time-out ends or the user
// presses a key or a mouse button anywhere in the program (that press is consumed). One splash
// at a time; only while EnableSplashScreen(true) is in force. A file that does not load leaves
// no splash behind: the next ShowSplashScreen can try again.
#include <QImage>
#include <QString>
#include <QWidget>

#include "platform/gui/timers.h"

class CSplashWnd : public QWidget {
public:
    static constexpr unsigned HideTimerId = 1;

    static void EnableSplashScreen(bool enable);
    // False without the flag, while a splash exists, with no file name or a time-out of 0, and
    // when the file is no bitmap.
    static bool ShowSplashScreen(int timeoutMs, const QString& bitmapFile, QWidget* parent = nullptr);
    static void HideSplashScreen();
    // For the application's event loop: true when the event hid the splash and is consumed.
    static bool PreTranslateAppMessage(QEvent* event);
    // Loads another bitmap file into the splash shown now; false when there is none or it fails.
    static bool ChangeBitmap(const QString& bitmapFile);
    static CSplashWnd* Current();

    ~CSplashWnd() override;
    const QImage& Bitmap() const { return bitmap_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    explicit CSplashWnd(QWidget* parent);
    class AppFilter;
    QImage bitmap_;
    WindowTimers timers_;
    AppFilter* filter_ = nullptr;
};
