#pragma once
// Driving modal dialogs from a test: the dialog runs its own event loop, so the test hands a
// function to the loop that runs it once the next modal window is up.
#include <QApplication>
#include <QKeyEvent>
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

