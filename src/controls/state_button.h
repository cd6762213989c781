#pragma once
// The panels' toggle and command button: one bitmap resource chosen by its state, stretched into
// the button, which then takes the bitmap's size. The check flag picks the look: the checked
// triple (normal, hover, pressed) is the first one SetBitmaps takes, and a new button is checked.
// A zero id (or one no bitmap answers to) for the state to show draws nothing new and keeps the
// size. The caption is never drawn. It shows the hand cursor and, when asked, tells its parent
// once per hover that the mouse arrived (WM_CONTROL_MOUSE_MOVE, sent), never twice for the same
// point. A click reaches the parent as Qt's clicked(); the button never toggles itself.
#include <QAbstractButton>
#include <QCursor>
#include <QPoint>
#include <QPointer>
#include <cstdint>
#include <optional>

#include "platform/gui/timers.h"

class CStateButton : public QAbstractButton {
public:
    static constexpr unsigned RepeatTimerId = 7;
    static constexpr int RepeatMs = 80;

    struct Ids {
        std::uint32_t checkedNormal = 0, checkedHover = 0, checkedPressed = 0;
        std::uint32_t normal = 0, hover = 0, pressed = 0;
        std::uint32_t disabledChecked = 0, disabledUnchecked = 0;
        std::uint32_t markChecked = 0, markUnchecked = 0;
    };
    struct State {
        bool checked = true, disabled = false, mark = false, hover = false, pressed = false;
    };
    // The bitmap for a state (first match: disabled, mark, hover and pressed, hover, normal);
    // 0 paints nothing new. A hover look needs its hover id before the pressed id counts.
    static std::uint32_t PickBitmap(const Ids& ids, const State& state);

    explicit CStateButton(QWidget* parent = nullptr);

    void SetBitmaps(std::uint32_t checkedNormal, std::uint32_t checkedHover, std::uint32_t checkedPressed,
                    std::uint32_t normal, std::uint32_t hover, std::uint32_t pressed);
    void SetCheck(bool check);
    int GetCheck() const { return state_.checked ? 1 : 0; }
    void EnableMouseMoveNotify(bool on) { mouseNotify_ = on; }
    void SetDisabled(bool disabled);
    void SetDisabledBitmaps(std::uint32_t checked, std::uint32_t unchecked);
    void SetMarkBitmaps(std::uint32_t checked, std::uint32_t unchecked);
    void SetMark(bool mark);
    bool GetMark() const { return state_.mark; }
    void SetAutoRepeat(bool on) { repeat_ = on; }
    int GetRepeatCount() const { return repeatCount_; }
    void SetClickSound(bool on) { hoverSound_ = on; }
    bool IsClickSound() const { return hoverSound_; }
    void SetClickSoundName(bool on, const QString& name);
    void SetHandCursor(bool on);
    bool IsHover() const { return state_.hover; }
    void SetCompanion(QWidget* companion) { companion_ = companion; }
    void SetTextColors(std::uint32_t text, std::uint32_t second, std::uint32_t hover);

    // The bitmap the last redraw showed (0: none yet) and how many redraws painted one.
    std::uint32_t ShownBitmap() const { return shown_; }
    int Redraws() const { return redraws_; }
    // Plays the hover sound when it is on: a beep without a sound name (the program has no
    // sound of its own).
    void PlayClickSound();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void Redraw();
    void OnTimer(unsigned id);
    void StopRepeat();

    Ids ids_;
    State state_;
    std::uint32_t textColour_ = 0, secondTextColour_ = 0x0000FF, hoverTextColour_ = 0x0000FF;
    bool hoverSound_ = false;
    bool soundOn_ = false;
    QString soundName_;
    QCursor hand_;
    bool handOn_ = true;
    bool repeat_ = false;
    int repeatCount_ = 0;
    bool mouseNotify_ = false;
    std::optional<QPoint> lastNotified_;
    QPointer<QWidget> companion_;
    std::uint32_t shown_ = 0;
    int redraws_ = 0;
    WindowTimers timers_;
};
