#pragma once
// The link-state text of the top bar: one line centred in its box, blinking (shown and hidden
// every 500 ms) while no device is connected.
#include <QString>
#include <QWidget>

#include "platform/gui/timers.h"

class LinkStatusText : public QWidget {
public:
    static constexpr unsigned BlinkTimer = 1;
    static constexpr int BlinkMs = 500;

    explicit LinkStatusText(QWidget* parent = nullptr);
    void SetText(const QString& text);
    QString Text() const { return text_; }
    void SetBlink(bool on);
    bool Blinking() const { return blink_; }
    bool TextVisible() const { return lit_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    bool blink_ = false;
    bool lit_ = true;
    WindowTimers timers_;
};
