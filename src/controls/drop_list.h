#pragma once
// The popup list that a combo button drops down: a top-most popup window owned by the button,
// filled by an owner-drawn list. The highlight follows the mouse; a pick made with the mouse is
// sent to the owner button as WM_DROPLIST_PICKED (wParam the index). The list closes when an entry
// is picked or when it loses the keyboard focus.
#include <QFont>
#include <QListWidget>
#include <QPoint>
#include <QStyledItemDelegate>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CDropListBox : public QListWidget {
    Q_OBJECT
public:
    static constexpr int ControlId = 1825;
    static constexpr int DefaultItemHeight = 16;

    // One record per entry, in list order.
    struct EntryRecord {
        bool heading = false;
        std::uint32_t textColour = 0x00FFFFFF;       // 0x00BBGGRR
        std::uint32_t highlightTextColour = 0x00FFFFFF;
    };

    explicit CDropListBox(QWidget* parent = nullptr);
    ~CDropListBox() override;

    int AddString(const QString& text);
    // Inserts an ordinary entry at index (appends for an index outside the list).
    int InsertString(int index, const QString& text);
    // Appends to a group; group count + 1 opens a new group headed by this entry; higher: -1.
    int AddItem(const QString& text, int group, std::uint32_t textColour, std::uint32_t highlightTextColour);
    // Deletes an entry; a heading takes its group's entries with it. Returns the entries left, or
    // -1 for an index outside the list.
    int DeleteItem(int index);
    void ResetContent();

    // Only the first call takes effect: the font, a bold copy for headings, the item height.
    void SetFont(const QFont& font, bool redraw = true);
    void SetCurrentItem(int index) { currentEntry_ = index; }
    int GetCurrentItem() const { return currentEntry_; }
    // The record last added or last looked up for drawing (null when there is none).
    const EntryRecord* GetCurrentItemData() const;
    const EntryRecord* RecordAt(int index) const;

    void SetBkColour(std::uint32_t colour);
    void SetHighlightColour(std::uint32_t colour);
    std::uint32_t BkColour() const { return bkColour_; }
    std::uint32_t HighlightColour() const { return highlightColour_; }

    int GetCount() const { return count(); }
    QString GetText(int index) const;
    int GetCurSel() const { return currentRow(); }
    // Selects by program: raises no selection-change notification.
    int SetCurSel(int index);
    int GetItemHeight() const { return itemHeight_; }
    int GroupCount() const { return groupCount_; }
    bool HasFont() const { return fontSet_; }
    const QFont& EntryFont() const { return font_; }

    // Draws entry index into itemRect (the delegate calls it).
    void DrawItem(QPainter& painter, const QRect& itemRect, int index, bool highlighted);

signals:
    // The user changed the selection (a click on an entry, or a key); cursor is the pointer's
    // screen position at that moment.
    void SelChange(QPoint cursor);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int InsertEntry(int index, const QString& text, const EntryRecord& record);

    int groupCount_ = 0;
    int currentEntry_ = 0;
    std::vector<EntryRecord> records_;
    int recordAtHand_ = -1;
    QFont font_;
    QFont boldFont_;
    bool fontSet_ = false;
    int itemHeight_ = DefaultItemHeight;
    std::uint32_t frameColour_;
    std::uint32_t bkColour_;
    std::uint32_t highlightColour_;
};

class CDropWnd : public QWidget {
    Q_OBJECT
public:
    CDropWnd();
    ~CDropWnd() override;

    // Makes the popup window for the owner button, with its list; the id is not used.
    bool Create(QWidget* ownerButton, int id);
    // The window for a drop-down button, its list drawn in font; null without a button.
    static std::unique_ptr<CDropWnd> CreateFor(QWidget* ownerButton, const QFont& font);
    // Places the window below the button's rectangle buttonRect (button coordinates), or above it
    // near the bottom of the screen, and shows it; returns the screen rectangle it took.
    QRect DropDown(const QRect& buttonRect, int width, int maxHeight);
    // What a drop-down button does with a pick, in this order: its caption shows the entry and is
    // repainted at once (beforeRepaint may change its look first), the button's parent gets
    // WM_DROPLIST_PICKED (notificationId, index) posted, then the entry becomes the list's current
    // one. False, and nothing done, for an index outside the list.
    bool ApplyPick(int index, unsigned notificationId, const std::function<void()>& beforeRepaint = {});
    CDropListBox* List() const { return list_; }
    QWidget* Owner() const { return owner_; }
    bool IsShown() const { return shown_; }
    // Screen rectangle of the window.
    QRect ScreenRect() const;

    // Where the pointer is when a key changes the selection (tests inject a position).
    std::function<QPoint()> CursorPos;

    void OnListSelChange(QPoint cursor);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* owner_ = nullptr;
    CDropListBox* list_ = nullptr;
    bool shown_ = false;
};

// The work area of the screen a widget is on (the primary screen's without one).
QRect WorkAreaFor(const QWidget* widget);

// The drop list's screen rectangle for a button at buttonRect (screen coordinates): below the
// button, covering its last pixel row, as high as the entries (at most maxHeight; maxHeight for an
// empty list); above the button when it would pass the work area's bottom.
QRect ComputeDropRect(const QRect& buttonRect, const QRect& workArea, int dropWidth, int entries, int itemHeight,
                      int maxHeight);
