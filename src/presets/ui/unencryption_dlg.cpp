/*
 * Runs the data-lock password dialog from template 1133. OnInitDialog sets the texts by mode and
 * language and clears the edit and flags; then the OK button, the second button or the close box
 * ends it, and Run turns the modal result and the reset flag into a PasswordDialogResult. OK keeps
 * the dialog open on text that PasswordEntryAccepted refuses. Every other ending is IDCANCEL, with
 * reset_ alone separating Reset from Cancel.
 */
#include "presets/ui/unencryption_dlg.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

#include "controls/transparent_static.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/dialog_look.h"
#include "presets/ui/dialog_support.h"
#include "presets/ui/modal_run.h"
#include "presets/ui/preset_view_ops.h"

namespace {

DialogTemplate Template1133()
{
    DialogTemplate t;
    t.id = CUnEncryption::TemplateId;
    t.dlu = QSize(136, 66);
    t.fontFace = QStringLiteral("Arial");
    t.fontPoints = 9;
    t.controls = {
        {CUnEncryption::PromptId, QStringLiteral("STATIC"), QStringLiteral("Static"), QRect(18, 3, 102, 11), 0},
        {CUnEncryption::EditId, QStringLiteral("EDIT"), QString(), QRect(18, 17, 102, 16), 0},
        {IDOK, QStringLiteral("BUTTON"), QStringLiteral("OK"), QRect(18, 45, 43, 15), 1},
        {CUnEncryption::ResetOrCancelId, QStringLiteral("BUTTON"), QStringLiteral("Cancel"), QRect(75, 45, 43, 15), 0},
    };
    return t;
}

}  // namespace

CUnEncryption::CUnEncryption(QWidget* parent, PresetViewOps* view) : QDialog(parent), view_(view)
{
    BuildDialog(this, Template1133(), [](const DialogControl& c, QWidget* p) -> QWidget* {
        // Only the prompt becomes a CTransparentStatic, which the cast below and the SetText call
        // rely on.
        if (c.id == PromptId) return new CTransparentStatic(p);
        return nullptr;
    });
    prompt_ = static_cast<CTransparentStatic*>(GetDlgItem(this, PromptId));
    edit_ = static_cast<QLineEdit*>(GetDlgItem(this, EditId));
    ok_ = static_cast<QPushButton*>(GetDlgItem(this, IDOK));
    button3_ = static_cast<QPushButton*>(GetDlgItem(this, ResetOrCancelId));
    edit_->setEchoMode(QLineEdit::Password);
    edit_->setAlignment(Qt::AlignCenter);
    ok_->setDefault(true);
    ApplyDialogLook(this, 9);
    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(button3_, &QPushButton::clicked, this, [this] { OnResetOrCancel(); });
}

void CUnEncryption::OnInitDialog()
{
    const bool chinese = LanguageFlag.load() != 0;
    setWindowTitle(chinese ? Qs(UiText("提示")) : QStringLiteral("Prompted"));
    if (chinese) {
        ok_->setText(Qs(UiText("确定")));
        button3_->setText(Qs(UiText(mode_ == PasswordModeLock ? "取消" : "清除数据")));
    } else {
        ok_->setText(mode_ == PasswordModeLock ? QStringLiteral("OK") : QStringLiteral("Unlock"));
        button3_->setText(mode_ == PasswordModeLock ? QStringLiteral("Cancel") : QStringLiteral("reset"));
    }
    prompt_->SetText(chinese ? Qs(UiText("请输入6位数密码:")) : QStringLiteral("Enter password(6-digit):"));
    edit_->setMaxLength(6);
    edit_->clear();
    // Clearing here keeps text and flags from an earlier run out of this run's result.
    typed_.clear();
    emptyText_ = false;
    reset_ = false;
    edit_->setFocus();
}

void CUnEncryption::OnOK()
{
    typed_ = edit_->text().toStdString();
    if (PasswordEntryAccepted(mode_, typed_)) {
        // Records whether the accepted text was empty before the dialog closes.
        NoteEmptyText();
        done(IDOK);
        return;
    }
    // A refused entry keeps the dialog open; typed_ still holds the refused text, which Run
    // reports if the dialog is then cancelled.
    if (view_ != nullptr) view_->MessageBox(PasswordFormatText(), 0, 2000);
    edit_->clear();
    edit_->setFocus();
}

void CUnEncryption::OnResetOrCancel()
{
    // Both branches end with IDCANCEL, so reset_ is what lets Run answer Reset instead of Cancel.
    if (ResetButtonResets()) reset_ = true;
    done(IDCANCEL);
}

void CUnEncryption::closeEvent(QCloseEvent* event)
{
    // The close box never sets reset_, so closing reports Cancel.
    event->accept();
    done(IDCANCEL);
}

PasswordDialogResult CUnEncryption::Run()
{
    OnInitDialog();
    const int result = RunModal(*this);
    PasswordDialogResult answer;
    // The typed text is reported with every outcome, not only with Ok.
    answer.typed = typed_;
    if (result == IDOK) answer.outcome = PasswordDialogResult::Ok;
    else answer.outcome = reset_ ? PasswordDialogResult::Reset : PasswordDialogResult::Cancel;
    return answer;
}
