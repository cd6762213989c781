/*
 * Prints the rows of a QTableWidget as a paged report, in three calls that must come in order.
 * OnPreparePrinting copies the table's column widths, heading alignments and headings into
 * widths_, formats_ and headings_. OnBeginPrinting builds fonts for the printer, measures the page
 * header and footer bands by running their painters with measureOnly set, and passes all of it to
 * ComputeListPrintLayout. OnPrint then draws each page from the stored layout_: page header,
 * column headings, that page's rows in a ruled grid, then the footer.
 */
#include "presets/ui/list_ctrl_print.h"

#include <QHeaderView>
#include <QPainter>
#include <QPrinter>
#include <QTableWidget>

namespace {

constexpr int HeadingLimit = 128;  // characters of a heading
constexpr int CellLimit = 255;     // characters of a cell

// Builds a font of the face at the point size; OnBeginPrinting then binds it to the printer device
// so the point size is measured in that device's resolution.
QFont PointFont(const QString& face, int points)
{
    QFont font(face);
    font.setPointSize(points);
    return font;
}

}  // namespace

CListCtrlPrint::CListCtrlPrint() = default;

// Returns false, so that no print starts, when there is no list, no rows or no columns; minPage is
// set to 1 before any of these checks.
bool CListCtrlPrint::OnPreparePrinting(PrintInfo& info, bool skipDialog)
{
    info.minPage = 1;
    if (list == nullptr || list->rowCount() == 0) return false;
    rowCount_ = list->rowCount();
    const int columns = list->columnCount();
    if (columns == 0) return false;
    // The three vectors are indexed by column and always have the same length; a column without a
    // header item keeps format 0, which Alignment reads as left, and an empty heading.
    widths_.assign(static_cast<std::size_t>(columns), 0);
    formats_.assign(static_cast<std::size_t>(columns), 0);
    headings_.assign(static_cast<std::size_t>(columns), QString());
    for (int i = 0; i < columns; ++i) {
        widths_[static_cast<std::size_t>(i)] = list->horizontalHeader()->sectionSize(i);
        if (const QTableWidgetItem* h = list->horizontalHeaderItem(i)) {
            formats_[static_cast<std::size_t>(i)] = h->textAlignment();
            headings_[static_cast<std::size_t>(i)] = h->text().left(HeadingLimit);
        }
    }
    // The base class's answer becomes the result only after the snapshot has been taken.
    return CPrinterJob::OnPreparePrinting(info, skipDialog);
}

// Turns the millimetre margins into device units and shrinks the rectangle by them. For example,
// at 600 dpi perMm_ is about 23.62, so 10 mm becomes 236 units on each side (truncated). Before
// OnBeginPrinting runs, perMm_ keeps its 96 dpi default.
QRect CListCtrlPrint::WithMargins(const QRect& drawRect) const
{
    const double perMm = perMm_;
    return drawRect.adjusted(static_cast<int>(marginLeft * perMm), static_cast<int>(marginTop * perMm),
                             -static_cast<int>(marginRight * perMm), -static_cast<int>(marginBottom * perMm));
}

