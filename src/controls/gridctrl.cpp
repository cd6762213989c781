/*
 * Binds the cell model to a Qt scroll area so that the model has a window to show it in. Qt's key,
 * mouse, wheel, input-method and scroll-bar events are turned into the model's On* steps, and the
 * model calls back through the GridWindow overrides, which act on the viewport, the scroll bars,
 * the clipboard and messages to the parent. The model only reaches these overrides after Create,
 * SubclassWindow or DDX_GridControl has called AttachWindow; the destructor detaches again.
 * syncingBars_ keeps bar updates made from the model out of OnBarAction, and editor_ follows the
 * open in-place editor for input and teardown.
 */
#include "controls/gridctrl.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDateTime>
#include <QDrag>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>

#include "controls/gridctrl_keys.h"
#include "controls/in_place_edit.h"
#include "model/shared_state.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/print_file.h"
#include "platform/gui/resources.h"

namespace {
// QAbstractScrollArea hands the viewport's mouse events to this widget unchanged, so the point is
// in viewport coordinates, the same space as ClientSize and CursorPosition; toPoint rounds the
// fractional position.
GridPoint PointOf(const QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    return {p.x(), p.y()};
}

// The menu texts by language: English, Simplified and Traditional Chinese (the Chinese forms come
// from the string table, the Traditional one is kept here as the program has always shown it).
QString MenuText(int stringId, const char* traditional) {
    // The resource gives the English and Simplified forms; flag 0 picks English, 2 the Traditional
    // argument, and any other value the Simplified form.
    const StringPair text = LoadStringResource(stringId);
    switch (LanguageFlag.load()) {
    case 0: return text.english;
    case 2: return QString::fromUtf8(traditional);
    default: return text.chinese;
    }
}
}  // namespace

// Only the model is built here; until a place is given, the model has no window and skips every
// window step.
CGridCtrl::CGridCtrl(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
    : QAbstractScrollArea(parent), GridModel(rows, cols, fixedRows, fixedCols) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Qt's context menu event is suppressed, so a right click arrives at mousePressEvent and the
    // model opens the menu through TrackContextMenu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setFrameStyle(QFrame::NoFrame);
    // paintEvent draws the whole clip itself, so Qt need not erase the viewport first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    SetWheelScrollLines(ReadWheelScrollLines());
    BuildMenu();
    // actionTriggered fires only for user actions on a bar, and OnBarAction then puts the bar back
    // to the model's position.
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnBarAction(GridBar::Horizontal, action); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnBarAction(GridBar::Vertical, action); });
}

CGridCtrl::~CGridCtrl() {
    // An open editor goes without reporting: there is no grid left to take its text.
    delete editor_.data();
    // Revoked and detached so that the model makes no further window calls while the rest of the
    // object is torn down.
    dropTarget_.Revoke();
    AttachWindow(nullptr);
}

// Without an application object there is no desktop setting, so 3 lines per notch is used.
int CGridCtrl::ReadWheelScrollLines() { return qApp ? QApplication::wheelScrollLines() : 3; }

int CGridCtrl::ControlId() const { return GetDlgCtrlID(this); }

void CGridCtrl::BuildMenu() {
    // Cleared first so that building again does not duplicate the entries; each action's data
    // carries the command id that TrackContextMenu posts.
    menu_.clear();
    menu_.addAction(MenuText(6100 + (LanguageFlag.load() == 0 ? 20 : 0), "加載 机器預置場景(&E)"))->setData(CommandLoad);
    menu_.addAction(MenuText(6101 + (LanguageFlag.load() == 0 ? 20 : 0), "另存為 机器預置場景(&I) "))->setData(CommandSaveAs);
    // Its label is set each time the menu opens, in TrackContextMenu.
    menu_.addAction(QString())->setData(CommandDelete);
}

void CGridCtrl::Attach() {
    // Attached before the font is applied so that the font change reaches the window; scroll bars
    // are reset afterwards because the sizes may have changed.
    AttachWindow(this);
    // The grid applies its own font, so the margin and the default sizes come from it; rows and
    // columns that exist already keep their sizes.
    SetGridFont(GetFont());
    ResetScrollBars();
    dropTarget_.Register(this);
    if (GetTitleTips() && !titleTip_.IsCreated()) titleTip_.Create(this);
}

