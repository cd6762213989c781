/*
 * Draws and manages a row of tabs laid out left to right above a framed display area. CTabCtrlBase
 * keeps the tab list and selection, computes each tab rectangle from the font or a fixed item
 * size, and paints in mode 0 (stock look), 1 (DrawItem fills each tab) or 2 (DrawFrame, DrawItem
 * and DrawTabBorder). CSkinTabCtrl supplies those hooks with colours chosen by the global
 * TabLookFlags bits, shared by every instance.
 */
#include "controls/tab_ctrl.h"

#include "controls/hand_cursor.h"
#include "core/reset_all.h"

#include <QDebug>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

int TabLookFlags = 0;

namespace {
const ResetAllStep resetTabLook{[] { TabLookFlags = 0; }};
}  // namespace

namespace {

// Reads one 8-bit channel; shifts 0, 8 and 16 give the three components in the order ColorValue
// takes them.
int Channel(TabColor c, int shift) { return int((c >> shift) & 0xFF); }

// A GDI rectangle (exclusive right and bottom) filled with one colour.
void FillSolid(QPainter& p, int l, int t, int r, int b, TabColor c) {
    if (r <= l || b <= t) return;
    p.fillRect(QRect(l, t, r - l, b - t), ToQColor(c));
}

// Top and left edges in one colour, right and bottom edges in the other, one pixel each.
void Draw3dRect(QPainter& p, const QRect& r, TabColor topLeft, TabColor bottomRight) {
    const int l = r.left(), t = r.top(), w = r.width(), h = r.height();
    // For a 10x10 rect at the origin, the top row covers x 0..8 and the left column y 0..8, so the
    // second colour owns the top-right, bottom-left and bottom-right corners.
    FillSolid(p, l, t, l + w - 1, t + 1, topLeft);
    FillSolid(p, l, t, l + 1, t + h - 1, topLeft);
    FillSolid(p, l + w - 1, t, l + w, t + h, bottomRight);
    FillSolid(p, l, t + h - 1, l + w, t + h, bottomRight);
}

constexpr int TabRowLeft = 2;
constexpr int TabRowTop = 2;
constexpr int DisplayInset = 4;

}  // namespace

TabColor ShadeColor(TabColor color, double factor) {
    if (!(factor > 0.0 && factor < 1.0)) qDebug("ShadeColor: factor outside (0, 1)");
    // Out-of-range factors are logged and clamped, so 0 gives black and 1 the colour unchanged;
    // e.g. (200,100,50) at 0.9 becomes (180,90,45).
    factor = std::clamp(factor, 0.0, 1.0);
    auto ch = [&](int shift) { return int(Channel(color, shift) * factor); };
    return ColorValue(ch(0), ch(8), ch(16));
}

TabColor TintColor(TabColor color, double factor) {
    if (!(factor > 1.0)) {
        qDebug("TintColor: factor not above 1");
        factor = 1.0;
    }
    auto ch = [&](int shift) {
        const double v = Channel(color, shift) * factor;
        // Each channel saturates at 255: (200,100,50) at 1.5 becomes (255,150,75); a factor of 1
        // or below is logged and returns the colour unchanged.
        return v >= 255.0 ? 255 : int(v);
    };
    return ColorValue(ch(0), ch(8), ch(16));
}

// ---------------------------------------------------------------------------------------------

CTabCtrlBase::CTabCtrlBase(int drawingMode, QWidget* parent) : QWidget(parent) {
    handCursor_ = LoadHandCursor();
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Set before EnableDraw so that a mode outside 0..2, which EnableDraw rejects without change,
    // leaves mode 0.
    drawMode_ = 0;
    EnableDraw(drawingMode);
}

CTabCtrlBase::~CTabCtrlBase() = default;

void CTabCtrlBase::Create(QWidget* parent, const QRect& rect, int id) {
    setParent(parent);
    setGeometry(rect);
    id_ = id;
    // Called here rather than in the constructor so that a derived PreSubclassWindow, such as the
    // skin control's, is the one that runs.
    PreSubclassWindow();
}

