#pragma once
// The grid's cell model drawn and measured with Qt: a GridPainter over a QPainter (the window's
// off-screen surface or a printer page), text metrics from Qt fonts, and an image list of QImages.
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <array>
#include <optional>
#include <vector>

#include "controls/grid_painter.h"
#include "controls/grid_window.h"

// The Qt font for a grid font description.
QFont GridQFont(const GridFontDesc& font);
// The description of a Qt font, for WM_SETFONT from a caller that holds a QFont.
GridFontDesc GridFontOf(const QFont& font);

class QtGridPainter : public GridPainter {
public:
    // clip: the area to paint (widget coordinates).
    QtGridPainter(QPainter& painter, const QRect& clip, bool printing = false);

    bool ClipBox(GridRect& box) const override;
    bool IsPrinting() const override { return printing_; }
    // Every drawing call sets its own colour and font, so only the page mapping is kept (a full
    // painter save per cell would cost a third of a repaint).
    void Save() override;
    void Restore() override;
    void Fill(const GridRect& area, GridColour colour) override;
    void Line(int x1, int y1, int x2, int y2, GridColour colour) override;
    void Frame(const GridRect& area) override;
    void Text(const std::string& text, const GridRect& area, unsigned format, GridColour colour,
              const GridFontDesc& font) override;
    void Image(const GridImageList& list, int index, int x, int y) override;
    void SetMapping(GridPoint origin, GridSize windowExtent, GridSize viewportExtent) override;

private:
    struct Mapping {
        QRect window;
        QRect viewport;
        bool enabled = false;
    };
    QPainter& painter_;
    QRect clip_;
    bool printing_;
    std::array<Mapping, 8> saved_;
    std::size_t depth_ = 0;
    std::optional<GridFontDesc> fontDesc_;  // the font last made, kept while cells share it
    QFont font_;
};

class QtGridMeasure : public GridMeasure {
public:
    GridSize TextExtent(const GridFontDesc& font, const std::string& text) override;
    GridTextMetrics Metrics(const GridFontDesc& font) override;

private:
    const QFontMetrics& MetricsOf(const GridFontDesc& font);
    std::optional<GridFontDesc> fontDesc_;
    std::optional<QFontMetrics> metrics_;
};

// Images for the cells, all of one size.
class QtGridImageList : public GridImageList {
public:
    explicit QtGridImageList(QSize size) : size_(size) {}
    int Add(const QImage& image);
    int Count() const override { return static_cast<int>(images_.size()); }
    GridSize ImageSize() const override { return {size_.width(), size_.height()}; }
    const QImage& At(int index) const { return images_[static_cast<std::size_t>(index)]; }

private:
    QSize size_;
    std::vector<QImage> images_;
};
