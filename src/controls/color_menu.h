#pragma once
// The output tile's link-group popup (menu 962). Its items are plain text items drawn by the
// platform; the owner-drawn look below applies only to items added as owner-drawn.
#include <QMenu>

#include <cstdint>

class QAction;

class CColorMenu : public QMenu {
public:
    explicit CColorMenu(QWidget* parent = nullptr);
    // Fills the menu from a menu resource (Chinese texts unless english); false when it is missing.
    bool LoadMenu(int resourceId, bool english = false);
    QAction* Item(int command) const;
    void EnableItem(int command, bool enabled);
    void CheckItem(int command, bool checked);

    // Owner-drawn items: 150 pixels wide, a menu bar high; a framed fill, no text.
    static QSize MeasureItem();
    static void DrawItem(QPainter& painter, const QRect& item, bool selected);
};
