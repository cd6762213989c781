#pragma once
// The drawing surface the grid's cell model paints through: the window's off-screen surface, a
// printer page, or a recording surface in tests. Only a few primitives are needed: fills,
// one-pixel lines, a black frame, text in a cell rectangle and images.
#include <string>

#include "controls/grid_types.h"

class GridImageList;

class GridPainter {
public:
    virtual ~GridPainter() = default;

    // The area that needs painting (right/bottom exclusive); false when none can be had.
    virtual bool ClipBox(GridRect& box) const = 0;
    // Printer pages draw every cell plainly: no focus frame, no selection colours.
    virtual bool IsPrinting() const = 0;

    virtual void Save() = 0;
    virtual void Restore() = 0;

    // Fills left <= x < right, top <= y < bottom.
    virtual void Fill(const GridRect& area, GridColour colour) = 0;
    // A one-pixel line from (x1, y1) towards (x2, y2), the end point left out; horizontal or
    // vertical only.
    virtual void Line(int x1, int y1, int x2, int y2, GridColour colour) = 0;
    // A one-pixel black outline along left..right-1, top..bottom-1, the inside left as it is.
    virtual void Frame(const GridRect& area) = 0;
    // Text laid out in area (right/bottom exclusive) by the format flags (centre 0x1, right 0x2,
    // vertical centre 0x4, bottom 0x8, word break 0x10, single line 0x20, no clip 0x100, no
    // prefix 0x800, end ellipsis 0x8000), transparent background.
    virtual void Text(const std::string& text, const GridRect& area, unsigned format, GridColour colour,
                      const GridFontDesc& font) = 0;
    virtual void Image(const GridImageList& list, int index, int x, int y) = 0;

    // Page mapping while printing: logical units of size windowExtent are shown on viewportExtent
    // device pixels, with the logical point origin at the device's top-left.
    virtual void SetMapping(GridPoint origin, GridSize windowExtent, GridSize viewportExtent) = 0;
};
