/*
 * Shows a prompt and a three-entry drop list for the source the device takes at power-up, worded
 * in Chinese or English by LanguageFlag. Entries map to stored source codes through EntrySource.
 * OnInitDialog selects the entry for SystemRows.optionRow[1]. A pick arriving as
 * WM_DROPLIST_PICKED writes the new code there and asks the view to send the option row.
 */
#include "shell/def_source_dlg.h"

#include <QLabel>

#include "controls/combo_button.h"
#include "controls/drop_list.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "model/ui_text.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/ui_style.h"
#include "protocol/device_frame.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "shell/dialog_view_ops.h"

namespace {

// Entries 0..2 and the sources they stand for; Bluetooth (2) is not offered.
constexpr int EntrySource[3] = {0, 3, 1};

const DialogTemplate& SourceTemplate()
{
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = CDefSourceDlg::TemplateId;
        d.dlu = QSize(150, 64);
        d.fontFace = QStringLiteral("Arial");
        d.fontPoints = 9;
        d.controls = {
            {CDefSourceDlg::PromptId, QStringLiteral("STATIC"), QString(), QRect(10, 8, 130, 22), 0},
            {CDefSourceDlg::ListId, QStringLiteral("CComBoxBtn"), QString(), QRect(40, 36, 70, 14), 0},
        };
        return d;
    }();
    return t;
}

QString Cn(const char* simplified) { return QString::fromStdString(UiText(simplified)); }

}  // namespace

CDefSourceDlg::CDefSourceDlg(DialogViewOps& view, QWidget* parent) : QDialog(parent), view_(view)
{
    BuildDialog(this, SourceTemplate(), [](const DialogControl& c, QWidget* p) -> QWidget* {
        return c.kind == u"CComBoxBtn" ? new CComBoxBtn(p) : nullptr;
    });
    ApplyDialogLook(this, SourceTemplate().fontPoints);
    prompt_ = static_cast<QLabel*>(GetDlgItem(this, PromptId));
    list_ = static_cast<CComBoxBtn*>(GetDlgItem(this, ListId));
    OnInitDialog();
}

// Searches EntrySource in order, so source 3 gives entry 1 and source 2 gives -1.
int CDefSourceDlg::EntryOfSource(int source)
{
    for (int e = 0; e < 3; ++e)
        if (EntrySource[e] == source) return e;
    return -1;
}

// Any entry outside 0 to 2 gives -1.
int CDefSourceDlg::SourceOfEntry(int entry) { return entry >= 0 && entry < 3 ? EntrySource[entry] : -1; }

void CDefSourceDlg::OnInitDialog()
{
    list_->SetBitmaps(SkinId::UnitComboNormal, SkinId::UnitComboHover);
    // The drop list reports picks under ListNotifyId, which OnMessage matches.
    list_->CreateDropList(this, ListNotifyId);
    list_->ResetContent();
    list_->EnableMouseMoveNotify(true);
    prompt_->setFont(UiFont(FontArial14Alt));
    prompt_->setWordWrap(true);
    SetTextColour(prompt_, PromptColour);
    if (LanguageFlag != 0) {
        prompt_->setText(Cn("请选择开机默认音源："));
        setWindowTitle(Cn("开机默认音源"));
        for (const char* text : {"数字", "低电平", "高电平"}) list_->AddString(Cn(text));
    } else {
        prompt_->setText(QStringLiteral("Please select the default source \nfor powering up:"));
        setWindowTitle(QStringLiteral("Boot default source"));
        for (const char* text : {"S/PDIF", "AUX", "Hi.Level"}) list_->AddString(QString::fromLatin1(text));
    }
    const int entry = EntryOfSource(SystemRows.optionRow[1]);
    if (entry >= 0) {
        list_->SetCurSel(entry);
    } else if (CDropListBox* list = list_->DropList()) {
        // A source the list does not offer: no entry is shown as chosen.
        list->setCurrentRow(-1);
        list_->setText(QString());
    }
}

void CDefSourceDlg::OnSourcePicked(int entry)
{
    const int source = SourceOfEntry(entry);
    // An out-of-range entry, or a pick of the source already stored, changes and sends nothing.
    if (source < 0 || source == SystemRows.optionRow[1]) return;
    SystemRows.optionRow[1] = static_cast<std::uint8_t>(source);
    // The view sends the option row as system item SysOptionRow with argument 0.
    view_.SendSystemItem(SysOptionRow, 0);
}

std::intptr_t CDefSourceDlg::OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam)
{
    // lParam carries the picked entry. Other messages and other lists' picks are ignored, and 0 is
    // returned either way.
    if (msg == WM_DROPLIST_PICKED && wParam == static_cast<std::intptr_t>(ListNotifyId))
        OnSourcePicked(static_cast<int>(lParam));
    return 0;
}