void CTabCtrlBase::PreSubclassWindow() {
    if (drawMode_ == 1 || drawMode_ == 2) style_ |= OwnerDrawFixed;
}

bool CTabCtrlBase::EnableDraw(int mode) {
    if (mode < 0 || mode > 2) {
        qDebug("CTabCtrlBase::EnableDraw: mode %d outside 0..2", mode);
        return false;
    }
    drawMode_ = mode;
    if (mode == 0)
        style_ &= ~OwnerDrawFixed;
    else
        style_ |= OwnerDrawFixed;
    update();
    return true;
}

void CTabCtrlBase::SetBkColor(std::int64_t color) {
    bkColor_ = color;
    update();
}

int CTabCtrlBase::InsertItem(int index, const QString& text, int image) {
    // Text is cut to 99 characters. The first tab inserted becomes selected, and an insertion at
    // or before the selection shifts it: with A,B,C and B selected at 1, an insert at 1 moves the
    // selection to 2.
    index = std::clamp(index, 0, int(tabs_.size()));
    tabs_.insert(tabs_.begin() + index, Tab{text.left(99), image});
    if (curSel_ < 0)
        curSel_ = 0;
    else if (index <= curSel_ && tabs_.size() > 1)
        ++curSel_;
    update();
    return index;
}

bool CTabCtrlBase::DeleteItem(int index) {
    if (index < 0 || index >= int(tabs_.size())) return false;
    tabs_.erase(tabs_.begin() + index);
    // With three tabs and selection 2, deleting 0 or 2 gives 1; deleting the selected middle tab
    // leaves index 1 on the tab that followed it.
    if (tabs_.empty())
        curSel_ = -1;
    else if (curSel_ > index || curSel_ >= int(tabs_.size()))
        --curSel_;
    update();
    return true;
}

void CTabCtrlBase::DeleteAllItems() {
    tabs_.clear();
    curSel_ = -1;
    update();
}

QString CTabCtrlBase::GetItemText(int index) const {
    if (index < 0 || index >= int(tabs_.size())) return {};
    return tabs_[std::size_t(index)].text;
}

int CTabCtrlBase::SetCurSel(int index) {
    const int old = curSel_;
    // Returns the previous selection, or -1 with nothing changed for an index out of range; only a
    // click emits SelectionChanged.
    if (index < 0 || index >= int(tabs_.size())) return -1;
    curSel_ = index;
    update();
    return old;
}

void CTabCtrlBase::SetItemSize(QSize size) {
    itemSize_ = size;
    update();
}

QRect CTabCtrlBase::GetItemRect(int index) const {
    if (index < 0 || index >= int(tabs_.size())) return {};
    // Tabs start at (2,2), each as wide as the fixed item width or its text advance plus 12, and
    // 20 high by default; e.g. advances 40 and 60 give widths 52 at x 2 and 72 at x 54.
    int x = TabRowLeft;
    const QFontMetrics fm(font());
    const int h = itemSize_.height() > 0 ? itemSize_.height() : 20;
    for (int i = 0; i <= index; ++i) {
        const int w = itemSize_.width() > 0 ? itemSize_.width()
                                             : fm.horizontalAdvance(tabs_[std::size_t(i)].text) + 12;
        if (i == index) return QRect(x, TabRowTop, w, h);
        x += w;
    }
    return {};
}

QRect CTabCtrlBase::TabsUnion() const {
    QRect u;
    for (int i = 0; i < GetItemCount(); ++i) u = u.united(GetItemRect(i));
    return u;
}

QRect CTabCtrlBase::AdjustRect() const {
    QRect r = rect().adjusted(DisplayInset, DisplayInset, -DisplayInset, -DisplayInset);
    // The display area lies 4 pixels inside the client and 4 below the tab row; e.g. a row at top
    // 2 and 20 high ends at 21, so the area starts at 26.
    if (!tabs_.empty()) r.setTop(TabsUnion().bottom() + 1 + DisplayInset);
    return r;
}

int CTabCtrlBase::HitTest(QPoint p) const {
    for (int i = GetItemCount() - 1; i >= 0; --i)
        if (GetItemRect(i).contains(p)) return i;
    return -1;
}

