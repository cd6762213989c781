/*
 * Builds the save prompt from template 719, sets its texts by LanguageFlag on each DoModal and
 * records in m_nAnswer which of the three buttons answered. The modal result is only IDOK or
 * IDCANCEL, so a caller that must tell No from Cancel reads m_nAnswer after DoModal returns.
 */
#include "presets/ui/save_data_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "model/shared_state.h"
#include "model/ui_text.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "presets/ui/dialog_support.h"
#include "presets/ui/modal_run.h"

namespace {
DialogTemplate Template719()
{
    DialogTemplate t;
    t.id = CSaveData_Dlg::TemplateId;
    t.dlu = QSize(183, 78);
    t.fontFace = QStringLiteral("Arial");
    t.fontPoints = 9;
    t.controls = {
        {IDOK, QStringLiteral("BUTTON"), QStringLiteral("YES"), QRect(9, 56, 50, 14), 1},
        {IDCANCEL, QStringLiteral("BUTTON"), QStringLiteral("Cancel"), QRect(125, 56, 50, 14), 0},
        {CSaveData_Dlg::NoId, QStringLiteral("BUTTON"), QStringLiteral("NO"), QRect(67, 56, 50, 14), 0},
        {CSaveData_Dlg::QuestionId, QStringLiteral("STATIC"), QString(), QRect(1, 30, 180, 16), 0},
    };
    return t;
}
}  // namespace

CSaveData_Dlg::CSaveData_Dlg(QWidget* parent) : QDialog(parent)
{
    BuildDialog(this, Template719());
    yes_ = static_cast<QPushButton*>(GetDlgItem(this, IDOK));
    cancel_ = static_cast<QPushButton*>(GetDlgItem(this, IDCANCEL));
    no_ = static_cast<QPushButton*>(GetDlgItem(this, NoId));
    question_ = static_cast<QLabel*>(GetDlgItem(this, QuestionId));
    question_->setAlignment(Qt::AlignCenter);
    yes_->setDefault(true);
    ApplyDialogLook(this, 9);
    // OnInitDialog, which DoModal runs first, replaces this caption before the dialog is shown.
    setWindowTitle(QStringLiteral("Tuner-Exiting Application"));
    connect(yes_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(no_, &QPushButton::clicked, this, [this] { OnNo(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { OnCancel(); });
}

bool CSaveData_Dlg::OnInitDialog()
{
    const bool chinese = LanguageFlag.load() != 0;
    // The caption's Chinese text is used as it is; the others follow the script.
    setWindowTitle(chinese ? QStringLiteral("提示") : QStringLiteral("Prompting"));
    question_->setText(chinese ? Qs(UiText("是否保存当前场景文件?")) : QStringLiteral("Whether to save the current Presets file?"));
    yes_->setText(chinese ? Qs(UiText("是")) : QStringLiteral("YES"));
    no_->setText(chinese ? Qs(UiText("否")) : QStringLiteral("NO"));
    cancel_->setText(chinese ? Qs(UiText("取消")) : QStringLiteral("Cancel"));
    // Reset on every run so an answer from an earlier run never carries over; it stays 1 only if
    // the dialog ends without passing through one of the three handlers.
    m_nAnswer = 1;
    return true;
}

void CSaveData_Dlg::OnOK()
{
    m_nAnswer = IDYES;
    done(IDOK);
}

void CSaveData_Dlg::OnNo()
{
    m_nAnswer = IDNO;
    // No ends the dialog with IDCANCEL just as Cancel does; only m_nAnswer (IDNO here) tells the
    // two apart.
    done(IDCANCEL);
}

void CSaveData_Dlg::OnCancel()
{
    m_nAnswer = IDCANCEL;
    done(IDCANCEL);
}

int CSaveData_Dlg::DoModal()
{
    // The texts are set on every call, so a language change between runs is picked up.
    OnInitDialog();
    return RunModal(*this);
}
