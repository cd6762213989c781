/*
 * Turns a DialogTemplate into widgets. BaseUnitsFor picks fixed base units for the font,
 * DialogUnitsToPixels scales x by units.x/4 and y by units.y/8, and BuildDialog sizes the dialog
 * and creates each control through the factory or a default widget for its kind. Control ids and
 * group starts are stored as dynamic properties on each widget. GetDlgItem and DlgGroupOf read
 * them back among a dialog's direct children.
 */
#include "platform/gui/dialog_template.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVariant>

namespace {
// When the id property is missing, GetDlgCtrlID answers -1.
const char* const IdProperty = "voxaControlId";
const char* const GroupProperty = "voxaGroupStart";

// Rounds like a multiply-then-divide on integers with rounding to nearest.
int Scale(int value, int numerator, int denominator) {
    const long long n = static_cast<long long>(value) * numerator;
    // The 64-bit product cannot overflow, and halves round away from zero. For example,
    // Scale(2,7,4) = (14+2)/4 = 4 and Scale(-3,7,4) = -((21+2)/4) = -5.
    return static_cast<int>(n >= 0 ? (n + denominator / 2) / denominator : -((-n + denominator / 2) / denominator));
}

QWidget* DefaultWidget(const DialogControl& c, QWidget* parent) {
    // Kinds are matched without regard to case; an unknown kind gets a plain QWidget.
    const QString kind = c.kind.toUpper();
    if (kind == u"BUTTON") {
        // The low four bits choose the class; any value not listed, including 0 and 1, gives a
        // push button.
        switch (c.style & 0xF) {
        case 2: case 3: case 5: case 6: return new QCheckBox(c.text, parent);
        case 4: case 9: return new QRadioButton(c.text, parent);
        case 7: return new QGroupBox(c.text, parent);
        default: return new QPushButton(c.text, parent);
        }
    }
    if (kind == u"STATIC") return new QLabel(c.text, parent);
    if (kind == u"EDIT") return new QLineEdit(c.text, parent);
    if (kind == u"COMBOBOX") return new QComboBox(parent);
    if (kind == u"LISTBOX") return new QListWidget(parent);
    return new QWidget(parent);
}
}  // namespace

DialogBaseUnits BaseUnitsFor(const QString& face, int points) {
    const QString f = face.trimmed().toLower();
    // The face is trimmed and lowercased first. These four faces give 6 x 13 up to 8 pt, 7 x 15 at
    // 9 pt and 8 x 16 above that.
    if (f == u"ms shell dlg" || f == u"ms sans serif" || f == u"tahoma" || f == u"arial") {
        if (points <= 8) return {6, 13};
        if (points == 9) return {7, 15};
        return {8, 16};
    }
    return {8, 16};  // "System" and any face we cannot measure the same way everywhere
}

QRect DialogUnitsToPixels(const QRect& dlu, DialogBaseUnits u) {
    const int x = Scale(dlu.x(), u.x, 4), y = Scale(dlu.y(), u.y, 8);
    return QRect(x, y, Scale(dlu.width(), u.x, 4), Scale(dlu.height(), u.y, 8));
}

QSize DialogUnitsToPixels(const QSize& dlu, DialogBaseUnits u) {
    return QSize(Scale(dlu.width(), u.x, 4), Scale(dlu.height(), u.y, 8));
}

void BuildDialog(QWidget* dialog, const DialogTemplate& tmpl, const ControlFactory& factory) {
    if (!dialog) return;
    const DialogBaseUnits units = BaseUnitsFor(tmpl.fontFace, tmpl.fontPoints);
    dialog->setFixedSize(DialogUnitsToPixels(tmpl.dlu, units));
    for (const DialogControl& c : tmpl.controls) {
        // When the factory is empty or returns null, the default widget for the kind is used.
        QWidget* w = factory ? factory(c, dialog) : nullptr;
        if (!w) w = DefaultWidget(c, dialog);
        // A factory widget made under another parent is moved into the dialog so that geometry and
        // lookups apply to it.
        if (w->parentWidget() != dialog) w->setParent(dialog);
        w->setGeometry(DialogUnitsToPixels(c.dlu, units));
        SetDlgCtrlID(w, c.id);
        // Only the WS_GROUP bit of the style marks a group start.
        SetDlgGroupStart(w, (c.style & WS_GROUP) != 0);
        // The explicit show makes controls added to an already visible dialog appear as well.
        w->show();
    }
}

void SetDlgCtrlID(QWidget* control, int id) {
    if (control) control->setProperty(IdProperty, id);
}

int GetDlgCtrlID(const QWidget* control) {
    if (!control) return -1;
    const QVariant v = control->property(IdProperty);
    return v.isValid() ? v.toInt() : -1;
}

QWidget* GetDlgItem(const QWidget* dialog, int id) {
    if (!dialog) return nullptr;
    // Only direct children are searched; with duplicate ids the first in child order wins.
    for (QObject* child : dialog->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && GetDlgCtrlID(w) == id) return w;
    }
    return nullptr;
}

void SetDlgGroupStart(QWidget* control, bool start) {
    if (control) control->setProperty(GroupProperty, start);
}

std::vector<QWidget*> DlgGroupOf(const QWidget* control) {
    std::vector<QWidget*> group;
    if (!control || !control->parentWidget()) return group;
    bool mine = false;
    // Each group start clears what has been collected, unless the control was already found, in
    // which case the walk stops. Take children A(start) B C(start) D: for D the result is [C], and
    // for B it is [A]. Top-level windows are skipped.
    for (QObject* child : control->parentWidget()->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow()) continue;
        if (w->property(GroupProperty).toBool()) {
            if (mine) break;  // the next group starts
            group.clear();
        }
        if (w == control) mine = true;
        else group.push_back(w);
    }
    return group;
}
