/*
 * A password prompt built from a dialog template, with the prompt static replaced by a
 * CTransparentStatic. OnInitDialog, which DoModal calls before the modal run, sets the fonts, the
 * texts in the chosen language and the 8-character limit. OnOK takes exactly eight characters,
 * sets m_bEntered and ends the dialog with IDOK; any other length shows a notice and empties the
 * edit. Cancel, and reject through it, end the dialog with 2.
 */
#include "presets/ui/mix_advance_dlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "controls/transparent_static.h"
#include "model/shared_state.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/ui_style.h"
#include "presets/ui/modal_run.h"
#include "protocol/view_port.h"
#include "resources/gui_objects.h"

namespace {
DialogTemplate Template1312()
{
    DialogTemplate t;
    t.id = CMixAdvanceDlg::TemplateId;
    t.dlu = QSize(139, 72);
    t.fontFace = QStringLiteral("System");
    t.fontPoints = 10;
    t.controls = {
        {CMixAdvanceDlg::CancelId, QStringLiteral("BUTTON"), QStringLiteral("Cancel"), QRect(75, 45, 43, 14), 0},
        {IDOK, QStringLiteral("BUTTON"), QStringLiteral("OK"), QRect(18, 45, 43, 14), 1},
        {CMixAdvanceDlg::EditId, QStringLiteral("EDIT"), QString(), QRect(18, 17, 102, 13), 0},
        {CMixAdvanceDlg::PromptId, QStringLiteral("STATIC"), QString(), QRect(18, 3, 102, 12), 0},
    };
    return t;
}
}  // namespace

CMixAdvanceDlg::CMixAdvanceDlg(QWidget* parent) : QDialog(parent)
{
    // Only the prompt gets a custom widget; for the other controls the factory returns nullptr.
    BuildDialog(this, Template1312(), [](const DialogControl& c, QWidget* p) -> QWidget* {
        if (c.id == PromptId) return new CTransparentStatic(p);
        return nullptr;
    });
    // These casts rely on the template's BUTTON and EDIT entries being built as QPushButton and
    // QLineEdit.
    cancel_ = static_cast<QPushButton*>(GetDlgItem(this, CancelId));
    ok_ = static_cast<QPushButton*>(GetDlgItem(this, IDOK));
    edit_ = static_cast<QLineEdit*>(GetDlgItem(this, EditId));
    prompt_ = static_cast<CTransparentStatic*>(GetDlgItem(this, PromptId));
    edit_->setEchoMode(QLineEdit::Password);
    edit_->setAlignment(Qt::AlignCenter);
    ok_->setDefault(true);
    ApplyDialogLook(this, 10);
    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { OnCancelButton(); });
}

bool CMixAdvanceDlg::OnInitDialog()
{
    CreateGuiObjects();
    // The edit is left out of this list and keeps its own font.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(ok_), static_cast<QWidget*>(cancel_),
                       static_cast<QWidget*>(prompt_)})
        w->setFont(UiFont(FontArial16));
    // The Chinese texts are used as they stand.
    const bool chinese = LanguageFlag.load() != 0;
    setWindowTitle(chinese ? QStringLiteral("提示") : QStringLiteral("Prompted"));
    ok_->setText(chinese ? QStringLiteral("确定") : QStringLiteral("OK"));
    cancel_->setText(chinese ? QStringLiteral("取消") : QStringLiteral("Cancel"));
    prompt_->SetText(chinese ? QStringLiteral("请输入8位数密码:") : QStringLiteral("Enter password(8-digit):"));
    // Because input stops at eight characters, OnOK rejects only shorter entries.
    edit_->setMaxLength(8);
    return true;
}

void CMixAdvanceDlg::OnOK()
{
    m_strPassword = edit_->text();
    // For example, "1234567" has 7 characters and gets the notice; eight characters make
    // SetEntered store 1, because the text is not empty.
    if (m_strPassword.size() == 8) {
        SetEntered();
        done(IDOK);
        return;
    }
    const bool chinese = LanguageFlag.load() != 0;
    MainViewPort().ShowNotice(chinese ? "输入密码格式不正确!请输入8位数密码!"
                                      : "The password length is incorrect! Please enter a 8-digit password!",
                              2000);
    edit_->clear();
    edit_->setFocus();
}

int CMixAdvanceDlg::DoModal()
{
    OnInitDialog();
    return RunModal(*this);
}