// Unlike SubclassWindow, this path applies no font and resets every existing row and column to the
// default sizes; a second Create on an attached grid returns false.
bool CGridCtrl::Create(const QRect& rect, QWidget* parent, int id, unsigned style) {
    if (!parent || IsAttached()) return false;
    setParent(parent);
    setGeometry(rect);
    // The id is set before attaching, because Notify and PostClicked read it.
    SetDlgCtrlID(this, id);
    if (style & StyleBorder) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }
    AttachWindow(this);
    dropTarget_.Register(this);
    if (GetTitleTips() && !titleTip_.IsCreated()) titleTip_.Create(this);
    // With zero rows or columns these loops do nothing.
    for (int row = 0; row < GetRowCount(); ++row) SetRowHeight(row, GetDefaultRowHeight());
    for (int col = 0; col < GetColumnCount(); ++col) SetColumnWidth(col, GetDefaultColumnWidth());
    ResetScrollBars();
    show();
    return true;
}

// The placeholder's parent, geometry, id and visibility are taken over; the grid always gets the
// one-pixel box border here.
bool CGridCtrl::SubclassWindow(QWidget* item) {
    if (!item || IsAttached() || item == this) return false;
    QWidget* parent = item->parentWidget();
    const int id = GetDlgCtrlID(item);
    // Read before the placeholder is hidden below.
    const bool visible = !item->isHidden();
    setParent(parent);
    setGeometry(item->geometry());
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // The placeholder lives on until deleteLater runs, so its id is cleared first and a lookup by
    // the id then finds only the grid.
    SetDlgCtrlID(item, -1);
    item->hide();
    item->deleteLater();
    SetDlgCtrlID(this, id);
    Attach();
    if (visible) show();
    return true;
}

// An attached grid returns true without a lookup; a dialog without the item gives SubclassWindow
// null, hence false.
bool DDX_GridControl(QWidget* dialog, int id, CGridCtrl& grid) {
    if (grid.IsAttached()) return true;
    return grid.SubclassWindow(GetDlgItem(dialog, id));
}

void CGridCtrl::SetGridFont(const GridFontDesc& font) {
    // The viewport takes the font before the model reacts, so the measuring the model does sees
    // the new font.
    viewport()->setFont(GridQFont(font));
    OnSetFont(font);
}

// ---- the window the model is shown in ----

GridSize CGridCtrl::ClientSize() const { return {viewport()->width(), viewport()->height()}; }

void CGridCtrl::Invalidate(const GridRect& area) {
    // Right and bottom are exclusive, so Width() is the QRect width: {10,20,30,40} becomes
    // QRect(10,20,20,20), covering x 10 to 29.
    if (!area.IsEmpty()) viewport()->update(QRect(area.left, area.top, area.Width(), area.Height()));
}

void CGridCtrl::InvalidateAll() { viewport()->update(); }

void CGridCtrl::ScrollPixels(int dx, int dy, const GridRect& area) {
    viewport()->scroll(dx, dy, QRect(area.left, area.top, area.Width(), area.Height()));
}

void CGridCtrl::ScrollBarsChanged() {
    // The guard keeps OnBarAction from treating these updates as user requests.
    syncingBars_ = true;
    for (GridBar bar : {GridBar::Horizontal, GridBar::Vertical}) {
        QScrollBar* sb = bar == GridBar::Horizontal ? horizontalScrollBar() : verticalScrollBar();
        sb->setRange(0, GetScrollLimit(bar));
        // The page step is kept at least 1 even when the model's page is 0.
        sb->setPageStep(std::max(GetScrollPage(bar), 1));
        sb->setValue(GetScrollPos32(bar));
    }
    syncingBars_ = false;
}

// A bar moved by the user: the model takes the request and the bar shows where it went.
void CGridCtrl::OnBarAction(GridBar bar, int action) {
    // Bar changes made from ScrollBarsChanged or below are ignored.
    if (syncingBars_) return;
    QScrollBar* sb = bar == GridBar::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    int code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = GridScroll::LineDown; break;
    case QAbstractSlider::SliderSingleStepSub: code = GridScroll::LineUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = GridScroll::PageDown; break;
    case QAbstractSlider::SliderPageStepSub: code = GridScroll::PageUp; break;
    case QAbstractSlider::SliderToMinimum: code = GridScroll::Top; break;
    case QAbstractSlider::SliderToMaximum: code = GridScroll::Bottom; break;
    case QAbstractSlider::SliderMove:
        // The dragged thumb position is stored before ThumbTrack, which reads it back from the
        // model.
        SetScrollTrackPos(bar, sb->sliderPosition());
        code = GridScroll::ThumbTrack;
        break;
    default: return;
    }
    bar == GridBar::Horizontal ? OnHScroll(code) : OnVScroll(code);
    syncingBars_ = true;
    // The bar then shows where the model actually scrolled, which may differ from where the thumb
    // was dragged.
    sb->setSliderPosition(GetScrollPos32(bar));
    syncingBars_ = false;
}

