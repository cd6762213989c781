// Pictures of the grid control, into control-gallery/: the machine-preset list as its dialog shows
// it (in the three languages, with its context menu), and a larger editable grid in its main
// states (focus frame, a selected block, scrolled, an open text editor, an open combo list).
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>

#include "controls/combo_grid_ctrl.h"
#include "gallery/gallery.h"
#include "gallery/page_kit.h"
#include "model/shared_state.h"
#include "platform/gui/dialog_template.h"
#include "support/ui/controls_support.h"
#include "support/ui/grid_fakes.h"

namespace {

// The centre is used as a click position on the grid's viewport; e.g. a cell from (10, 20) to (90,
// 42) gives (50, 31).
QPoint CellCentre(const GridModel& grid, int row, int col) {
    GridRect r;
    grid.GetCellRect(row, col, r);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The machine-preset list's dialog area: the grid on its dialog item, set up as the dialog does.
struct PresetList {
    // The program-wide LanguageFlag is set before the grid is built, and the texts below pick
    // Chinese for any nonzero language.
    explicit PresetList(int language) {
        LanguageFlag = language;
        dialog.resize(370, 200);
        dialog.setStyleSheet(QStringLiteral("background: rgb(240,240,240)"));
        auto* item = new QWidget(&dialog);
        // The item's rectangle is given in dialog units and converted with Arial 9 base units; the
        // item gets ID 2724, the same ID DDX_GridControl is given next.
        item->setGeometry(DialogUnitsToPixels(QRect(2, 4, 201, 92), BaseUnitsFor(QStringLiteral("Arial"), 9)));
        SetDlgCtrlID(item, 2724);
        DDX_GridControl(&dialog, 2724, grid);
        SetUpPresetGrid(grid, {"Rock", "Jazz", "", "Talk show", "Bass boost", language ? "夜间模式" : "Night drive"});
        grid.SetItemText(0, 0, language ? "序号" : "No.");
        grid.SetItemText(0, 1, language ? "场景名" : "Preset");
        grid.SetGridFont({"Arial", 16, 400});
        // Row 0 holds the headings, so row 1 is the first preset; its name cell starts focused and
        // selected.
        grid.SetFocusCellAt(1, 1);
        grid.SetSelectedRange(1, 1, 1, 1);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        // exposed only records whether the window appeared, and the page checks it because a
        // constructor cannot report through page.
        exposed = QTest::qWaitForWindowExposed(&dialog);
    }
    QImage Picture() { return grid.grab().toImage(); }
    RecordingWindow dialog;
    CComboGridCtrl grid;
    bool exposed = false;
};

}  // namespace

GALLERY_PAGE("control-gallery", GridMachinePreset) {
    // The loop index is both the language passed on and the index of the file suffix; languages 1
    // and 2 share the same Chinese texts in PresetList.
    const char* names[] = {"en", "zh_hans", "zh_hant"};
    for (int language = 0; language < 3; ++language) {
        PrepareControlPage(language);
        const QString suffix = QString::fromLatin1(names[language]);
        PresetList list(language);
        page.Check(list.exposed, "dialog shown");
        page.Save(QStringLiteral("grid_preset_open_") + suffix, list.Picture());
        // The click lands on column 0 of row 4, and the check expects the focus on column 1 of
        // that row.
        QTest::mouseClick(list.grid.viewport(), Qt::LeftButton, {}, CellCentre(list.grid, 4, 0));
        page.Check(list.grid.GetFocusCell() == CGridCellId(4, 1), "a click selects the preset's name");
        page.Save(QStringLiteral("grid_preset_row4_") + suffix, list.Picture());

        // The context menu as a right click opens it.
        QImage menuPicture;
        // The menu is grabbed inside the tracker, after adjustSize gives it its laid-out size; if
        // no menu reaches the tracker, menuPicture stays null and Save fails the page.
        list.grid.MenuTracker = [&](QMenu& menu, const QPoint&) {
            menu.adjustSize();
            menuPicture = menu.grab().toImage();
            return 0;
        };
        QTest::mouseClick(list.grid.viewport(), Qt::RightButton, {}, CellCentre(list.grid, 2, 1));
        page.Save(QStringLiteral("grid_preset_menu_") + suffix, menuPicture);
    }
    // This puts the flag back to 0 so that later pages do not inherit the last language of this
    // loop.
    LanguageFlag = 0;
}

GALLERY_PAGE("control-gallery", GridStates) {
    PrepareControlPage(0);
    RecordingWindow dialog;
    dialog.resize(520, 300);
    CComboGridCtrl grid;
    // 39 body rows of 22 pixels plus a 24-pixel heading make 882 pixels, far more than the
    // 280-pixel grid, so the End key below has room to scroll.
    grid.SetRowCount(40);
    grid.SetColumnCount(7);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    page.Check(grid.Create(QRect(10, 10, 500, 280), &dialog, 1), "grid created");
    grid.SetGridFont({"Arial", 14, 400});
    const char* headings[] = {"", "Channel", "Gain", "Delay", "Phase", "Source", "Note"};
    // Column widths are 40 + 6 × 80 = 520 pixels, wider than the 500-pixel grid, so it also needs
    // a horizontal scroll bar.
    for (int c = 0; c < 7; ++c) {
        grid.SetItemText(0, c, headings[c]);
        grid.SetColumnWidth(c, c == 0 ? 40 : 80);
    }
    for (int r = 1; r < 40; ++r) {
        grid.SetRowHeight(r, 22);
        grid.SetItemText(r, 0, std::to_string(r));
        grid.SetItemText(r, 1, "Out " + std::to_string(r));
        // e.g. row 1 gives -5.0dB and 3.00ms, and row 3 gives -3.0dB and 9.00ms.
        grid.SetItemText(r, 2, std::to_string(r % 12 - 6) + ".0dB");
        grid.SetItemText(r, 3, std::to_string(r * 3 % 20) + ".00ms");
        grid.SetItemText(r, 4, r % 2 ? "0°" : "180°");
        grid.SetItemText(r, 5, r % 3 ? "AUX" : "Bluetooth");
        grid.SetItemText(r, 6, r == 3 ? "a note far too long for its cell" : "");
    }
    grid.SetRowHeight(0, 24);
    grid.SetItemBkColour(5, 6, 0x00C0FFFF);
    // Column 5 gets a list of choices; the later Return on cell (2, 5) is checked to open a
    // QComboBox.
    grid.AddColumnOptions(5, {"AUX", "Bluetooth", "S/PDIF"});
    grid.ResetScrollBars();
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    page.Check(QTest::qWaitForWindowActive(&dialog), "dialog active");
    grid.setFocus();

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, 3, 2));
    page.Save(QStringLiteral("grid_editable_focus"), grid.grab().toImage());
    grid.SetSelectedRange(2, 2, 5, 4);
    page.Save(QStringLiteral("grid_editable_block"), grid.grab().toImage());
    // A focus cell set by the program in an editable grid is framed, not highlighted.
    grid.SetSelectedRange(-1, -1, -1, -1);
    grid.SetFocusCellAt(-1, -1);
    grid.SetFocusCellAt(4, 3);
    page.Save(QStringLiteral("grid_editable_focus_frame"), grid.grab().toImage());
    QTest::keyClick(&grid, Qt::Key_End);
    page.Save(QStringLiteral("grid_editable_scrolled"), grid.grab().toImage());
    QTest::keyClick(&grid, Qt::Key_Home);
    // Cell (3, 6) holds the only long note, so the editor opens on text wider than its cell.
    grid.SetFocusCellAt(3, 6);
    QTest::keyClick(&grid, Qt::Key_Return);
    page.Check(grid.ActiveEditor() != nullptr, "the text editor opens");
    QTest::keyClicks(grid.ActiveEditor(), QStringLiteral("!"));
    page.Save(QStringLiteral("grid_editable_editor"), grid.grab().toImage());
    // Escape leaves the text editor before the combo cell is opened.
    QTest::keyClick(grid.ActiveEditor(), Qt::Key_Escape);
    grid.SetFocusCellAt(2, 5);
    QTest::keyClick(&grid, Qt::Key_Return);
    page.Check(dynamic_cast<QComboBox*>(grid.ActiveEditor()) != nullptr, "the combo list opens");
    page.Save(QStringLiteral("grid_editable_combo"), grid.grab().toImage());
    // A combo box may have a focus proxy, such as its line edit, so Escape goes to the proxy when
    // there is one.
    QTest::keyClick(grid.ActiveEditor()->focusProxy() ? grid.ActiveEditor()->focusProxy() : grid.ActiveEditor(),
                    Qt::Key_Escape);

    // A plain CGridCtrl with no rows or columns set, for the empty-grid picture.
    CGridCtrl empty;
    page.Check(empty.Create(QRect(0, 0, 200, 100), &dialog, 2), "empty grid created");
    page.Save(QStringLiteral("grid_empty"), empty.grab().toImage());
}
