#pragma once
// The skinned replacement of a drop-down combo box: a push button painted from two bitmaps that
// shows the chosen entry as its caption. A click drops down a list of texts; a pick, or a wheel
// notch over the button, changes the caption and posts WM_DROPLIST_PICKED (wParam the
// notification id, lParam the index) to the button's parent.
#include <QAbstractButton>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <memory>

#include "platform/gui/messages.h"

class CDropWnd;
class CDropListBox;

class CComBoxBtn : public QAbstractButton, public MessageTarget {
    Q_OBJECT
public:
    static constexpr int DefaultMaxDropHeight = 130;
    static constexpr int SourceMarkButtonId = 4706;  // red caption while the view's source mark is set

    explicit CComBoxBtn(QWidget* parent = nullptr);
    ~CComBoxBtn() override;

    // The attach step: alignment and drawing kind from the template style of the button.
    void PreSubclassWindow(unsigned style);

    void SetBitmaps(int normalId, int hoverId);
    // The drop list pops up over everything, so the parent window given here is not needed.
    bool CreateDropList(QWidget* parent, unsigned notificationId);
    int AddString(const QString& text);
    int InsertString(int index, const QString& text);
    void ResetContent();
    void SetCurSel(int index);
    int GetCurSel() const;
    void EnableMouseMoveNotify(bool on) { mouseMoveNotify_ = on; }

    void SetHighlight(bool on);
    void SetDisabledBitmap(int id) { disabledBitmap_ = id; }
    void SetTextColors(std::uint32_t normal, std::uint32_t hover) {
        normalText_ = normal;
        hoverText_ = hover;
    }
    void SetHighlightBitmap(int id, std::uint32_t highlightColour) {
        highlightBitmap_ = id;
        highlightText_ = highlightColour;
    }
    void SetFonts(const QFont& normal, const QFont& hover);

    // The pick from the drop list (WM_DROPLIST_PICKED from the drop window); returns 1.
    std::intptr_t OnDropListPicked(int index);
    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

    // State, for the owner and for tests.
    CDropWnd* DropWindow() const { return drop_.get(); }
    CDropListBox* DropList() const;
    int EntryCount() const { return entryCount_; }
    bool HoverFlag() const { return hover_; }
    bool HighlightFlag() const { return highlight_; }
    int DrawMode() const { return drawMode_; }
    int TextAlignment() const { return alignment_; }
    int WheelSum() const { return wheelSum_; }
    unsigned NotificationId() const { return notificationId_; }
    QRect DropRect() const { return dropRect_; }
    int MaxDropHeight() const { return maxDropHeight_; }
    void SetCaptionOffsetMode(bool on, int offset = 4) {
        captionOffsetMode_ = on;
        captionTopOffset_ = offset;
    }
    // The caption colour the next paint uses (0x00BBGGRR).
    std::uint32_t CaptionColour() const;
    int BitmapIdForState() const;
    // Paints the button now; the caption's colour rule and the bitmap are chosen here.
    void DrawButton(QPainter& painter);
    void ShowDropDown();
    void OnMouseWheel(int delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ResizeToBitmap(int id);
    void StepWheel(int step);

    int drawMode_ = 0;
    int normalBitmap_ = 0;
    int hoverBitmap_ = 0;
    int disabledBitmap_ = 0;
    int highlightBitmap_ = 0;
    std::uint32_t normalText_;
    std::uint32_t hoverText_;
    std::uint32_t highlightText_;
    std::uint32_t disabledText_;
    QFont normalFont_;
    QFont hoverFont_;
    bool highlight_ = false;
    bool hover_ = false;
    int alignment_ = 1;
    bool captionOffsetMode_ = false;
    int captionTopOffset_ = 4;
    std::unique_ptr<CDropWnd> drop_;
    int dropWidth_ = 0;
    int maxDropHeight_ = DefaultMaxDropHeight;
    unsigned notificationId_ = 0;
    QRect buttonRect_;
    QRect dropRect_;
    int wheelSum_ = 0;
    int entryCount_ = 0;
    bool mouseMoveNotify_ = false;
    QPoint lastNotified_{-1, -1};
};