std::intptr_t CGridCtrl::Notify(GRIDNOTIFY& record) {
    // The header names this control and its id so that the owner can tell which grid sent the
    // record; the record stays valid because the send is handled before returning.
    record.hdr.from = static_cast<const QWidget*>(this);
    record.hdr.id = static_cast<unsigned>(ControlId());
    return SendToParent(this, WM_NOTIFY, ControlId(), reinterpret_cast<std::intptr_t>(&record));
}

void CGridCtrl::PostClicked() {
    // The notification code goes in the high 16 bits and the id in the low 16, so an id of 0x12345
    // is cut to 0x2345.
    PostToParent(this, WM_COMMAND, static_cast<std::intptr_t>((BN_CLICKED << 16) | (ControlId() & 0xFFFF)), 0);
}

void CGridCtrl::PostScroll(GridBar bar, int code) {
    // Posted, so the step runs later from the queue through OnMessage rather than inside the wheel
    // handler.
    PostMessage(this, bar == GridBar::Vertical ? WM_VSCROLL : WM_HSCROLL, code, 0);
}

// The model's point is not used; the menu opens at the pointer's screen position.
void CGridCtrl::TrackContextMenu(GridPoint /*at*/) {
    QList<QAction*> actions = menu_.actions();
    if (actions.size() >= 3)
        actions[2]->setText(LanguageFlag.load() != 0 ? QString::fromUtf8("删除 机器预置场景(&D)")
                                                     : QStringLiteral("Delete Machine Preset(&D)"));
    const QPoint at = QCursor::pos();
    int command = 0;
    if (MenuTracker) {
        command = MenuTracker(menu_, at);
    } else if (QAction* chosen = menu_.exec(at)) {
        command = chosen->data().toInt();
    }
    // 0 means no choice and posts nothing; otherwise the command id goes to the owner as wParam.
    if (command != 0) PostToParent(this, WM_COMMAND, command, 0);
}

bool CGridCtrl::HasKeyboardFocus() const { return hasFocus(); }
void CGridCtrl::TakeKeyboardFocus() { setFocus(Qt::OtherFocusReason); }

void CGridCtrl::SetCursorShape(GridCursor cursor) {
    switch (cursor) {
    case GridCursor::SizeWE: viewport()->setCursor(Qt::SizeHorCursor); break;
    case GridCursor::SizeNS: viewport()->setCursor(Qt::SizeVerCursor); break;
    // Arrow and any other value give the arrow cursor.
    default: viewport()->setCursor(Qt::ArrowCursor); break;
    }
}

GridPoint CGridCtrl::CursorPosition() const {
    // Mapped into the viewport so that it matches the points of mouse events.
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    return {p.x(), p.y()};
}

GridKeys CGridCtrl::KeyState() const { return GridKeysOf(QGuiApplication::keyboardModifiers()); }

void CGridCtrl::ShowFileError(const std::string& fileName, bool writing) {
    const QString name = QString::fromStdString(fileName);
    QString message;
    // The English message names reading or writing; the Chinese one does not.
    if (LanguageFlag.load() == 0)
        message = QStringLiteral("The file \"%1\" could not be opened for %2.").arg(name, writing ? u"writing" : u"reading");
    else
        message = QString::fromUtf8("无法打开文件“%1”。").arg(name);
    // A prompt set by tests takes the message in place of the message box.
    if (FileErrorPrompt) {
        FileErrorPrompt(message);
        return;
    }
    QMessageBox::warning(this, LanguageFlag.load() == 0 ? QStringLiteral("Prompting") : QString::fromUtf8("提示"), message);
}

bool CGridCtrl::PutClipboardText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // False only when there is no clipboard to reach.
    if (!clipboard) return false;
    clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return true;
}

bool CGridCtrl::ClipboardHasText() const {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasText();
}

bool CGridCtrl::ReadClipboardText(std::string& text) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasText()) return false;
    // The text comes back as UTF-8, the same encoding PutClipboardText reads.
    text = data->text().toStdString();
    return true;
}

