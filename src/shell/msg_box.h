#pragma once
// A hidden child of the view that can show a box and press Enter on it one second later (timer
// 100). The program keeps it ready; nothing shows a box through it yet.
#include <QString>
#include <QWidget>

#include "platform/gui/timers.h"

class CMsgBox : public QWidget {
public:
    static constexpr int ControlId = 1000;
    static constexpr unsigned EnterTimerId = 100;
    static constexpr int EnterDelayMs = 1000;

    explicit CMsgBox(QWidget* view = nullptr);
    // Creates the hidden window once; later calls do nothing.
    void Create(QWidget* view);
    bool Created() const { return created_; }
    // Starts the Enter timer, then shows a plain box with the text; answers its result.
    int Show(const QString& text);
    // Presses Enter on the box that is open now.
    static void PressEnter();

private:
    void OnTimer(unsigned id);
    QString text_;
    bool created_ = false;
    WindowTimers timers_;
};
