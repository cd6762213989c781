#pragma once
// The connection-state line of the main view: a text button on a dark ground whose text can
// blink between near white and red (timer 1000, every 1001 ms) until stopped. Created with a
// check-box or radio style it is not drawn by itself: a check box keeps the system look, a radio
// button draws nothing.
#include <QAbstractButton>
#include <QFont>
#include <QPointer>

#include <cstdint>
#include <optional>

#include "platform/gui/gdi.h"
#include "platform/gui/timers.h"

class CShow_Link : public QAbstractButton {
public:
    static constexpr unsigned BlinkTimerId = 1000;
    static constexpr int BlinkTimerMs = 1001;

    explicit CShow_Link(QWidget* parent = nullptr);
    // The template's button style: (style & 3) == 3 check box (mode 2), (style & 9) == 9 radio
    // button (mode 4), anything else drawn by the control (mode 0).
    void SetButtonStyle(unsigned style);
    int Mode() const { return mode_; }
    void SetText(const QString& text);
    void StartBlink();
    // Back to the steady colour at once.
    void StopBlink();
    void SetTextFont(const QFont* font);
    bool IsBlinking() const { return blinking_; }
    int Phase() const { return phase_; }
    // The colour the text is drawn in now.
    std::uint32_t CurrentTextColor() const;
    int Paints() const { return paints_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int mode_ = 0;
    std::uint32_t steadyColour_ = ColorValue(250, 250, 250);
    std::uint32_t blinkA_ = ColorValue(250, 250, 250);
    std::uint32_t blinkB_ = ColorValue(255, 0, 0);
    std::uint32_t background_ = ColorValue(76, 76, 76);
    std::optional<QFont> font_;
    bool blinking_ = false;
    int phase_ = 0;
    int paints_ = 0;
    WindowTimers timers_;
};
