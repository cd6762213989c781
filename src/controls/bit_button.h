#pragma once
// The skinned push/toggle button of every panel. It paints a bitmap chosen by (enabled, checked,
// hover, pressed), draws its caption over it, keeps its own check flag (a click never changes
// it; the owner calls SetCheck) and takes the size of its current bitmap. Its click reaches the
// parent as Qt's clicked() signal. Button 2830 also reports gestures (single click 200 ms late,
// double click, right press) with WM_BITBUTTON_CLICK; buttons 2819..2824 report a right press
// with WM_BITBUTTON_RCLICK while the machine-preset dialog is open.
#include <QAbstractButton>
#include <QCursor>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/gui/timers.h"

class CBitButton : public QAbstractButton {
public:
    static constexpr int GestureButtonId = 2830;
    static constexpr unsigned ClickTimerId = 501;
    static constexpr int ClickTimerMs = 200;

    explicit CBitButton(QWidget* parent = nullptr);
    ~CBitButton() override;

    // The template style of the button: caption alignment (0xF00) and drawing kind.
    void SetButtonStyle(unsigned style);
    int DrawingKind() const { return kind_; }
    int CaptionAlignment() const { return align_; }

    void SetBitmaps(unsigned normal, unsigned hover, unsigned pressed, unsigned checkedNormal = 0,
                    unsigned checkedHover = 0, unsigned checkedPressed = 0);
    void SetCheckedBitmap(unsigned id);
    void SetDisabledBitmaps(unsigned unchecked, unsigned checked);
    void SetTextColors(std::uint32_t normal, std::uint32_t hover, std::uint32_t pressed,
                       std::uint32_t checkedNormal, std::uint32_t checkedHover, std::uint32_t checkedPressed);
    void SetDisabledTextColor(std::uint32_t colour) { disabledColour_ = colour; }
    void SetDisabledFont(const QFont* font) { disabledFont_ = font ? std::optional<QFont>(*font) : std::nullopt; }
    void SetDisabledTextFormat(unsigned format) { disabledFormat_ = format; }
    void SetDisabledTextMargin(int pixels) { disabledMargin_ = pixels; }
    void SetMultiLine(bool on, int format = 4) { multiLine_ = on; multiLineFormat_ = format; update(); }
    void EnableMouseMoveNotify(bool on) { mouseNotify_ = on; }
    void SetCheck(bool check);
    bool GetCheck() const { return check_; }
    void SetHandCursor(bool on);
    // The show operation: hiding also clears the hover look.
    virtual void ShowButton(bool show);

    bool IsHover() const { return hover_; }
    bool IsPressedFlag() const { return pressed_; }

    // The bitmap id and caption colour for the current state (0: no bitmap, a button-face fill).
    struct Look {
        unsigned bitmap = 0;
        std::uint32_t textColour = 0;
    };
    Look CurrentLook() const;

    // Whether the machine-preset dialog is open (the presets layer installs it; default: closed).
    static void SetPresetDialogOpenQuery(std::function<bool()> query);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    QSize sizeHint() const override;

private:
    void OnTimer(unsigned id);
    void SetHover(bool hover);
    void SyncSize();

    int kind_ = 0;
    int align_ = 1;
    unsigned normal_ = 0, hoverBmp_ = 0, pressedBmp_ = 0;
    unsigned checkedNormal_ = 0, checkedHover_ = 0, checkedPressed_ = 0;
    unsigned disabledUnchecked_ = 0, disabledChecked_ = 0;
    std::uint32_t normalColour_ = 0, hoverColour_ = 0, pressedColour_ = 0;
    std::uint32_t checkedNormalColour_ = 0, checkedHoverColour_ = 0, checkedPressedColour_ = 0;
    std::uint32_t disabledColour_ = 0;
    std::optional<QFont> disabledFont_;
    unsigned disabledFormat_ = 1;
    int disabledMargin_ = 0;
    bool check_ = false;
    bool hover_ = false;
    bool pressed_ = false;
    bool multiLine_ = false;
    int multiLineFormat_ = 4;
    bool mouseNotify_ = false;
    std::optional<QPoint> lastNotified_;
    QCursor hand_;
    bool handOn_ = true;
    QPointer<QWidget> clickParent_;
    WindowTimers timers_;
};