void CListCtrlPrint::OnBeginPrinting(QPainter& painter, PrintInfo& info)
{
    QPaintDevice* device = painter.device();
    // Logical dots per inch divided by 25.4 millimetres per inch.
    perMm_ = device->logicalDpiX() / 25.4;
    bodyFont_ = QFont(PointFont(bodyFontName, bodyPoints), device);
    pageHeaderFont_ = QFont(PointFont(pageHeaderFontName, pageHeaderPoints), device);
    footerFont_ = QFont(PointFont(footerFontName, footerPoints), device);
    auto measure = [](const QFont& f) {
        const QFontMetrics m(f);
        return QSize(m.horizontalAdvance(QLatin1Char('X')), m.height());
    };
    // Four extra units of height pad the body and page header lines; the padded body height is
    // also the row height that the layout and OnPrint use.
    bodyChar_ = measure(bodyFont_) + QSize(0, 4);
    pageHeaderChar_ = measure(pageHeaderFont_) + QSize(0, 4);
    footerChar_ = measure(footerFont_);

    QRect rect = WithMargins(info.drawRect);
    ListPrintInput in;
    in.rowCount = rowCount_;
    in.columnWidths = widths_;
    in.left = rect.left();
    // QRect's right() and bottom() are inclusive, so +1 gives the exclusive edge the layout
    // expects: left 236 and width 4488 give right() 4723 and pass 4724.
    in.right = rect.right() + 1;
    in.top = rect.top();
    in.bottom = rect.bottom() + 1;
    in.rowHeight = bodyChar_.height();
    QRect measured = rect;
    // Both bands are measured on copies, because the band painters move the rectangle's edge; the
    // page number is measured as page 0 of 0.
    in.pageHeaderHeight = PrintPageHeader(painter, measured, 0, 0, true).height();
    QRect footer = rect;
    in.footerHeight = PrintFooter(painter, footer, true).height();
    layout_ = ComputeListPrintLayout(in);
    // No layout (no width to scale the columns by): nothing prints.
    info.maxPage = layout_.valid ? layout_.pageCount : info.minPage;
    // With an invalid layout the job reports a single page and stops printing; OnPrint also
    // returns at once.
    if (!layout_.valid) info.continuePrinting = false;
}

// Replaces the first remaining "%d" once for each value. For example, "Page %d of %d" with 3 and 7
// becomes "Page 3 of 7"; with a single "%d" only the page number goes in; with none the format is
// returned unchanged.
QString CListCtrlPrint::PageNumberText(int page, int pageCount) const
{
    // The first two "%d" of the format take the page and the count.
    QString text = pageFormat;
    for (int value : {page, pageCount}) {
        const int at = text.indexOf(QStringLiteral("%d"));
        if (at < 0) break;
        text.replace(at, 2, QString::number(value));
    }
    return text;
}

// Draws the page number right-aligned at the top, then the header text word-wrapped in the space
// left of the number. The band's height is the taller of the two and its width is the number's
// width. save/restore keeps the font change from reaching the caller's painter.
QSize CListCtrlPrint::PrintPageHeader(QPainter& painter, QRect& rect, int page, int pageCount, bool measureOnly)
{
    painter.save();
    painter.setFont(pageHeaderFont_);
    QSize band(0, 0);
    // Without a page number the header text may use the full width.
    int numberLeft = rect.right() + 1;
    if (!pageFormat.isEmpty()) {
        const QString number = PageNumberText(page, pageCount);
        const QRect extent = painter.boundingRect(rect, Qt::TextWordWrap | Qt::AlignRight | Qt::AlignTop, number);
        const QRect box(rect.right() + 1 - extent.width(), rect.top(), extent.width(), extent.height());
        if (!measureOnly) painter.drawText(box, Qt::TextWordWrap | Qt::AlignRight | Qt::AlignTop, number);
        band = extent.size();
        numberLeft = box.left();
    }
    if (!headerText.isEmpty()) {
        // max(1, ...) keeps the area's width positive even when the number takes the whole width.
        const QRect area(rect.left(), rect.top(), std::max(1, numberLeft - rect.left()), rect.height());
        const QRect extent = painter.boundingRect(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, headerText);
        if (!measureOnly) painter.drawText(QRect(area.topLeft(), QSize(area.width(), extent.height())),
                                           Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, headerText);
        band.setHeight(std::max(band.height(), extent.height()));
    }
    // The top moves down even when only measuring, so a measuring caller must pass a copy.
    rect.setTop(rect.top() + band.height());
    painter.restore();
    return band;
}

// An empty footer text returns 0x0 and leaves the rectangle alone. Otherwise the text is drawn
// from the rectangle's top, which OnPrint places one footer band above the bottom margin, and the
// rectangle's bottom moves up by the text's height.
QSize CListCtrlPrint::PrintFooter(QPainter& painter, QRect& rect, bool measureOnly)
{
    QSize size(0, 0);
    if (footerText.isEmpty()) return size;
    painter.save();
    painter.setFont(footerFont_);
    const QRect extent = painter.boundingRect(rect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, footerText);
    if (!measureOnly) painter.drawText(QRect(rect.left(), rect.top(), rect.width(), extent.height()),
                                       Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, footerText);
    size = extent.size();
    rect.setBottom(rect.bottom() - size.height());
    painter.restore();
    return size;
}

