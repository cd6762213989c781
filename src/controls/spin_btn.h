#pragma once
// The step button that a read-only numeric edit embeds over its whole area: it shows the edit's
// text on a skin, its left part steps the linked numeric spin down and its right part up. The
// zones split the width at d = width / 5.5 from each side (left 1, centre 2, right 3; 0 while the
// edit has not the focus). A press gives the focus to the edit (a click on it); moving over an
// arrow zone while the button is held starts a step every 100 ms in the direction of the zone
// under the pointer, until the button comes up - wherever it comes up. A press held without
// moving does not step; a double click steps once; the wheel does nothing.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

#include "platform/gui/gdi.h"
#include "platform/gui/timers.h"

class CNumSpin;

class CSpinBtn : public QWidget {
public:
    static constexpr unsigned RepeatTimerId = 2;
    static constexpr int RepeatMs = 100;
    // The hover that arms the repeat after a move while held (1 ms).
    static constexpr unsigned HoverTimerId = 3;
    static constexpr int HoverMs = 1;

    // The three zones of a client width, in client coordinates.
    struct Zones {
        GdiRect left, centre, right;
    };
    static Zones ZonesFor(int width, int height);

    explicit CSpinBtn(QWidget* parent = nullptr);

    // Template style: alignment (BS_LEFT 0x100, BS_RIGHT 0x200) and check mode.
    void SetButtonStyle(unsigned style);
    int Alignment() const { return alignment_; }
    int CheckMode() const { return checkMode_; }
    // Bitmap ids of zones 0..3; sizes the button to the zone-0 bitmap.
    void SetBitmaps(int zone0, int zone1, int zone2, int zone3);
    void SetDisabledBitmap(int id) { disabledBitmap_ = id; }
    void LinkSpin(int id, CNumSpin* spin);
    void SetActive(bool on);
    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    void SetTextColor(std::uint32_t colour) { textColour_ = colour; update(); }

    int Zone() const { return zone_; }
    bool IsActive() const { return active_; }
    bool IsPressed() const { return pressed_; }
    bool IsRepeating() const { return timers_.IsActive(RepeatTimerId); }
    const Zones& ZoneRects() const { return zones_; }
    int ZoneAt(QPoint p) const;
    // The bitmap id drawn now (0: a button-face fill).
    int CurrentBitmap() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void hideEvent(QHideEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void OnTimer(unsigned id);
    void Step();
    void StopRepeat();

    int checkMode_ = 0;
    int alignment_ = 1;
    std::array<int, 4> bitmaps_{};
    int disabledBitmap_ = 0;
    std::uint32_t textColour_ = ColorValue(255, 255, 255);
    std::uint32_t disabledTextColour_ = ColorValue(155, 155, 155);
    bool active_ = false;
    bool pressed_ = false;
    int zone_ = 0;
    Zones zones_;
    int linkedId_ = 0;
    QPointer<CNumSpin> spin_;
    bool linked_ = false;
    QString text_;
    WindowTimers timers_;
};