int CGridCtrl::DoDragDrop(const std::string& text) {
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text));
    drag->setMimeData(data);
    QPoint hotSpot;
    const QPixmap image = CreateDragImage(&hotSpot);
    if (!image.isNull()) {
        drag->setPixmap(image);
        drag->setHotSpot(hotSpot);
    }
    // exec blocks until the drop ends; any action other than copy or move reports GRIDDROP_NONE.
    switch (drag->exec(Qt::CopyAction | Qt::MoveAction)) {
    case Qt::CopyAction: return GRIDDROP_COPY;
    case Qt::MoveAction: return GRIDDROP_MOVE;
    default: return GRIDDROP_NONE;
    }
}

QPixmap CGridCtrl::CreateDragImage(QPoint* hotSpot) {
    const CGridCellId focus = GetFocusCell();
    GridRect rect;
    // A focus cell without a rectangle gives a null pixmap, and the drag then goes without an
    // image.
    if (!GetCellRect(focus, rect)) return {};
    // A cell of width 80 gives an 81-pixel image with the cell drawn in {0,0,80,h-1} and the hot
    // spot at (81, h).
    const int w = rect.Width() + 1, h = rect.Height() + 1;
    if (w <= 0 || h <= 0) return {};
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // Pixels the cell does not draw stay transparent.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        QtGridPainter grid(painter, QRect(0, 0, w, h));
        DrawCell(grid, focus.row, focus.col, {0, 0, w - 1, h - 1}, true);
    }
    if (hotSpot) *hotSpot = QPoint(w, h);
    return QPixmap::fromImage(image);
}

// ---- printing ----

bool CGridCtrl::Print() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // A cancelled dialog prints nothing and returns false.
    if (dialog.exec() != QDialog::Accepted) return false;
    return PrintTo(printer);
}

bool CGridCtrl::PrintTo(QPrinter& printer) {
    GridPrintInfo info;
    // The paper is the printable area in device pixels at the printer's resolution.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    info.paper = {page.width(), page.height()};
    info.appTitle = QGuiApplication::applicationDisplayName().toStdString();
    // The owner title is the nearest ancestor's non-empty window title.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (!w->windowTitle().isEmpty()) {
            info.ownerTitle = w->windowTitle().toStdString();
            break;
        }
    info.dateText = QDateTime::currentDateTime().toString(Qt::TextDate).toStdString();

    if (printer.docName().isEmpty()) printer.setDocName(QGuiApplication::applicationDisplayName());
    PrintFileRedirect toFile(printer);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    QtGridPainter grid(painter, QRect(QPoint(0, 0), page.size()), true);
    // OnBeginPrinting sets maxPage; with 0 pages nothing is printed, the job is aborted and the
    // result is false.
    OnBeginPrinting(grid, measure_, info);
    bool ok = info.maxPage > 0;
    for (int pageNo = 1; ok && pageNo <= info.maxPage; ++pageNo) {
        // Every page after the first needs a new page; a refusal stops the loop and aborts the
        // job.
        if (pageNo > 1 && !printer.newPage()) {
            ok = false;
            break;
        }
        info.currentPage = pageNo;
        OnPrint(grid, info);
    }
    // Called even when printing failed, so the model can end what OnBeginPrinting started.
    OnEndPrinting(grid, info);
    if (!ok) printer.abort();
    // A failed end of the painter also fails the job.
    ok = painter.end() && ok;
    return toFile.Finish(ok);
}

// ---- messages and events ----

std::intptr_t CGridCtrl::OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_VSCROLL: OnVScroll(static_cast<int>(wParam)); return 0;
    case WM_HSCROLL: OnHScroll(static_cast<int>(wParam)); return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const GridNotifyHeader*>(lParam);
        // Only the end-of-edit record from the in-place editor is handled; lParam is read as a
        // header first, so the GRIDDISPINFO must begin with it.
        if (header && header->code == GRIDN_ENDEDIT && header->id == GRID_INPLACE_ID)
            return OnEndInPlaceEdit(*reinterpret_cast<const GRIDDISPINFO*>(lParam));
        return 0;
    }
    default: return 0;
    }
}

QRect CGridCtrl::EditorRect(const GridRect& cell) const {
    // Zero-size cells still give the editor at least 1 by 1 pixel: {5,5,5,9} becomes 1 wide and 4
    // high.
    return QRect(cell.left, cell.top, std::max(cell.right - cell.left, 1), std::max(cell.bottom - cell.top, 1));
}

