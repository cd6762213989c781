#pragma once
// A tab control that paints itself in one of three modes, and its skinned variant. The main view
// uses it as the framed container of the output editor, the mixer and the locked-data overlay;
// it adds no tabs there, so what shows is the background and the frame of the display area.
#include <QCursor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class QPainter;

#include "platform/gui/gdi.h"

// Colour values are 0x00BBGGRR, red in the low byte.
using TabColor = std::uint32_t;
constexpr TabColor TabButtonFace = SysColor::ButtonFace;
constexpr TabColor TabWindowText = SysColor::WindowText;

// Each channel times the factor, truncated; the factor is clamped to 0..1.
TabColor ShadeColor(TabColor color, double factor);
// Each channel times the factor, truncated, 255 at most; a factor not above 1 is taken as 1.
TabColor TintColor(TabColor color, double factor);

// What the painting hands to DrawItem and DrawTabBorder for one tab or for the frame.
struct TabDrawRecord {
    int ctlType = 101;  // tab control
    int ctlId = 0;
    int itemId = -1;
    bool selected = false;
    QRect rect;  // exclusive right and bottom, like a GDI rectangle
    QPainter* painter = nullptr;
};

class CTabCtrlBase : public QWidget {
    Q_OBJECT
public:
    static constexpr unsigned OwnerDrawFixed = 0x2000;

    explicit CTabCtrlBase(int drawingMode, QWidget* parent = nullptr);
    ~CTabCtrlBase() override;

    // Gives the control its place and id, then runs the attach step.
    void Create(QWidget* parent, const QRect& rect, int id);
    virtual void PreSubclassWindow();

    bool EnableDraw(int mode);
    void SetBkColor(std::int64_t color);  // -1 for button-face
    std::int64_t GetBkColor() const { return bkColor_; }
    int DrawingMode() const { return drawMode_; }
    unsigned Style() const { return style_; }
    int GetDlgCtrlID() const { return id_; }

    // Tabs.
    int InsertItem(int index, const QString& text, int image = -1);
    bool DeleteItem(int index);
    void DeleteAllItems();
    int GetItemCount() const { return int(tabs_.size()); }
    QString GetItemText(int index) const;
    int GetCurSel() const { return curSel_; }
    int SetCurSel(int index);  // returns the previous selection; raises no signal
    void SetItemSize(QSize size);
    QRect GetItemRect(int index) const;
    void SetImageList(const std::vector<QPixmap>& images) { images_ = images; update(); }
    // The display area inside the client rectangle, below the tab row.
    QRect AdjustRect() const;
    // Index of the tab under a client point, -1 when none.
    int HitTest(QPoint p) const;

    bool HandWanted() const { return handWanted_; }

signals:
    // The user picked another tab with the mouse.
    void SelectionChanged(int index);

protected:
    virtual void DrawItem(const TabDrawRecord& record);
    virtual void DrawFrame(const TabDrawRecord& record);
    virtual void DrawTabBorder(const TabDrawRecord& record);
    virtual TabColor TabFillColor(bool selected);
    virtual TabColor TabTextColor(bool selected);

    TabColor BackgroundOrFace() const;
    QRect TabsUnion() const;
    void OnSetCursor();

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    struct Tab {
        QString text;
        int image = -1;
    };
    std::vector<Tab> tabs_;
    std::vector<QPixmap> images_;
    unsigned style_ = 0;

private:
    void EraseBackground(QPainter& painter);
    void PaintPlatform(QPainter& painter);
    void PaintCustom(QPainter& painter);

    std::int64_t bkColor_ = -1;
    int drawMode_ = 0;
    QCursor handCursor_;
    bool handWanted_ = false;
    int curSel_ = -1;
    QSize itemSize_;
    int id_ = 0;
};

class CSkinTabCtrl : public CTabCtrlBase {
    Q_OBJECT
public:
    explicit CSkinTabCtrl(QWidget* parent = nullptr);

    // Class-wide look flags: 1 flat, 2 colour, 4 selection, 8 gradient, 16 back tabs.
    static void EnableCustomLook(int enable, int flags);
    static int LookFlags();
    void PreSubclassWindow() override;
    int TabBeingDrawn() const { return tabBeingDrawn_; }

protected:
    void DrawItem(const TabDrawRecord& record) override;
    void DrawFrame(const TabDrawRecord& record) override;
    void DrawTabBorder(const TabDrawRecord& record) override;
    TabColor TabFillColor(bool selected) override;
    TabColor TabTextColor(bool selected) override;

private:
    int tabBeingDrawn_ = 3;
    QFont tabFont_;
};

// The look flags shared by every skinned tab control (tests reset them).
extern int TabLookFlags;
