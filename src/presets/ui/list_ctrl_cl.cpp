/*
 * Paints a table in its own colours with a gradient header. CListCtrlCl keeps the colour lists and
 * owns a CHeaderCtrlCl, which keeps one heading and alignment code per inserted column;
 * ColourDelegate asks the list for each cell's background and text colour and the header for the
 * column's alignment. Setters store a value and then request a repaint or a new geometry. Headings
 * are stored in insertion order, so columns must be added through InsertColumn in order for texts
 * and alignments to match their columns.
 */
#include "presets/ui/list_ctrl_cl.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "model/shared_state.h"
#include "platform/gui/gdi.h"
#include "platform/gui/ui_style.h"
#include "resources/gui_objects.h"

namespace {

// Chosen at each paint from the language flag, so a language change shows on the next repaint;
// cells and header use the same font.
const QFont& HeaderFont() { return UiFont(LanguageFlag.load() != 0 ? FontArial16Bold : FontArial16Alt); }

Qt::Alignment AlignmentOf(CellAlign a)
{
    switch (a) {
    case CellAlign::Left: return Qt::AlignLeft;
    case CellAlign::Right: return Qt::AlignRight;
    case CellAlign::Centre: return Qt::AlignHCenter;
    }
    // Fallback for any value outside the three enumerators.
    return Qt::AlignHCenter;
}

// Paints a row's cells: background from the list, the column and the cell (or the highlight when
// selected), text in the default, column or cell colour, aligned by the header's code and
// centred vertically.
class ColourDelegate : public QStyledItemDelegate {
public:
    explicit ColourDelegate(CListCtrlCl& list) : QStyledItemDelegate(&list), list_(list) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row(), column = index.column();
        QRect fill = option.rect;
        // The first column's fill starts two pixels further left than its cell rectangle.
        if (column == 0) fill.setLeft(fill.left() - 2);
        const bool selected = option.state & QStyle::State_Selected;
        // Selection replaces every list, column and cell background; the text colour still comes
        // from CellTextColour.
        p->fillRect(fill, selected ? ToQColor(SysColor::Highlight) : ToQColor(list_.CellBackground(row, column)));
        p->save();
        const QFont& font = HeaderFont();
        p->setFont(font);
        p->setPen(ToQColor(list_.CellTextColour(row, column)));
        QRect text = option.rect;
        const int charHeight = QFontMetrics(font).height();
        // Centres one line of text: a 30-pixel cell with an 18-pixel font moves the rectangle down
        // 6 pixels and trims it to 18 high, then the text is drawn top-aligned in it.
        text.translate(0, (text.height() - charHeight) / 2);
        text.setHeight(charHeight);
        p->drawText(text, AlignmentOf(list_.Header()->Texts().Alignment(column)) | Qt::AlignTop, index.data().toString());
        p->restore();
    }

private:
    CListCtrlCl& list_;
};

}  // namespace

// ---- header

CHeaderCtrlCl::CHeaderCtrlCl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // Column dividers cannot be dragged.
    setSectionResizeMode(QHeaderView::Fixed);
    // Clicking a header item does nothing.
    setSectionsClickable(false);
    setHighlightSections(false);
}

void CHeaderCtrlCl::SetGradient(int red, int green, int blue, int step)
{
    red_ = red, green_ = green, blue_ = blue, step_ = step;
    // Repaints so the new gradient shows at once.
    viewport()->update();
}

void CHeaderCtrlCl::SetHeightFactor(float factor)
{
    factor_ = factor;
    // updateGeometry makes the layout ask sizeHint again, which applies the new factor.
    updateGeometry();
}

QSize CHeaderCtrlCl::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // The default hint is scaled and truncated: 24 pixels with a factor of 1.5 gives 36.
    s.setHeight(static_cast<int>(s.height() * factor_));
    return s;
}

void CHeaderCtrlCl::PaintGradient(QPainter& p, const QRect& area) const
{
    // One-pixel lines, one per pixel row k from 0 to the height inclusive, each in GradientAt(k),
    // starting one pixel in from the left edge.
    for (int k = 0; k <= area.height(); ++k)
        p.fillRect(QRect(area.left() + 1, area.top() + k, area.width() - 1, 1), ToQColor(GradientAt(k)));
}

void CHeaderCtrlCl::paintSection(QPainter* p, const QRect& rect, int logicalIndex) const
{
    p->save();
    PaintGradient(*p, rect);
    const QFont& font = HeaderFont();
    p->setFont(font);
    p->setPen(ToQColor(textColour_));
    QRect text = rect;
    const CellAlign align = texts_.Alignment(logicalIndex);
    // Left or right aligned text keeps 3 pixels from its edge; centred text uses the whole item.
    if (align == CellAlign::Left) text.setLeft(text.left() + 3);
    if (align == CellAlign::Right) text.setRight(text.right() - 3);
    // Moved down by half the spare height and drawn top-aligned, the same centring as the cells.
    text.translate(0, (rect.height() - QFontMetrics(font).height()) / 2);
    p->drawText(text, AlignmentOf(align) | Qt::AlignTop, QString::fromStdString(texts_.Heading(logicalIndex)));
    p->restore();
}

