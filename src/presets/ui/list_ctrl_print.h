#pragma once
// Prints a report list page by page: a page header with its text (left, word-wrapped) and the page
// number (right), the column headings in outlined cells, the rows in a ruled grid, and a footer at
// the bottom of each page. 10 mm margins; columns scaled to the printable width.
#include <QFont>
#include <QSize>
#include <QString>

#include <vector>

#include "presets/list_print_layout.h"
#include "presets/ui/printer_job.h"

class QTableWidget;

class CListCtrlPrint : public CPrinterJob {
public:
    CListCtrlPrint();

    bool OnPreparePrinting(PrintInfo& info, bool skipDialog) override;
    void OnBeginPrinting(QPainter& painter, PrintInfo& info) override;
    void OnPrint(QPainter& painter, PrintInfo& info) override;
    void OnEndPrinting(QPainter*, PrintInfo&) override {}

    // Bands of a page; each moves the rectangle's top (the footer its bottom) past itself and
    // answers its size. With measureOnly nothing is drawn.
    QSize PrintPageHeader(QPainter& painter, QRect& rect, int page, int pageCount, bool measureOnly);
    QSize PrintFooter(QPainter& painter, QRect& rect, bool measureOnly);
    QSize PrintColumnHeadings(QPainter& painter, QRect& rect, bool measureOnly);

    QTableWidget* list = nullptr;
    QString headerText, footerText, pageFormat;
    QString pageHeaderFontName = QStringLiteral("Arial"), footerFontName = QStringLiteral("Times New Roman"),
            bodyFontName = QStringLiteral("Arial");
    int pageHeaderPoints = 12, footerPoints = 6, bodyPoints = 8;
    // Margins in millimetres.
    int marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;

    // What the last preparation and layout found.
    const ListPrintLayout& Layout() const { return layout_; }
    int RowsPerPage() const { return layout_.rowsPerPage; }
    int PageCount() const { return layout_.pageCount; }
    // Why nothing printed when the list gave no layout.
    const std::string& Problem() const { return layout_.problem; }

private:
    QRect WithMargins(const QRect& drawRect) const;
    QString PageNumberText(int page, int pageCount) const;
    int Alignment(int column) const;

    QFont bodyFont_, pageHeaderFont_, footerFont_;
    QSize bodyChar_, pageHeaderChar_, footerChar_;
    std::vector<int> widths_;
    std::vector<int> formats_;
    std::vector<QString> headings_;
    int rowCount_ = 0;
    double perMm_ = 96 / 25.4;  // device units per millimetre
    ListPrintLayout layout_;
};