// Center wins over right, and anything else is left; the text is always centred vertically. For
// example, AlignRight|AlignVCenter stays right, and 0 becomes AlignLeft|AlignVCenter. The column
// must be below the snapshot's column count.
int CListCtrlPrint::Alignment(int column) const
{
    const int format = formats_[static_cast<std::size_t>(column)];
    const int horizontal = (format & Qt::AlignHCenter) ? Qt::AlignHCenter : (format & Qt::AlignRight) ? Qt::AlignRight : Qt::AlignLeft;
    return horizontal | Qt::AlignVCenter;
}

// The headings take one body row. When measuring, or when there is no valid layout, nothing is
// drawn, but the top still advances by that height.
QSize CListCtrlPrint::PrintColumnHeadings(QPainter& painter, QRect& rect, bool measureOnly)
{
    const int rowHeight = bodyChar_.height();
    if (!measureOnly && layout_.valid) {
        painter.save();
        painter.setFont(bodyFont_);
        painter.setBrush(QColor(230, 230, 230));
        // layout_.positions holds the column edges relative to rect.left(), one more than the
        // number of columns; the last entry is the total table width, so this grey band spans
        // every column.
        painter.drawRect(QRect(rect.left(), rect.top(), layout_.positions.back(), rowHeight));
        for (std::size_t i = 0; i + 1 < layout_.positions.size(); ++i) {
            const QRect cell(rect.left() + layout_.positions[i], rect.top(), layout_.positions[i + 1] - layout_.positions[i], rowHeight);
            painter.drawRect(cell);
            painter.drawText(cell, Alignment(static_cast<int>(i)), headings_[i]);
        }
        painter.restore();
    }
    rect.setTop(rect.top() + rowHeight);
    return QSize(0, rowHeight);
}

void CListCtrlPrint::OnPrint(QPainter& painter, PrintInfo& info)
{
    if (!layout_.valid) return;
    QRect rect = WithMargins(info.drawRect);
    painter.setBackgroundMode(Qt::TransparentMode);
    PrintPageHeader(painter, rect, info.currentPage, layout_.pageCount, false);
    PrintColumnHeadings(painter, rect, false);

    painter.setFont(bodyFont_);
    const int rowHeight = bodyChar_.height();
    const auto& pos = layout_.positions;
    int y = rect.top();
    // FirstRow and EndRow bound the page's rows; a row at or past rowCount_ gets only its grid
    // lines, with no text.
    for (int row = layout_.FirstRow(info.currentPage); row < layout_.EndRow(info.currentPage); ++row) {
        for (std::size_t i = 0; i + 1 < pos.size(); ++i) {
            const QRect cell(rect.left() + pos[i], y, pos[i + 1] - pos[i], rowHeight);
            if (row < rowCount_) {
                const QTableWidgetItem* item = list->item(row, static_cast<int>(i));
                if (item != nullptr) painter.drawText(cell, Alignment(static_cast<int>(i)), item->text().left(CellLimit));
            }
            // Each cell draws only its left and top edges; the row's right edge is drawn after the
            // loop, and the bottom of the last row after all rows.
            painter.drawLine(cell.bottomLeft(), cell.topLeft());
            painter.drawLine(cell.topLeft(), QPoint(cell.right(), cell.top()));
        }
        painter.drawLine(rect.left() + pos.back(), y, rect.left() + pos.back(), y + rowHeight);
        // Each row starts one unit below the previous row's height: with a row height of 60, rows
        // start at top, top+61, top+122.
        y += rowHeight + 1;
    }
    painter.drawLine(rect.left(), y, rect.left() + pos.back(), y);

    // The footer rectangle is rebuilt from the margins and its top set layout_.footerBand above
    // the bottom, so the footer sits at the page bottom however many rows were printed.
    QRect footer = WithMargins(info.drawRect);
    footer.setTop(footer.bottom() - layout_.footerBand);
    PrintFooter(painter, footer, false);
}
