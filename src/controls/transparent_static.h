#pragma once
// Text and state controls of the link's windows, as far as they use them: a label drawn over its
// parent's background, an etched group box, a bitmap state button and a blinking text button.
// The full classes extend these.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include <array>
#include <cstdint>

#include "platform/gui/timers.h"

class CTransparentStatic : public QLabel {
public:
    explicit CTransparentStatic(QWidget* parent = nullptr);
    // Sets the text only when it differs from the one stored.
    void SetText(const QString& text);
    void SetTextColor(std::uint32_t colour);
    std::uint32_t TextColor() const { return colour_; }

private:
    QString stored_;
    std::uint32_t colour_ = 0;
};

class CEtchedGroupBox : public QGroupBox {
public:
    explicit CEtchedGroupBox(QWidget* parent = nullptr) : QGroupBox(parent) {}
    void SetText(const QString& text, bool redraw = true);
};

// Paints the bitmap of its state (normal, hover, pressed; the checked set when checked) and takes
// its size.
class CStateButton : public QAbstractButton {
public:
    explicit CStateButton(QWidget* parent = nullptr);
    void SetColors(std::uint32_t normal, std::uint32_t hover, std::uint32_t pressed,
                   std::uint32_t checkedNormal, std::uint32_t checkedHover, std::uint32_t checkedPressed);
    void SetCheck(bool check) { check_ = check; update(); }
    bool GetCheck() const { return check_; }
    unsigned CurrentBitmap() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    std::array<std::uint32_t, 6> ids_{};
    bool check_ = false;
    bool hover_ = false;
};

// A text button that blinks its caption (timer 1000, every 1001 ms) until stopped.
class CShow_Link : public QAbstractButton {
public:
    static constexpr unsigned BlinkTimerId = 1000;
    static constexpr int BlinkTimerMs = 1001;
    explicit CShow_Link(QWidget* parent = nullptr);
    void SetText(const QString& text);
    void StartBlink();
    void StopBlink();
    bool IsBlinking() const { return timers_.IsActive(BlinkTimerId); }
    bool IsLit() const { return lit_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool lit_ = true;
    WindowTimers timers_;
};
