#pragma once
// The grid control: a spreadsheet-like window of cells in rows and columns whose first rows and
// columns are fixed headings. The cells, their states, the selection, the geometry, sorting and
// files live in the plain cell model (GridModel); this widget shows it in a scroll area, turns
// Qt's input into the model's key and mouse steps, and gives the model what it asks of a window:
// repaints, scroll bars, the clipboard, the context menu, the title tip and the drop target.
//
// The owner (the widget's parent) hears from the grid by numbered messages: WM_NOTIFY with a
// GRIDNOTIFY record (sent), and WM_COMMAND for a click (posted, BN_CLICKED) and for the commands
// of the context menu (posted: 714 load, 713 save as, 715 delete).
#include <QAbstractScrollArea>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <memory>

#include "controls/drop_target.h"
#include "controls/grid_model.h"
#include "controls/gridctrl_paint.h"
#include "controls/title_tip.h"
#include "platform/gui/gdi.h"
#include "platform/gui/messages.h"

class QPrinter;

class CGridCtrl : public MessageTarget, public QAbstractScrollArea, public GridModel, private GridWindow {
public:
    // Scroll requests the grid posts to itself (the wheel): wParam the scroll code, lParam 0.
    static constexpr unsigned WM_HSCROLL = 0x0114;
    static constexpr unsigned WM_VSCROLL = 0x0115;
    // Commands of the context menu.
    static constexpr int CommandSaveAs = 713;
    static constexpr int CommandLoad = 714;
    static constexpr int CommandDelete = 715;
    // Window style bit for a one-pixel border.
    static constexpr unsigned StyleBorder = 0x00800000;

    explicit CGridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0, QWidget* parent = nullptr);
    ~CGridCtrl() override;

    // Makes the grid a child of parent at rect with the control id; false without a parent.
    bool Create(const QRect& rect, QWidget* parent, int id, unsigned style = StyleBorder);
    // Takes the place of a dialog's placeholder item (its parent, rectangle and id); false when
    // the grid already has its place or there is no item.
    bool SubclassWindow(QWidget* item);
    bool IsAttached() const { return HasWindow(); }
    int ControlId() const;

    // WM_SETFONT: the grid's font (cells, margin and default sizes follow it).
    void SetGridFont(const GridFontDesc& font);

    // Prints on a printer the user picks; false when cancelled or nothing was printed.
    bool Print();
    // Prints every page on printer (a PDF file in tests); false when nothing was printed.
    bool PrintTo(QPrinter& printer);

    // The image of the focus cell for a drag, with the hot spot at its bottom-right corner.
    QPixmap CreateDragImage(QPoint* hotSpot);
    // Lines per wheel notch from the desktop setting (3 when there is none).
    static int ReadWheelScrollLines();

    QMenu& PopupMenu() { return menu_; }
    CTitleTip& TitleTip() { return titleTip_; }
    CGridDropTarget& DropTarget() { return dropTarget_; }
    // The in-place editor that is open, or null.
    QWidget* ActiveEditor() const { return editor_; }

    // Runs the context menu at a screen point and returns the chosen command (0: none). Tests
    // replace it; by default the menu runs modally.
    std::function<int(QMenu& menu, const QPoint& screenPos)> MenuTracker;
    // Tells the user that a file could not be opened; by default a message box.
    std::function<void(const QString& message)> FileErrorPrompt;

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;
    void CreateInPlaceEditControl(const GridRect& rect, unsigned align, unsigned id, int row, int col,
                                  const std::string& text, unsigned firstKey) override;

protected:
    // Keeps the open editor so that input and teardown can reach it.
    void SetActiveEditor(QWidget* editor) { editor_ = editor; }
    QRect EditorRect(const GridRect& cell) const;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int, int) override {}

private:
    // GridWindow
    GridSize ClientSize() const override;
    void Invalidate(const GridRect& area) override;
    void InvalidateAll() override;
    void ScrollPixels(int dx, int dy, const GridRect& area) override;
    void ScrollBarsChanged() override;
    std::intptr_t Notify(GRIDNOTIFY& record) override;
    void PostClicked() override;
    void PostScroll(GridBar bar, int code) override;
    void TrackContextMenu(GridPoint at) override;
    bool HasKeyboardFocus() const override;
    void TakeKeyboardFocus() override;
    bool HasCapture() const override { return capture_; }
    void SetCapture(bool capture) override { capture_ = capture; }
    void SetCursorShape(GridCursor cursor) override;
    void HideTitleTip() override { titleTip_.Hide(); }
    GridKeys KeyState() const override;
    GridPoint CursorPosition() const override;
    void ShowFileError(const std::string& fileName, bool writing) override;
    bool PutClipboardText(const std::string& text) override;
    bool ClipboardHasText() const override;
    bool ReadClipboardText(std::string& text) override;
    int DoDragDrop(const std::string& text) override;
    GridMeasure* Measure() override { return &measure_; }

    void Attach();
    void BuildMenu();
    void OnBarAction(GridBar bar, int action);

    QMenu menu_;
    CTitleTip titleTip_;
    CGridDropTarget dropTarget_;
    QtGridMeasure measure_;
    OffscreenSurface surface_;
    QPointer<QWidget> editor_;
    bool capture_ = false;
    bool syncingBars_ = false;
};

// Attaches grid to the dialog item with the id, once (a grid that has its place is left alone).
// False when the dialog has no such item.
bool DDX_GridControl(QWidget* dialog, int id, CGridCtrl& grid);
