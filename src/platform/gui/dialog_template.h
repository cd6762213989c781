#pragma once
// Dialog layouts given as a control table in dialog units, turned into widgets at fixed pixels.
// The program runs at 96 DPI with no scaling, so each dialog font has fixed base units.
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

// Average character width and height in pixels of a dialog font (4 horizontal / 8 vertical
// dialog units per base unit).
struct DialogBaseUnits {
    int x = 8;
    int y = 16;
};
// Fixed table: "System" (and unknown faces) 8 x 16; "MS Shell Dlg"/"MS Sans Serif" 8 pt 6 x 13;
// "Arial"/"Tahoma" 9 pt 7 x 15; larger sizes 8 x 16.
DialogBaseUnits BaseUnitsFor(const QString& face, int points);
QRect DialogUnitsToPixels(const QRect& dlu, DialogBaseUnits units);
QSize DialogUnitsToPixels(const QSize& dlu, DialogBaseUnits units);

struct DialogControl {
    int id = -1;
    QString kind;  // "BUTTON", "STATIC", "EDIT", "COMBOBOX", "LISTBOX", or a custom class name
    QString text;
    QRect dlu;     // x, y, width, height in dialog units
    unsigned style = 0;
};

struct DialogTemplate {
    int id = 0;
    QSize dlu;  // client size in dialog units
    QString fontFace = QStringLiteral("System");
    int fontPoints = 10;
    std::vector<DialogControl> controls;
};

// Makes the widget for one control (already parented and placed by the builder); return null to
// use the default widget of the control's kind.
using ControlFactory = std::function<QWidget*(const DialogControl& control, QWidget* parent)>;

// Sizes dialog to the template and creates every control in table order at its pixel rectangle.
void BuildDialog(QWidget* dialog, const DialogTemplate& tmpl, const ControlFactory& factory = {});

// Control ids of widgets: set by the builder, read by the controls when they notify.
void SetDlgCtrlID(QWidget* control, int id);
int GetDlgCtrlID(const QWidget* control);  // -1 when none
// The direct child of dialog with the id, or null.
QWidget* GetDlgItem(const QWidget* dialog, int id);

// A control of kind T made on parent at a pixel rectangle with its id, for dialogs that lay out
// their controls on their own art.
template <class T>
T* CreateControl(QWidget* parent, int id, const QRect& at)
{
    auto* w = new T(parent);
    w->setGeometry(at);
    SetDlgCtrlID(w, id);
    return w;
}

// Dialog groups (WS_GROUP in a control's style starts one; the builder marks them): a group runs
// from its first control to the control before the next start, in child order. Radio-style
// controls clear the others of their group.
constexpr unsigned WS_GROUP = 0x00020000;
void SetDlgGroupStart(QWidget* control, bool start);
// The other widgets of control's group among its siblings (not control itself).
std::vector<QWidget*> DlgGroupOf(const QWidget* control);
