/*
 * Builds the warning window from one shared template. The constructor makes the static and the
 * button, styles them and makes a click close the window with IDOK. DoModal then refreshes the
 * text and the caption before it runs the modal loop.
 */
#include "shell/warn_dlg.h"

#include <QPushButton>

#include "controls/transparent_static.h"
#include "model/shared_state.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/dialog_look.h"

namespace {

const DialogTemplate& WarnTemplate()
{
    // Built once, on first use, and shared by every instance.
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = CWarnDlg::TemplateId;
        d.dlu = QSize(186, 80);
        d.fontFace = QStringLiteral("Arial");
        d.fontPoints = 9;
        d.controls = {
            {CWarnDlg::MessageId, QStringLiteral("CTransparentStatic"), QString(), QRect(10, 10, 166, 40), 0},
            {IDOK, QStringLiteral("BUTTON"), QStringLiteral("Quit"), QRect(68, 58, 50, 14), 1},
        };
        return d;
    }();
    return t;
}

}  // namespace

CWarnDlg::CWarnDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tuner Software"));
    BuildDialog(this, WarnTemplate(), [](const DialogControl& c, QWidget* p) -> QWidget* {
        // Only the transparent static is made here; nullptr is returned for the other kind.
        return c.kind == u"CTransparentStatic" ? new CTransparentStatic(p) : nullptr;
    });
    ApplyDialogLook(this, WarnTemplate().fontPoints);
    static_ = static_cast<CTransparentStatic*>(GetDlgItem(this, MessageId));
    static_->setAlignment(Qt::AlignCenter);
    static_->setWordWrap(true);
    button_ = static_cast<QPushButton*>(GetDlgItem(this, IDOK));
    button_->setDefault(true);
    connect(button_, &QPushButton::clicked, this, [this] { done(IDOK); });
}

void CWarnDlg::OnInitDialog()
{
    // Runs on every DoModal, so a SetMessage or a language change made between runs shows at the
    // next one.
    static_->SetText(message_);
    // Written as it stands in either Chinese.
    button_->setText(LanguageFlag != 0 ? QStringLiteral("退出") : QStringLiteral("Quit"));
}

int CWarnDlg::DoModal()
{
    OnInitDialog();
    return exec();
}
