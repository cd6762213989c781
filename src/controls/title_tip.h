#pragma once
// A small bordered tool popup that shows a cell's whole text over the cell when the text does not
// fit it. The grid makes the window with its own and hides it whenever it scrolls; nothing in the
// program asks it to show a text, so it stays hidden there.
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class CTitleTip : public QWidget {
public:
    CTitleTip();
    ~CTitleTip() override;

    // Makes the popup window for parent (hidden); false without a parent.
    virtual bool Create(QWidget* parent);
    bool IsCreated() const { return created_; }

    // Shows text over titleRect (parent coordinates) when it does not fit there, starting xOffset
    // pixels in; the tip stays while the pointer is inside hoverRect (default: titleRect). font
    // null: the parent's font.
    void Show(const QRect& titleRect, const QString& text, int xOffset = 0, const QRect* hoverRect = nullptr,
              const QFont* font = nullptr);
    // Hides the tip and lets the mouse go; nothing before Create.
    void Hide();
    bool HoldsMouse() const { return grabbing_; }
    const QString& ShownText() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Hides the tip and hands a mouse event to the window under the pointer.
    void PassOn(QMouseEvent* event);

    QPointer<QWidget> parent_;
    bool created_ = false;
    bool grabbing_ = false;
    QRect hoverScreen_;  // screen coordinates
    QString text_;
    QFont font_;
};