void CHeaderCtrlCl::paintEvent(QPaintEvent* event)
{
    // The base class paints the items through paintSection first; the gradient then covers what
    // lies past them.
    QHeaderView::paintEvent(event);
    // The area right of the last item takes the same gradient (all of it without items).
    QPainter p(viewport());
    const int last = count() - 1;
    // With no items right is -1, so the fill below starts at -1 and covers the whole width.
    const int right = last >= 0 ? sectionViewportPosition(last) + sectionSize(last) : -1;
    // The height is one pixel short, so the bottom pixel row of the area is left as painted
    // before.
    if (right < viewport()->width()) PaintGradient(p, QRect(right, 0, viewport()->width() - right, viewport()->height() - 1));
}

// ---- list

CListCtrlCl::CListCtrlCl(QWidget* parent) : QTableWidget(parent), header_(new CHeaderCtrlCl(this))
{
    setHorizontalHeader(header_);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The delegate is parented to the list and holds a reference back to it.
    setItemDelegate(new ColourDelegate(*this));
}

int CListCtrlCl::InsertColumn(int column, const QString& heading, int format, int width, int)
{
    // A negative index is refused before the headings change; otherwise the heading is appended at
    // the end whatever the column, and an index past the end is clamped, so InsertColumn(5, …) on
    // a two-column list inserts column 2.
    if (column < 0) return -1;
    header_->Texts().Append(heading.toStdString(), format);
    const int at = std::min(column, columnCount());
    insertColumn(at);
    // A negative width leaves the column its default width.
    if (width >= 0) setColumnWidth(at, width);
    return at;
}

bool CListCtrlCl::ClearHeadings()
{
    // Only the stored headings and codes are emptied; the table's columns stay.
    header_->Texts().Clear();
    header_->viewport()->update();
    return true;
}

bool CListCtrlCl::SetDefaultTextColor(std::uint32_t colour)
{
    defaultText_ = colour;
    viewport()->update();
    return true;
}

void CListCtrlCl::SetRowHeight(int height)
{
    rowHeight_ = height;
    if (height > 0) {
        // Lowering the minimum lets heights smaller than the style's minimum section size take
        // effect.
        verticalHeader()->setMinimumSectionSize(1);
        verticalHeader()->setDefaultSectionSize(height);
        // Existing rows are resized here; rows inserted later get the height from InsertRow.
        for (int r = 0; r < rowCount(); ++r) setRowHeight(r, height);
    }
}

void CListCtrlCl::SetColumnBkColor(int column, std::uint32_t colour) { colours_.SetColumnBkColor(column, colour), viewport()->update(); }
void CListCtrlCl::SetSingleCellBkColor(int column, int row, std::uint32_t colour) { colours_.SetSingleCellBkColor(column, row, colour), viewport()->update(); }
// The row setters also pass the header's column count at the time of the call.
void CListCtrlCl::SetRowBkColor(int row, std::uint32_t colour) { colours_.SetRowBkColor(row, colour, header_->count()), viewport()->update(); }
void CListCtrlCl::SetColumnTextColor(int column, std::uint32_t colour) { colours_.SetColumnTextColor(column, colour), viewport()->update(); }
void CListCtrlCl::SetSingleCellTextColor(int column, int row, std::uint32_t colour) { colours_.SetSingleCellTextColor(column, row, colour), viewport()->update(); }
void CListCtrlCl::SetRowTextColor(int row, std::uint32_t colour) { colours_.SetRowTextColor(row, colour, header_->count()), viewport()->update(); }

std::uint32_t CListCtrlCl::CellBackground(int row, int column) const
{
    // Starts from the palette's Base colour and passes it to the column lookup and then the cell
    // lookup, each receiving the colour as the one before left it.
    std::uint32_t colour = ToColorValue(palette().color(QPalette::Base));
    colours_.FindColumnBkColor(column, colour);
    colours_.FindCellBkColor(column, row, colour);
    return colour;
}

std::uint32_t CListCtrlCl::CellTextColour(int row, int column) const
{
    std::uint32_t colour = defaultText_;
    colours_.FindColumnTextColor(column, colour);
    colours_.FindCellTextColor(column, row, colour);
    return colour;
}

int CListCtrlCl::InsertRow(const QStringList& texts)
{
    const int row = rowCount();
    insertRow(row);
    // Texts beyond the column count are dropped; with fewer texts the remaining cells have no
    // item.
    for (int c = 0; c < columnCount() && c < texts.size(); ++c) setItem(row, c, new QTableWidgetItem(texts[c]));
    // 0 means no chosen height, so the new row keeps the default.
    if (rowHeight_ > 0) setRowHeight(row, rowHeight_);
    return row;
}

// Tab, Page Down, End, Home, the arrows and Delete are swallowed; every other key, Page Up
// among them, works as in any list.
void CListCtrlCl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Delete:
        // Accepted and returned before the base class sees them, so these keys neither move the
        // current cell nor reach the parent.
        event->accept();
        return;
    default:
        QTableWidget::keyPressEvent(event);
    }
}