TabColor CTabCtrlBase::BackgroundOrFace() const {
    return bkColor_ == -1 ? TabButtonFace : TabColor(bkColor_);
}

void CTabCtrlBase::DrawItem(const TabDrawRecord&) { qDebug("CTabCtrlBase::DrawItem must be overridden"); }
void CTabCtrlBase::DrawFrame(const TabDrawRecord&) { qDebug("CTabCtrlBase::DrawFrame must be overridden"); }
void CTabCtrlBase::DrawTabBorder(const TabDrawRecord&) {
    qDebug("CTabCtrlBase::DrawTabBorder must be overridden");
}
TabColor CTabCtrlBase::TabFillColor(bool) { return ColorValue(255, 0, 0); }
TabColor CTabCtrlBase::TabTextColor(bool) { return TabWindowText; }

void CTabCtrlBase::EraseBackground(QPainter& p) {
    // The platform's own erase first, then the background colour around the tab row.
    p.fillRect(rect(), ToQColor(TabButtonFace));
    QRect t = TabsUnion();
    if (t.isNull()) t = QRect(0, 0, 0, 0);
    const int h = t.height();
    // With tabs, left is 0 and widened is the row's right edge plus 2. E.g. a row 124 wide from x
    // 2 gives 128, so the background covers rows 0..1, columns 0..1 and x 126 onward, down to the
    // row's height plus 2.
    const int left = t.left() - 2, top = t.top() - 3, right = t.left() + t.width() + 2;
    const int widened = right - left;
    const TabColor bk = BackgroundOrFace();
    FillSolid(p, 0, 0, width(), top + 3, bk);
    FillSolid(p, 0, 0, 2, h + 2, bk);
    FillSolid(p, widened - 2, 0, width(), h + 2, bk);
}

void CTabCtrlBase::paintEvent(QPaintEvent*) {
    QPainter p(this);
    EraseBackground(p);
    if (drawMode_ == 2)
        PaintCustom(p);
    else
        PaintPlatform(p);
}

void CTabCtrlBase::PaintPlatform(QPainter& p) {
    // The stock look: a sunken frame and raised tabs; mode 1 lets DrawItem fill the tabs.
    if (drawMode_ == 1 && !(style_ & OwnerDrawFixed))
        qDebug("CTabCtrlBase: owner-drawn mode without the owner-draw style");
    QRect frame = rect();
    frame.setTop(AdjustRect().top() - 2);
    Draw3dRect(p, frame, ColorValue(255, 255, 255), ColorValue(160, 160, 160));
    // Each tab gets a raised edge; mode 1 passes DrawItem the rectangle 1 pixel inside it, and
    // mode 0 draws the text centred in the stock colour.
    for (int i = 0; i < GetItemCount(); ++i) {
        const QRect r = GetItemRect(i);
        Draw3dRect(p, r, ColorValue(255, 255, 255), ColorValue(160, 160, 160));
        if (drawMode_ == 1) {
            TabDrawRecord rec;
            rec.ctlId = id_;
            rec.itemId = i;
            rec.selected = i == curSel_;
            rec.rect = r.adjusted(1, 1, -1, -1);
            rec.painter = &p;
            DrawItem(rec);
        } else {
            p.setPen(ToQColor(TabWindowText));
            p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, tabs_[std::size_t(i)].text);
        }
    }
}

void CTabCtrlBase::PaintCustom(QPainter& p) {
    p.setFont(font());
    TabDrawRecord rec;
    rec.ctlId = id_;
    rec.painter = &p;
    rec.rect = rect();
    rec.rect.setTop(AdjustRect().top() - 2);
    DrawFrame(rec);
    if (tabs_.empty()) return;
    // Unselected tabs go from last to first. The selected tab comes after them all, 2 pixels
    // taller at top and bottom, so it lies over its neighbours' edges.
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        if (i == curSel_) continue;
        rec.itemId = i;
        rec.selected = false;
        rec.rect = GetItemRect(i).adjusted(0, 0, 0, -2);
        DrawItem(rec);
        DrawTabBorder(rec);
    }
    if (curSel_ >= 0) {  // with no selection the selected-tab step has nothing to draw
        rec.itemId = curSel_;
        rec.selected = true;
        rec.rect = GetItemRect(curSel_).adjusted(0, -2, 0, 2);
        DrawItem(rec);
        DrawTabBorder(rec);
    }
}

