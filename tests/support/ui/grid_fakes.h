#pragma once
// Stand-ins for what the grid's cell model asks of a window: a window that records repaints,
// scrolls, messages, the clipboard and the menu; a text measure with fixed metrics; a painter that
// records what is drawn. Plain C++, so the model's tests run without Qt.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "controls/grid_model.h"

// Every character is 6 pixels wide (7 in a bold weight), a space 4; the line is as high as the
// font's height (its em size + 3 for a negative height); no external leading; average width 6.
class FixedGridMeasure : public GridMeasure {
public:
    static constexpr int CharWidth = 6, BoldCharWidth = 7, SpaceWidth = 4;
    static int LineHeight(const GridFontDesc& f) { return f.height < 0 ? -f.height + 3 : f.height; }
    GridSize TextExtent(const GridFontDesc& font, const std::string& text) override {
        int width = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if ((c & 0xC0) == 0x80) continue;  // a UTF-8 continuation byte: one character is counted once
            width += c == ' ' ? SpaceWidth : (font.weight >= 600 ? BoldCharWidth : CharWidth);
        }
        return {width, LineHeight(font)};
    }
    GridTextMetrics Metrics(const GridFontDesc& font) override { return {LineHeight(font), 0, CharWidth}; }
};

struct RecordedNotify {
    int code;
    int row;
    int col;
    friend bool operator==(const RecordedNotify&, const RecordedNotify&) = default;
};

class FakeGridWindow : public GridWindow {
public:
    explicit FakeGridWindow(GridSize client = {400, 300}) : client(client) {}

    GridSize ClientSize() const override { return client; }
    void Invalidate(const GridRect& area) override { invalidated.push_back(area); }
    void InvalidateAll() override { ++invalidatedAll; }
    void ScrollPixels(int dx, int dy, const GridRect& area) override { scrolls.push_back({dx, dy, area}); }
    void ScrollBarsChanged() override { ++barChanges; }
    std::intptr_t Notify(GRIDNOTIFY& record) override {
        notes.push_back({record.hdr.code, record.row, record.col});
        return onNotify ? onNotify(record) : 0;
    }
    void PostClicked() override { ++clicks; }
    void PostScroll(GridBar bar, int code) override { posted.emplace_back(bar, code); }
    void TrackContextMenu(GridPoint at) override { menus.push_back(at); }
    bool HasKeyboardFocus() const override { return focus; }
    void TakeKeyboardFocus() override { focus = true; }
    bool HasCapture() const override { return capture; }
    void SetCapture(bool on) override { capture = on; }
    void SetCursorShape(GridCursor c) override { cursor = c; }
    void HideTitleTip() override { ++tipHides; }
    GridKeys KeyState() const override { return keys; }
    GridPoint CursorPosition() const override { return cursorAt; }
    void ShowFileError(const std::string& name, bool writing) override { fileErrors.emplace_back(name, writing); }
    bool PutClipboardText(const std::string& text) override {
        clipboard = text;
        hasClipboard = true;
        ++clipboardWrites;
        return true;
    }
    bool ClipboardHasText() const override { return hasClipboard; }
    bool ReadClipboardText(std::string& text) override {
        if (!hasClipboard) return false;
        text = clipboard;
        return true;
    }
    int DoDragDrop(const std::string& text) override {
        dragged.push_back(text);
        return dragEffect;
    }
    GridMeasure* Measure() override { return measuring ? &measure : nullptr; }

    // The notifications with a code, in order.
    std::vector<RecordedNotify> Notes(int code) const {
        std::vector<RecordedNotify> out;
        for (const auto& n : notes)
            if (n.code == code) out.push_back(n);
        return out;
    }
    int Posted(int code) const {
        int n = 0;
        for (const auto& [bar, c] : posted) n += c == code ? 1 : 0;
        return n;
    }
    void Forget() {
        invalidated.clear();
        invalidatedAll = 0;
        scrolls.clear();
        notes.clear();
        posted.clear();
        clicks = 0;
    }
    int Repaints() const { return static_cast<int>(invalidated.size()) + invalidatedAll; }

    struct Scroll {
        int dx, dy;
        GridRect area;
    };
    GridSize client;
    std::vector<GridRect> invalidated;
    int invalidatedAll = 0;
    std::vector<Scroll> scrolls;
    int barChanges = 0;
    std::vector<RecordedNotify> notes;
    std::function<std::intptr_t(GRIDNOTIFY&)> onNotify;
    int clicks = 0;
    std::vector<std::pair<GridBar, int>> posted;
    std::vector<GridPoint> menus;
    bool focus = false;
    bool capture = false;
    GridCursor cursor = GridCursor::Arrow;
    int tipHides = 0;
    GridKeys keys;
    GridPoint cursorAt;
    std::vector<std::pair<std::string, bool>> fileErrors;
    std::string clipboard;
    bool hasClipboard = false;
    int clipboardWrites = 0;
    std::vector<std::string> dragged;
    int dragEffect = GRIDDROP_NONE;
    bool measuring = true;
    FixedGridMeasure measure;
};

