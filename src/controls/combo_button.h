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
    void EnableMouseMoveNotify(bool on) { m_mouseMoveNotify = on; }

    void SetHighlight(bool on);
    void SetDisabledBitmap(int id) { m_disabledBitmap = id; }
    void SetTextColors(std::uint32_t normal, std::uint32_t hover) {
        m_normalText = normal;
        m_hoverText = hover;
    }
    void SetHighlightBitmap(int id, std::uint32_t highlightColour) {
        m_highlightBitmap = id;
        m_highlightText = highlightColour;
    }
    void SetFonts(const QFont& normal, const QFont& hover);

    // The pick from the drop list (WM_DROPLIST_PICKED from the drop window); returns 1.
    std::intptr_t OnDropListPicked(int index);
    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

    // State, for the owner and for tests.
    CDropWnd* DropWindow() const { return m_drop.get(); }
    CDropListBox* DropList() const;
    int EntryCount() const { return m_entryCount; }
    bool HoverFlag() const { return m_hover; }
    bool HighlightFlag() const { return m_highlight; }
    int DrawMode() const { return m_drawMode; }
    int TextAlignment() const { return m_alignment; }
    int WheelSum() const { return m_wheelSum; }
    unsigned NotificationId() const { return m_notificationId; }
    QRect DropRect() const { return m_dropRect; }
    int MaxDropHeight() const { return m_maxDropHeight; }
    void SetCaptionOffsetMode(bool on, int offset = 4) {
        m_captionOffsetMode = on;
        m_captionTopOffset = offset;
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

    int m_drawMode = 0;
    int m_normalBitmap = 0;
    int m_hoverBitmap = 0;
    int m_disabledBitmap = 0;
    int m_highlightBitmap = 0;
    std::uint32_t m_normalText;
    std::uint32_t m_hoverText;
    std::uint32_t m_highlightText;
    std::uint32_t m_disabledText;
    QFont m_normalFont;
    QFont m_hoverFont;
    bool m_highlight = false;
    bool m_hover = false;
    int m_alignment = 1;
    bool m_captionOffsetMode = false;
    int m_captionTopOffset = 4;
    std::unique_ptr<CDropWnd> m_drop;
    int m_dropWidth = 0;
    int m_maxDropHeight = DefaultMaxDropHeight;
    unsigned m_notificationId = 0;
    QRect m_buttonRect;
    QRect m_dropRect;
    int m_wheelSum = 0;
    int m_entryCount = 0;
    bool m_mouseMoveNotify = false;
    QPoint m_lastNotified{-1, -1};
};
