/*
 * Builds the preset-name dialog from template 666 with a CChEnEdit as its name field, fills that
 * field with the chosen machine preset's stored name and hands back what was typed in m_strName
 * when OK ends it. DoModal runs OnInitDialog first, which limits the edit and then calls
 * ApplyTexts, so limit and texts are in place before the modal run. After Cancel, m_strName keeps
 * the stored name that ApplyTexts read.
 */
#include "presets/ui/save_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "controls/ch_en_edit.h"
#include "model/names.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "presets/preset_names.h"
#include "platform/gui/dialog_look.h"
#include "presets/ui/dialog_support.h"
#include "presets/ui/modal_run.h"

namespace {

DialogTemplate Template666()
{
    DialogTemplate t;
    t.id = CSaveDlg::TemplateId;
    t.dlu = QSize(135, 51);
    t.fontFace = QStringLiteral("Arial");
    t.fontPoints = 9;
    t.controls = {
        {IDOK, QStringLiteral("BUTTON"), QStringLiteral("OK"), QRect(10, 31, 50, 14), 1},
        {IDCANCEL, QStringLiteral("BUTTON"), QStringLiteral("Cancel"), QRect(75, 31, 50, 14), 0},
        {CSaveDlg::EditId, QStringLiteral("EDIT"), QString(), QRect(43, 7, 79, 13), 0},
        {CSaveDlg::LabelId, QStringLiteral("STATIC"), QString(), QRect(4, 10, 38, 8), 0},
    };
    return t;
}

}  // namespace

CSaveDlg::CSaveDlg(QWidget* parent) : QDialog(parent)
{
    BuildDialog(this, Template666(), [](const DialogControl& c, QWidget* p) -> QWidget* {
        // Only the edit is replaced by CChEnEdit; the cast to CChEnEdit below depends on it.
        if (c.id == EditId) return new CChEnEdit(p);
        return nullptr;
    });
    ok_ = static_cast<QPushButton*>(GetDlgItem(this, IDOK));
    cancel_ = static_cast<QPushButton*>(GetDlgItem(this, IDCANCEL));
    edit_ = static_cast<CChEnEdit*>(GetDlgItem(this, EditId));
    label_ = static_cast<QLabel*>(GetDlgItem(this, LabelId));
    ok_->setDefault(true);
    ApplyDialogLook(this, 9);
    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CSaveDlg::OnInitDialog()
{
    edit_->SetLimitText(PresetNameTypedBytes);
    edit_->SetAllowDoubleByte(true);
    ApplyTexts();
}

void CSaveDlg::ApplyTexts()
{
    // An out-of-range slot reads preset 1's name, while the label below still shows m_nSlot as
    // given.
    const int slot = m_nSlot >= 1 && m_nSlot <= PresetSlotCount ? m_nSlot : 1;
    // Slot 3, for example, reads PresetNameSize bytes starting at PresetImages + 2 * ImageSize +
    // PresetNameOffset.
    m_strName = FieldToString(PresetImages + static_cast<std::size_t>(slot - 1) * ImageSize + PresetNameOffset, PresetNameSize);
    edit_->setText(Qs(m_strName));
    edit_->setFocus();
    const bool chinese = LanguageFlag.load() != 0;
    const QString n = QString::number(m_nSlot);
    setWindowTitle(chinese ? Qs(UiText("请输入场景名")) : QStringLiteral("Please enter the preset name"));
    m_strLabel = chinese ? Qs(UiText("序号:")) + n : QStringLiteral("No.") + n;
    label_->setText(m_strLabel);
    ok_->setText(chinese ? Qs(UiText("确定")) : QStringLiteral("OK"));
    cancel_->setText(chinese ? Qs(UiText("取消")) : QStringLiteral("Cancel"));
}

void CSaveDlg::OnOK()
{
    // The edit's text, as UTF-8 bytes, replaces the name read in ApplyTexts.
    m_strName = edit_->text().toStdString();
    done(IDOK);
}

int CSaveDlg::DoModal()
{
    OnInitDialog();
    return RunModal(*this);
}
