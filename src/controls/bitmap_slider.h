#pragma once
// The skinned slider of the editing panels: a channel bitmap and a thumb bitmap, moved by drag,
// track clicks, keys and the wheel. The raw position runs 0..maximum; a value kind maps the
// caller's values onto it (vertical sliders show their largest value at the top). It posts
// WM_SLIDER_MOVING (at most once per 50 ms tick while the button is held, and on focus gain) and
// WM_SLIDER_RELEASED (on release, every handled key and every wheel step) to its parent with the
// control id in wParam and the raw position in lParam.
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <optional>

#include "platform/gui/messages.h"
#include "platform/gui/timers.h"

class CNumEdit;

class CBitmapSlider : public QWidget, public MessageTarget {
public:
    static constexpr unsigned MoveTimerId = 5;
    static constexpr int MoveTimerMs = 50;
    // Transparent colour meaning "the colour of the pixel at (x, y)".
    static constexpr std::uint32_t PixelKey = 0xFF000000u;

    explicit CBitmapSlider(QWidget* parent = nullptr);
    ~CBitmapSlider() override;

    bool SetBitmapChannel(int channelId, int activeId = 0, bool transparent = false,
                          std::uint32_t transparentColor = PixelKey, int x = 0, int y = 0);
    bool SetBitmapThumb(int thumbId, int activeId = 0, bool transparent = false,
                        std::uint32_t transparentColor = PixelKey, int x = 0, int y = 0);
    void SetDisabledThumbBitmap(int id);

    void SetRange(int minimum, int maximum, bool redraw = false);
    void SetPos(int position);
    int GetRawPos() const { return pos_; }
    int GetRangeMax() const { return max_; }
    void SetKind(int kind) { kind_ = kind; }
    int GetKind() const { return kind_; }
    void SetValue(int value);
    int GetValue() const;
    void SetFrequency(int hz);
    int GetFrequency() const;
    void SetMargin(int left, int top, int right, int bottom);
    void SetVertical(bool vertical) { vertical_ = vertical; }
    bool IsVertical() const { return vertical_; }
    void Enable(bool enabled);
    bool IsEnabledFlag() const { return enabled_; }
    void SetBuddyEdit(CNumEdit* edit) { buddy_ = edit; }
    void SetActive(bool active);
    bool IsActive() const { return active_; }
    void EnableMouseMoveNotify(bool on) { mouseNotify_ = on; }
    int SetPageSize(int step);  // returns the old step
    int GetPageSize() const { return pageStep_; }
    void SetPosInverted(int value) { pos_ = max_ - value; update(); }  // not clamped
    int GetPosInverted() const { return max_ - pos_; }
    void DrawFocusRect(bool on) { focusRect_ = on; update(); }
    void SetHandCursor(bool on);

    // Track geometry: the thumb centre along the track for a position, and back.
    int PositionToPixel(int position) const;
    int PixelToPosition(int pixel) const;
    // Range of the thumb centre: [near margin + thumb/2, size - far margin - thumb/2].
    int MinCentre() const;
    int MaxCentre() const;

    bool IsDragging() const { return dragging_; }
    bool IsMoved() const { return moved_; }
    int GrabOffset() const { return grabOffset_; }
    QSize ThumbSize() const { return {thumbW_, thumbH_}; }
    // The widget's client size as the bitmaps give it.
    QSize TrackSize() const { return {width_, height_}; }
    // The thumb bitmap id set last (-1: none).
    int ThumbId() const { return thumbId_; }

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;
    void OnTimer(unsigned id);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    struct Skin {
        QImage image;  // the bitmap, or with alpha where it is transparent
        bool present = false;
    };
    static std::optional<QImage> LoadSkin(int id, bool transparent, std::uint32_t colour, int x, int y);
    int AlongTrack(const QPoint& p) const { return vertical_ ? p.y() : p.x(); }
    int ClampCentre(int c) const;
    void StepTowardPoint(int along);
    void Post(unsigned msg);

    CNumEdit* buddy_ = nullptr;
    int kind_ = 0;
    QCursor hand_;
    bool handOn_ = true;
    bool mouseNotify_ = false;
    std::optional<QPoint> lastNotified_;
    int max_ = 100;
    int min_ = 0;
    int pos_ = 0;
    int pageStep_ = 13;
    int width_ = 0, height_ = 0;
    int thumbW_ = 0, thumbH_ = 0;
    int marginLeft_ = 0, marginRight_ = 0, marginTop_ = 0, marginBottom_ = 0;
    int grabOffset_ = 0;
    bool moved_ = false;
    bool vertical_ = true;
    bool transparentChannel_ = false, transparentThumb_ = false;
    bool dragging_ = false;
    bool active_ = false;
    bool enabled_ = true;
    bool focusRect_ = false;
    Skin channel_, activeChannel_, thumb_, activeThumb_, disabledThumb_;
    QImage disabledThumbKeyed_;  // disabledThumb_ keyed by its own top-left pixel
    int thumbId_ = -1;
    WindowTimers timers_;
};
