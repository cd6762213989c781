/*
 * Builds the left/right link prompt from a fixed control template, switches its texts to Chinese
 * when the language flag is set, and reports which side's data is copied. The constructor creates
 * the controls through BuildDialog, looks them up by id, wires the buttons and then runs
 * OnInitDialog once. Each radio click feeds UpdateData, so direction_ follows the checked button,
 * and RunLrLinkPrompt reads it after exec ends with OK.
 */
#include "output/all_link_dlg.h"

#include <QPushButton>

#include "controls/btn_png.h"
#include "controls/transparent_static.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"

namespace {
const DialogTemplate& AllLinkTemplate() {
    // Built once on first use and shared by every instance; the static local makes that first
    // initialisation thread-safe.
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = CAll_Link_Dlg::TemplateId;
        d.dlu = QSize(183, 78);
        d.fontFace = QStringLiteral("Arial");
        d.fontPoints = 9;
        const QString button = QStringLiteral("BUTTON");
        d.controls = {
            {IDOK, button, QStringLiteral("OK"), QRect(24, 57, 50, 14), 1},
            {IDCANCEL, button, QStringLiteral("Cancel"), QRect(108, 57, 50, 14), 0},
            {CAll_Link_Dlg::MessageId, QStringLiteral("CTransparentStatic"),
             QStringLiteral("Need to synchronize the data transfer, \nplease select sync mode"), QRect(8, 6, 167, 20), 0},
            {CAll_Link_Dlg::LeftToRightId, QStringLiteral("CButtonRadio"), QStringLiteral("Copy from left to right"),
             QRect(40, 29, 120, 10), WS_GROUP},
            {CAll_Link_Dlg::RightToLeftId, QStringLiteral("CButtonRadio"), QStringLiteral("Copy from right to left "),
             QRect(40, 42, 120, 10), 0},
        };
        return d;
    }();
    return t;
}

QString Cn(const char* simplified) { return QString::fromStdString(UiText(simplified)); }
}  // namespace

CAll_Link_Dlg::CAll_Link_Dlg(QWidget* parent) : QDialog(parent) {
    // Only the two custom kinds are created here; any other kind gets nullptr from this factory.
    BuildDialog(this, AllLinkTemplate(), [](const DialogControl& c, QWidget* p) -> QWidget* {
        if (c.kind == u"CButtonRadio") return new CButtonRadio(p);
        if (c.kind == u"CTransparentStatic") return new CTransparentStatic(p);
        return nullptr;
    });
    ApplyDialogLook(this, AllLinkTemplate().fontPoints);
    ok_ = static_cast<QPushButton*>(GetDlgItem(this, IDOK));
    cancel_ = static_cast<QPushButton*>(GetDlgItem(this, IDCANCEL));
    message_ = static_cast<CTransparentStatic*>(GetDlgItem(this, MessageId));
    leftToRight_ = static_cast<CButtonRadio*>(GetDlgItem(this, LeftToRightId));
    rightToLeft_ = static_cast<CButtonRadio*>(GetDlgItem(this, RightToLeftId));
    // The message keeps the template's English text unless OnInitDialog replaces it for the
    // Chinese interface.
    for (const DialogControl& c : AllLinkTemplate().controls)
        if (c.id == MessageId) message_->SetText(c.text);
    leftToRight_->setText(QStringLiteral("Copy from left to right"));
    rightToLeft_->setText(QStringLiteral("Copy from right to left "));
    ok_->setDefault(true);
    // OK and Cancel end exec with the template ids, and RunLrLinkPrompt compares the result with
    // IDOK.
    connect(ok_, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(cancel_, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    for (CButtonRadio* r : {leftToRight_, rightToLeft_}) connect(r, &QAbstractButton::clicked, this, [this] { UpdateData(); });
    OnInitDialog();
}

// Runs from the constructor, before any caller could act, and direction_ has no setter, so the
// left-to-right radio always starts checked.
void CAll_Link_Dlg::OnInitDialog() {
    // The radio group shows the direction.
    (direction_ == 1 ? rightToLeft_ : leftToRight_)->setChecked(true);
    // Any nonzero LanguageFlag selects the Chinese texts; otherwise the radios and buttons keep
    // the English texts set by the constructor.
    if (LanguageFlag != 0) {
        message_->SetText(Cn("联调前需要同步左右通道的数据,\n请选择同步方式"));
        leftToRight_->setText(Cn("从左复制到右"));
        rightToLeft_->setText(Cn("从右复制到左"));
        ok_->setText(Cn("确定"));
        cancel_->setText(Cn("取消"));
        setWindowTitle(Cn(PromptCaptionCn));
    } else {
        setWindowTitle(QString::fromLatin1(PromptCaptionEn));
    }
}

void CAll_Link_Dlg::UpdateData() { direction_ = rightToLeft_->isChecked() ? 1 : 0; }

int RunLrLinkPrompt(QWidget* parent) {
    CAll_Link_Dlg prompt(parent);
    // Any result other than IDOK, such as Cancel or Escape, gives -1; otherwise the result is 0 or
    // 1.
    return prompt.exec() == IDOK ? prompt.Direction() : -1;
}
