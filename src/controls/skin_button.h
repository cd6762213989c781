#pragma once
// A skinned button whose face comes from up to six bitmaps (normal, down, hover, disabled,
// focus, mask) and whose window can be cut to the mask's shape (white is outside). By its
// template style it is a push button, a check box or a radio button with its own check flag; a
// radio button that becomes checked clears the others of its dialog group (WM_SKIN_RADIO_CLEAR,
// posted). A click on a check-box-mode button toggles it, like the space key. While a repeat
// button is held it posts WM_SKIN_BUTTON_REPEAT to its parent every 200 ms. The caption is
// Arial 18/500, red while hovered or pressed.
#include <QAbstractButton>
#include <QCursor>
#include <QImage>
#include <QRegion>
#include <cstdint>

#include "platform/gui/gdi.h"
#include "platform/gui/messages.h"
#include "platform/gui/timers.h"

class CSkinButton : public MessageTarget, public QAbstractButton {
public:
    static constexpr unsigned RepeatTimerId = 6;
    static constexpr int RepeatMs = 200;
    enum Mode { PushMode = 0, CheckMode = 2, RadioMode = 4 };

    explicit CSkinButton(QWidget* parent = nullptr);
    ~CSkinButton() override;

    // The template's button style: (style & 3) == 3 check box, else (style & 9) == 9 radio.
    void SetButtonStyle(unsigned style);
    int GetMode() const { return mode_; }
    // Bitmap ids (0 none); drawMode 0 plain, 1 stretched, 2 tiled (clamped to that range); a
    // border draws a 3-D edge; margin insets the focus rectangle (at least 0). A missing disabled
    // id uses the normal bitmap. With a mask the window takes its shape; in plain mode also its size.
    void SetSkin(int normal, int down, int over, int disabled, int focus, int mask, int drawMode, int border,
                 int margin);
    void SetRepeat(int value);
    void SetToolTipText(const QString& text);
    void SetToolTipColor(std::uint32_t text, std::uint32_t background);
    std::uint32_t SetTextColor(std::uint32_t colour);
    void SetCheck(bool check);
    int GetCheck() const { return checked_ ? 1 : 0; }

    int DrawMode() const { return drawMode_; }
    int FocusMargin() const { return margin_; }
    bool HasBorder() const { return border_ != 0; }
    bool IsHover() const { return hover_; }
    const QRegion& WindowRegion() const { return region_; }
    // The face the button shows now: 'n'ormal, 'd'own, 'h'over, 'f'ocus, 'x' disabled, or 0
    // for the button-face fill.
    char CurrentFace() const;

    // Rows of non-transparent pixels as one-pixel-high rectangles, from the bottom row up.
    static QRegion CreateRgnFromBitmap(const QImage& bitmap, std::uint32_t transparent);

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

protected:
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void DrawFace(QPainter& p, const QImage& face, const QRect& r) const;
    void StopRepeat();
    void ClearGroup();

    QCursor hand_;
    bool checked_ = false;
    int mode_ = PushMode;
    bool hover_ = false;
    bool pressed_ = false;
    QImage normal_, down_, disabled_, mask_, hoverFace_, focus_;
    int margin_ = 0;
    std::uint32_t textColour_ = 0;
    std::uint32_t hoverTextColour_ = ColorValue(255, 0, 0);
    QRegion region_;
    int border_ = 0;
    int drawMode_ = 1;
    int repeat_ = 0;
    int repeatValue_ = 0;
    bool tipColours_ = false;
    std::uint32_t tipText_ = 0, tipBack_ = 0;
    WindowTimers timers_;
};