void CGridCtrl::CreateInPlaceEditControl(const GridRect& rect, unsigned align, unsigned id, int row, int col,
                                         const std::string& text, unsigned firstKey) {
    auto* editor = new CInPlaceEdit(viewport(), this, EditorRect(rect), align, id, row, col, QString::fromStdString(text),
                                    firstKey);
    // An editor that ended already during construction is not kept as the active editor.
    if (!editor->IsEnded()) SetActiveEditor(editor);
}

bool CGridCtrl::event(QEvent* event) {
    // Tab moves between cells rather than to the next control while the grid takes it.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // QWidget::event would use Tab to move the focus before keyPressEvent saw it, so when the
        // model wants Tab it is handled here.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            WantsTab(GridKeysOf(key->modifiers(), key->key()))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void CGridCtrl::paintEvent(QPaintEvent* event) {
    QPainter target(viewport());
    const QRect clip = event->rect();
    // Double buffering draws the clip into the offscreen surface first and copies it to the
    // viewport; otherwise the model paints the viewport directly.
    if (GetDoubleBuffering()) {
        QPainter& painter = surface_.Begin(viewport()->size());
        QtGridPainter grid(painter, clip);
        OnDraw(grid);
        surface_.End();
        target.setClipRect(clip);
        surface_.BlitTo(target);
    } else {
        QtGridPainter grid(target, clip);
        OnDraw(grid);
    }
}

void CGridCtrl::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Showing or hiding a bar resizes the client area again; settle within a few rounds.
    for (int round = 0; round < 3; ++round) {
        const QSize before = viewport()->size();
        OnSize();
        if (viewport()->size() == before) break;
    }
}

void CGridCtrl::keyPressEvent(QKeyEvent* event) {
    const GridKeys keys = GridKeysOf(event->modifiers(), event->key());
    // Like a key-down followed by a character: the key step runs first, then the character step.
    if (const unsigned key = GridKeyCode(event->key())) OnKeyDown(key, keys);
    char32_t character = 0;
    // Tab and Backtab always give the Tab character, whatever text the event carries.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        character = GridKey::Tab;
    } else if (!event->text().isEmpty()) {
        // Only the first code point of the event's text is passed on.
        character = event->text().toUcs4().value(0);
    }
    if (character && IsGridCharacter(character)) OnChar(character, keys);
    // Accepted in every case so the key does not go on to the parent.
    event->accept();
}

void CGridCtrl::inputMethodEvent(QInputMethodEvent* event) {
    // Text from an input method starts an edit like a typed character; the rest goes on to the
    // editor that opened.
    const QList<uint> text = event->commitString().toUcs4();
    event->accept();
    if (text.isEmpty()) return;
    OnChar(text.front(), {});
    // For "abc", OnChar gets 'a' and the editor that opened gets "bc"; when no editor opened, the
    // rest is dropped.
    if (text.size() > 1 && editor_) {
        QInputMethodEvent rest;
        rest.setCommitString(QString::fromUcs4(reinterpret_cast<const char32_t*>(text.constData() + 1), text.size() - 1));
        QApplication::sendEvent(editor_->focusProxy() ? editor_->focusProxy() : editor_.data(), &rest);
    }
}

void CGridCtrl::mousePressEvent(QMouseEvent* event) {
    // The press that makes a double click arrives as the double click itself.
    if (event->flags().testFlag(Qt::MouseEventCreatedDoubleClick)) {
        event->accept();
        return;
    }
    const GridKeys keys = GridKeysOf(event->modifiers());
    // Only the left and right buttons reach the model; other buttons are accepted and ignored.
    if (event->button() == Qt::LeftButton) OnLButtonDown(keys, PointOf(event));
    else if (event->button() == Qt::RightButton) OnRButtonDown(keys, PointOf(event));
    event->accept();
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) OnLButtonUp(GridKeysOf(event->modifiers()), PointOf(event));
    event->accept();
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) OnLButtonDblClk(GridKeysOf(event->modifiers()), PointOf(event));
    event->accept();
}

void CGridCtrl::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(GridKeysOf(event->modifiers()), PointOf(event));
    event->accept();
}

void CGridCtrl::wheelEvent(QWheelEvent* event) {
    // Only the vertical wheel delta is passed on; horizontal wheel motion is dropped.
    OnMouseWheel(event->angleDelta().y());
    event->accept();
}