void CTabCtrlBase::OnSetCursor() {
    // handWanted_ is consumed by each call, so a call without a fresh hit test shows the arrow.
    setCursor(handWanted_ ? handCursor_ : QCursor(Qt::ArrowCursor));
    handWanted_ = false;
}

void CTabCtrlBase::mouseMoveEvent(QMouseEvent* event) {
    const int hit = HitTest(event->position().toPoint());
    // The hand shows over any tab except the selected one and the tab at index 3; moves off every
    // tab are also passed to QWidget.
    handWanted_ = hit >= 0 && hit != 3 && hit != curSel_;
    OnSetCursor();
    if (hit < 0) QWidget::mouseMoveEvent(event);
}

void CTabCtrlBase::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int hit = HitTest(event->position().toPoint());
        // Clicking the selected tab or empty space changes nothing; every press is then passed on
        // to QWidget.
        if (hit >= 0 && hit != curSel_) {
            curSel_ = hit;
            update();
            emit SelectionChanged(hit);
        }
    }
    QWidget::mousePressEvent(event);
}

// ---------------------------------------------------------------------------------------------

CSkinTabCtrl::CSkinTabCtrl(QWidget* parent) : CTabCtrlBase(0, parent) {
    // Face "Verdana", 20 pixels of cell height (about 16 of em size), regular weight.
    tabFont_ = QFont(QStringLiteral("Verdana"));
    tabFont_.setPixelSize(16);
    tabFont_.setWeight(QFont::Normal);
    tabFont_.setStyleHint(QFont::SansSerif);
}

// A zero enable clears all flags; the flags are global, so every skin tab control takes them.
void CSkinTabCtrl::EnableCustomLook(int enable, int flags) { TabLookFlags = enable ? flags : 0; }
int CSkinTabCtrl::LookFlags() { return TabLookFlags; }

void CSkinTabCtrl::PreSubclassWindow() {
    CTabCtrlBase::PreSubclassWindow();
    // The owner-draw style follows the global flags, but paintEvent picks its path by drawMode_,
    // which this control's constructor sets to 0.
    if (TabLookFlags != 0) style_ |= OwnerDrawFixed;
}

TabColor CSkinTabCtrl::TabFillColor(bool selected) {
    const int f = TabLookFlags;
    if (selected) {
        // Selected with bit 4 and without bit 2, the fill is the button face tinted by 1.4;
        // without bit 4 it is the plain face.
        if (f & 4) return (f & 2) ? TintColor(ColorValue(0, 0, 0), 1.9) : TintColor(TabButtonFace, 1.4);
        return TabButtonFace;
    }
    if ((f & 16) || !(f & 1)) {
        // Unselected with bit 16 or without bit 1, and with bit 2: tab 3 gets a fixed light colour
        // and the others (127,168,222) at 0.9, i.e. (114,151,199). tabBeingDrawn_ is the index
        // DrawItem stored last.
        if (f & 2) return tabBeingDrawn_ == 3 ? ColorValue(227, 228, 238) : ShadeColor(ColorValue(127, 168, 222), 0.9);
        return ShadeColor(TabButtonFace, 0.9);
    }
    // Bit 1 without bit 16 gives the background colour, or the face when none is set.
    return BackgroundOrFace();
}

TabColor CSkinTabCtrl::TabTextColor(bool selected) {
    // Red at 0.9 gives (229,0,0) for the selected text; white at 0.9 gives (229,229,229) for the
    // rest.
    return selected ? ShadeColor(ColorValue(255, 0, 0), 0.9) : ShadeColor(ColorValue(255, 255, 255), 0.9);
}

void CSkinTabCtrl::DrawFrame(const TabDrawRecord& record) {
    const TabColor c = TabFillColor(false);
    Draw3dRect(*record.painter, record.rect, TintColor(c, 1.5), ShadeColor(c, 0.75));
}

