#pragma once
// Driving the running program's preset side as a user does: the view's buttons, the preset-file
// menu, the file dialog, the password dialog and the memory dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>

#include "controls/bit_button.h"
#include "presets/ui/preset_view_commands.h"
#include "presets/ui/unencryption_dlg.h"
#include "shell/tuner_view.h"
#include "shell/view_presets.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"
#include "support/ui/modal_support.h"

inline void Click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    ProcessEvents();
}

inline PresetViewCommands& PresetsOf(AppRig& rig)
{
    return static_cast<ViewPresetCommands&>(rig.View().Presets()).Presets();
}

// Clicks the entry of the next popup menu that carries `command`.
inline void WhenMenuOpens(unsigned command)
{
    auto* timer = new QTimer;
    timer->setInterval(0);
    auto turns = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, command, turns] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu && ++*turns < 5000) return;
        timer->stop();
        timer->deleteLater();
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (a->data().toUInt() == command) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        menu->close();
    });
    timer->start();
}

// An entry of the menu that the view's button `button` drops (8801 preset files, 8802 settings).
inline void MenuCommand(AppRig& rig, int button, unsigned command)
{
    WhenMenuOpens(command);
    Click(rig.View().Button(button));
}

inline QLineEdit* NameEdit(QFileDialog* d) { return d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

// Puts a name into the file dialog's name field and presses its Save (or Open) button.
inline void TypeNameAndSave(QFileDialog* d, const QString& name)
{
    QLineEdit* edit = NameEdit(d);
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton);
    // The name as it stands in the field: typing key by key would let the dialog's completion
    // finish the name from the folder's listing, which it reads in the background.
    edit->setText(name);
    auto* box = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(box, nullptr);
    QPushButton* save = box->button(d->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                               : QDialogButtonBox::Open);
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    ProcessEvents();
}

// Answers the next file dialog with `name` (in the folder it opened in).
inline void WhenFileDialogOpens(const QString& name)
{
    WhenModalOpens([name](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        if (!d) return static_cast<QDialog*>(w)->reject();
        TypeNameAndSave(d, name);
    });
}

// The lock button, its password dialog answered with `typed`; false when no dialog came.
inline bool LockButton(AppRig& rig, const std::string& typed)
{
    bool answered = false;
    WhenModalOpens([&](QWidget* w) {
        auto* dialog = dynamic_cast<CUnEncryption*>(w);
        if (!dialog) return static_cast<QDialog*>(w)->reject();
        answered = true;
        QTest::keyClicks(dialog->Edit(), QString::fromStdString(typed));
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    });
    Click(rig.View().Button(1415));
    return answered;
}
