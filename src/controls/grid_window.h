#pragma once
// What the grid's cell model asks of the window that shows it: its client size, repaints,
// pixel scrolling, the keyboard focus, the mouse capture, messages to the owner and to itself,
// the clipboard, the context menu, the title tip, drags and text measuring. A model without a
// window keeps its data and skips every one of these steps, as a grid whose window does not exist
// yet. Tests give the model a recording window.
#include <cstdint>
#include <string>

#include "controls/grid_types.h"

// Font metrics the sizing rules use.
struct GridTextMetrics {
    int height = 0;           // ascent + descent
    int externalLeading = 0;  // extra space between lines
    int aveCharWidth = 0;
};

// Measures text in a font (the device context of the classic grid).
class GridMeasure {
public:
    virtual ~GridMeasure() = default;
    virtual GridSize TextExtent(const GridFontDesc& font, const std::string& text) = 0;
    virtual GridTextMetrics Metrics(const GridFontDesc& font) = 0;
};

// The images a cell can show (the grid's image list); nothing in the program gives one.
class GridImageList {
public:
    virtual ~GridImageList() = default;
    virtual int Count() const = 0;
    virtual GridSize ImageSize() const = 0;
};

enum class GridCursor { Arrow, SizeWE, SizeNS };

class GridWindow {
public:
    virtual ~GridWindow() = default;

    virtual GridSize ClientSize() const = 0;
    // Schedules a repaint of an area (right/bottom exclusive) or of the whole client area.
    virtual void Invalidate(const GridRect& area) = 0;
    virtual void InvalidateAll() = 0;
    // Moves the pixels of area by (dx, dy) and repaints what the move uncovered.
    virtual void ScrollPixels(int dx, int dy, const GridRect& area) = 0;
    // The model's scroll ranges, pages or positions changed: show them on the bars.
    virtual void ScrollBarsChanged() = 0;

    // WM_NOTIFY to the owner (sent: handled before this returns); the owner's answer.
    virtual std::intptr_t Notify(GRIDNOTIFY& record) = 0;
    // WM_COMMAND with BN_CLICKED, posted to the owner after a left release.
    virtual void PostClicked() = 0;
    // A scroll request posted to the grid itself (the wheel's steps).
    virtual void PostScroll(GridBar bar, int code) = 0;
    // Owner command of the context menu at a client point (the menu is the window's); the
    // model has already recorded the right-clicked cell.
    virtual void TrackContextMenu(GridPoint at) = 0;

    virtual bool HasKeyboardFocus() const = 0;
    virtual void TakeKeyboardFocus() = 0;
    virtual bool HasCapture() const = 0;
    virtual void SetCapture(bool capture) = 0;
    virtual void SetCursorShape(GridCursor cursor) = 0;
    virtual void HideTitleTip() = 0;
    // Where the pointer is now, in client coordinates.
    virtual GridPoint CursorPosition() const = 0;
    // The modifier keys held now (an edit that ended with Tab moves back with Shift).
    virtual GridKeys KeyState() const = 0;
    // Tells the user that a file could not be opened.
    virtual void ShowFileError(const std::string& fileName, bool writing) = 0;

    // Text on the clipboard. PutClipboardText replaces what is there; ReadClipboardText gives the
    // text that is there (false when there is none).
    virtual bool PutClipboardText(const std::string& text) = 0;
    virtual bool ClipboardHasText() const = 0;
    virtual bool ReadClipboardText(std::string& text) = 0;
    // Runs a drag of text out of the grid; the drop effect (GRIDDROP_*).
    virtual int DoDragDrop(const std::string& text) = 0;

    // Measuring in the grid's window; null when no measuring can be had.
    virtual GridMeasure* Measure() = 0;
};