// A model in its own recording window, the way the tests use it.
struct GridUnderTest {
    explicit GridUnderTest(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0, GridSize client = {400, 300})
        : window(client), grid(rows, cols, fixedRows, fixedCols) {
        grid.AttachWindow(&window);
    }
    ~GridUnderTest() { grid.AttachWindow(nullptr); }
    FakeGridWindow window;
    GridModel grid;
};

class RecordingGridPainter : public GridPainter {
public:
    enum class Kind { Fill, Line, Frame, Text, Image, Mapping };
    struct Op {
        Kind kind;
        GridRect rect;  // Line: x1, y1, x2, y2
        GridColour colour = 0;
        std::string text = {};
        unsigned format = 0;
        GridFontDesc font = {};
    };

    explicit RecordingGridPainter(GridRect clip = {0, 0, 400, 300}, bool printing = false)
        : clip(clip), printing(printing) {}

    bool ClipBox(GridRect& box) const override {
        box = clip;
        return hasClip;
    }
    bool IsPrinting() const override { return printing; }
    void Save() override { ++saves; }
    void Restore() override { ++restores; }
    void Fill(const GridRect& area, GridColour colour) override { ops.push_back({Kind::Fill, area, colour}); }
    void Line(int x1, int y1, int x2, int y2, GridColour colour) override {
        ops.push_back({Kind::Line, {x1, y1, x2, y2}, colour});
    }
    void Frame(const GridRect& area) override { ops.push_back({Kind::Frame, area}); }
    void Text(const std::string& text, const GridRect& area, unsigned format, GridColour colour,
              const GridFontDesc& font) override {
        ops.push_back({Kind::Text, area, colour, text, format, font});
    }
    void Image(const GridImageList&, int index, int x, int y) override {
        ops.push_back({Kind::Image, {x, y, x, y}, 0, std::to_string(index)});
    }
    void SetMapping(GridPoint origin, GridSize windowExtent, GridSize viewportExtent) override {
        ops.push_back({Kind::Mapping, {origin.x, origin.y, windowExtent.cx, windowExtent.cy}, 0,
                       std::to_string(viewportExtent.cx) + "x" + std::to_string(viewportExtent.cy)});
    }

    std::vector<Op> Of(Kind kind) const {
        std::vector<Op> out;
        for (const Op& op : ops)
            if (op.kind == kind) out.push_back(op);
        return out;
    }
    // The text operation that drew text, or null.
    const Op* TextOp(const std::string& text) const {
        for (const Op& op : ops)
            if (op.kind == Kind::Text && op.text == text) return &op;
        return nullptr;
    }

    GridRect clip;
    bool hasClip = true;
    bool printing;
    int saves = 0, restores = 0;
    std::vector<Op> ops;
};

// The machine-preset list's grid as its dialog sets it up: 7 rows and 2 columns with one fixed
// of each, column 1 262 pixels wide, every cell centred on one line with an ellipsis (format
// 0x8025 through the item setter, mask text | format), headings "No." and "Name", preset numbers
// 1-6 and names in column 1; single-row selection, no row resizing, grid lines 0xFF9933, not
// editable.
inline void SetUpPresetGrid(GridModel& grid, const std::vector<std::string>& names = {"Rock", "Jazz", "", "Talk", "Bass+", "Night"}) {
    grid.SetRowCount(7);
    grid.SetFixedRowCount(1);
    grid.SetColumnCount(2);
    grid.SetFixedColumnCount(1);
    grid.SetColumnWidth(1, 262);
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 2; ++col) {
            GRIDITEM item;
            item.row = row;
            item.col = col;
            item.mask = GRIDMASK_TEXT | GRIDMASK_FORMAT;
            item.format = 0x8025;
            grid.SetItem(&item);
        }
    grid.SetItemText(0, 0, "No.");
    grid.SetItemText(0, 1, "Name");
    for (int row = 1; row < 7; ++row) {
        grid.SetItemText(row, 0, std::to_string(row));
        if (static_cast<std::size_t>(row - 1) < names.size()) grid.SetItemText(row, 1, names[static_cast<std::size_t>(row - 1)]);
    }
    grid.SetSingleRowSelection(true);
    grid.SetRowResize(false);
    grid.SetGridColor(0x00FF9933);
    grid.SetEditable(false);
}
