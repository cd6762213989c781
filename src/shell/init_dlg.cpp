/*
 * Builds the factory-reset confirmation from a static template and looks up its four controls by
 * id. It then fills their fonts and texts in English or, for any nonzero LanguageFlag, in Chinese.
 * OK and Cancel both end the modal loop through done with their ids.
 */
#include "shell/init_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "platform/gui/ui_style.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "resources/gui_objects.h"
#include "platform/gui/dialog_look.h"

namespace {

const DialogTemplate& InitTemplate()
{
    // Built once on first use, because a function-local static is initialised a single time even
    // with concurrent callers.
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = CINIT::TemplateId;
        d.dlu = QSize(163, 74);
        d.fontFace = QStringLiteral("Arial");
        d.fontPoints = 9;
        d.controls = {
            {IDOK, QStringLiteral("BUTTON"), QStringLiteral("OK"), QRect(26, 50, 37, 12), 1},
            {IDCANCEL, QStringLiteral("BUTTON"), QStringLiteral("Cancel"), QRect(107, 50, 37, 12), 0},
            {CINIT::MessageText, QStringLiteral("STATIC"), QString(), QRect(2, 30, 161, 8), 0},
            {CINIT::WarningText, QStringLiteral("STATIC"), QString(), QRect(53, 13, 56, 12), 0},
        };
        return d;
    }();
    return t;
}

// Converts UiText's std::string result for the given source text into a QString.
QString Cn(const char* simplified) { return QString::fromStdString(UiText(simplified)); }

}  // namespace

CINIT::CINIT(QWidget* parent) : QDialog(parent)
{
    BuildDialog(this, InitTemplate());
    ApplyDialogLook(this, InitTemplate().fontPoints);
    // The casts rely on BuildDialog making STATIC entries into QLabels and BUTTON entries into
    // QPushButtons.
    message_ = static_cast<QLabel*>(GetDlgItem(this, MessageText));
    warning_ = static_cast<QLabel*>(GetDlgItem(this, WarningText));
    ok_ = static_cast<QPushButton*>(GetDlgItem(this, IDOK));
    cancel_ = static_cast<QPushButton*>(GetDlgItem(this, IDCANCEL));
    message_->setAlignment(Qt::AlignCenter);
    warning_->setAlignment(Qt::AlignCenter);
    // As the default button, OK answers IDOK when Enter is pressed.
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(cancel_, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    OnInitDialog();
}

void CINIT::OnInitDialog()
{
    // The dialog's own font does not pass to its controls: they keep the template's face.
    const QFont templateFont = font();
    setFont(UiFont(FontArial16Bold));
    for (QWidget* control : {static_cast<QWidget*>(message_), static_cast<QWidget*>(ok_), static_cast<QWidget*>(cancel_)})
        control->setFont(templateFont);
    warning_->setFont(UiFont(FontArial24));
    SetTextColour(warning_, WarningColour);
    // Both flag 1 and flag 2 take the Chinese branch.
    if (LanguageFlag != 0) {
        warning_->setText(Cn("警告!"));
        message_->setText(Cn("   该操作将引起设备重启并恢复到出厂时的状态"));
        ok_->setText(Cn("确定"));
        cancel_->setText(Cn("取消"));
        setWindowTitle(Cn("恢复出厂设置"));
    } else {
        warning_->setText(QStringLiteral("Warning! "));
        message_->setText(QStringLiteral("   This operation will restore factory Settings"));
        ok_->setText(QStringLiteral("OK"));
        cancel_->setText(QStringLiteral("Quit"));
        setWindowTitle(QStringLiteral("Restore factory settings"));
    }
}
