/*
 * Rebuilds a QMenu from a menu resource. LoadMenu clears the menu and unwraps a lone top-level
 * popup. AddEntries then recurses through the entries, making submenus, separators and actions
 * whose data holds the command id. Item finds actions by that data, so EnableItem and CheckItem
 * have effect only after a successful LoadMenu. MeasureItem and DrawItem are static helpers for
 * owner-drawn items.
 */
#include "controls/color_menu.h"

#include <QPainter>

#include "platform/gui/gdi.h"
#include "platform/gui/resources.h"

namespace {
void AddEntries(QMenu* menu, const std::vector<MenuEntry>& entries, bool english) {
    for (const MenuEntry& e : entries) {
        // English is used only when requested and present. With english true and an empty English
        // text, the Chinese text is shown.
        const QString text = english && !e.text.english.isEmpty() ? e.text.english : e.text.chinese;
        if (!e.submenu.empty()) {
            AddEntries(menu->addMenu(text), e.submenu, english);
        } else if (e.command == 0 && text.isEmpty()) {
            menu->addSeparator();
        } else {
            QAction* a = menu->addAction(text);
            a->setData(e.command);
        }
    }
}
}  // namespace

CColorMenu::CColorMenu(QWidget* parent) : QMenu(parent) {}

bool CColorMenu::LoadMenu(int resourceId, bool english) {
    const MenuResource menu = LoadMenuResource(resourceId);
    // The menu is cleared before the emptiness check, so a missing resource also leaves the menu
    // empty.
    clear();
    if (menu.entries.empty()) return false;
    // The resource's one popup holds the items.
    const auto& items = menu.entries.size() == 1 && !menu.entries[0].submenu.empty() ? menu.entries[0].submenu
                                                                                      : menu.entries;
    AddEntries(this, items, english);
    return true;
}

QAction* CColorMenu::Item(int command) const {
    // findChildren searches recursively, reaching actions in submenus as well. Separators carry no
    // data and fail the validity test. With duplicate commands the first action found is returned.
    const QList<QAction*> all = findChildren<QAction*>();
    for (QAction* a : all)
        if (a->data().isValid() && a->data().toInt() == command) return a;
    return nullptr;
}

void CColorMenu::EnableItem(int command, bool enabled) {
    if (QAction* a = Item(command)) a->setEnabled(enabled);
}

void CColorMenu::CheckItem(int command, bool checked) {
    if (QAction* a = Item(command)) {
        // Items become checkable only once CheckItem is called on them.
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

QSize CColorMenu::MeasureItem() { return QSize(150, 20); }

void CColorMenu::DrawItem(QPainter& painter, const QRect& item, bool selected) {
    const QColor fill = selected ? QColor(182, 189, 210) : ToQColor(SysColor::Menu);
    // When not selected, the frame has the fill's colour and so does not show.
    const QColor frame = selected ? QColor(10, 36, 106) : ToQColor(SysColor::Menu);
    painter.fillRect(item, fill);
    painter.setPen(frame);
    // The rectangle is shrunk by one pixel so the right and bottom frame lines stay inside the
    // item.
    painter.drawRect(item.adjusted(0, 0, -1, -1));
}
