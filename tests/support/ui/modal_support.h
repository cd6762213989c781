#pragma once
// Driving modal dialogs from a test: the dialog runs its own event loop, so the test hands a
// function to the loop that runs it once the next modal window is up. Pictures of dialogs go to
// the gallery's dialogs/ folder.
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "support/ui/controls_support.h"

// Runs drive(dialog) on the next modal window to open (one that is not already open now). Gives up
// quietly after a few thousand empty turns, so a dialog that never opens cannot hang the test.
inline void WhenModalOpens(std::function<void(QWidget*)> drive)
{
    auto* timer = new QTimer;
    timer->setInterval(0);
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto turns = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, drive, before, turns] {
        QWidget* modal = QApplication::activeModalWidget();
        if ((!modal || modal == before) && ++*turns < 5000) return;
        timer->stop();
        timer->deleteLater();
        if (modal && modal != before) drive(modal);
    });
    timer->start();
}

inline void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, key, mods);
    QKeyEvent up(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &down);
    QApplication::sendEvent(w, &up);
}

// Saves a picture under dialogs/ in the gallery folder, with a plain title strip that shows the
// window's caption (the offscreen platform draws no frame).
inline bool SaveDialogPicture(const QString& name, QWidget* dialog)
{
    const QString dir = GalleryDir() + QStringLiteral("/dialogs");
    QDir().mkpath(dir);
    const QImage body = dialog->grab().toImage();
    if (body.isNull()) return false;
    constexpr int Title = 24;
    QImage image(body.width(), body.height() + Title, QImage::Format_RGB32);
    image.fill(QColor(60, 66, 80));
    QPainter p(&image);
    p.drawImage(0, Title, body);
    p.setPen(Qt::white);
    p.drawText(QRect(8, 0, body.width() - 16, Title), Qt::AlignVCenter | Qt::AlignLeft, dialog->windowTitle());
    p.end();
    return image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

inline const char* LanguageTag(int language) { return language == 0 ? "en" : language == 1 ? "zh-CN" : "zh-TW"; }