void CSkinTabCtrl::DrawItem(const TabDrawRecord& record) {
    QPainter& p = *record.painter;
    const bool selected = record.itemId == GetCurSel();
    tabBeingDrawn_ = record.itemId;
    QRect r = record.rect;
    // Against PaintCustom's record, the unselected fill ends back on the tab's own bottom (-2 then
    // +2) and the selected one 1 pixel below it (+2 then -1).
    r.setBottom(r.bottom() + (selected ? -1 : 2));

    const TabColor start = TabFillColor(selected);
    if (TabLookFlags & 8) {
        TabColor end;
        if (selected) {
            end = TabButtonFace;
        } else {
            const TabColor base = ((TabLookFlags & 2) && GetBkColor() != -1) ? TabColor(GetBkColor()) : TabButtonFace;
            end = ShadeColor(base, 0.7);
        }
        const int height = r.height();
        for (int y = 0; y < height; y += 2) {
            auto ch = [&](int shift) {
                const int s = Channel(start, shift), e = Channel(end, shift);
                // The fill uses bands 2 pixels high, each coloured by its top row with truncating
                // division; e.g. with height 20, start 200 and end 100, the band at y 10 gets 150.
                return s + (e - s) * y / height;
            };
            const int bandBottom = std::min(r.top() + y + 2, r.top() + height);
            FillSolid(p, r.left(), r.top() + y, r.left() + r.width(), bandBottom, ColorValue(ch(0), ch(8), ch(16)));
        }
    } else {
        p.fillRect(r, ToQColor(start));
    }

    r.setLeft(r.left() + 3);
    r.setTop(r.top() + (selected ? 4 : 3));
    const std::size_t i = std::size_t(record.itemId);
    if (!images_.empty() && i < tabs_.size()) {
        const int image = tabs_[i].image;
        if (image >= 0 && image < int(images_.size())) p.drawPixmap(r.topLeft(), images_[std::size_t(image)]);
        // The 19-pixel shift applies to every tab once an image list exists, even when this tab's
        // image index is out of range.
        r.setLeft(r.left() + 19);
    }
    r.setRight(r.right() - 3);
    if (i >= tabs_.size()) return;
    p.save();
    p.setFont(tabFont_);
    p.setPen(ToQColor(TabTextColor(selected)));
    const QFontMetrics fm(tabFont_);
    const QString text = fm.elidedText(tabs_[i].text, Qt::ElideRight, std::max(0, r.width()));
    p.drawText(r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
    p.restore();
}

void CSkinTabCtrl::DrawTabBorder(const TabDrawRecord& record) {
    QPainter& p = *record.painter;
    const bool selected = record.itemId == GetCurSel();
    const QRect& rc = record.rect;
    int l = rc.left(), t = rc.top(), r = rc.left() + rc.width(), b = rc.top() + rc.height();
    const TabColor f = TabFillColor(selected);
    const TabColor light = TintColor(f, 1.5), dark = ShadeColor(f, 0.75);
    if (selected || (TabLookFlags & 16)) {
        b += selected ? -1 : 1;
        // The border depends on the tab index: tab 3 gets none, 0 and 4 dark left, top and right
        // edges, 9 light left and top only, and any other a light left and top with a dark right.
        switch (record.itemId) {
        case 3:
            break;
        case 0:
        case 4:
            FillSolid(p, l, t, l + 4, b, dark);
            FillSolid(p, l, t, r, t + 1, dark);
            FillSolid(p, r - 3, t, r, b, dark);
            break;
        case 9:
            FillSolid(p, l, t, l + 3, b, light);
            FillSolid(p, l, t, r, t + 1, light);
            break;
        default:
            FillSolid(p, l, t, l + 4, b, light);
            FillSolid(p, l, t, r, t + 1, light);
            FillSolid(p, r - 4, t, r, b, dark);
            break;
        }
    } else {
        // An unselected tab without bit 16 gets a dark strip 6 pixels wide to its left and a dark
        // right edge 1 pixel wide.
        FillSolid(p, l - 6, t, l, b, dark);
        FillSolid(p, r - 1, t, r, b, dark);
    }
}
