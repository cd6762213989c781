/*
 * Builds the output-map reset prompt from a fixed control table, then sets its texts in the
 * language LanguageFlag picks. Each button stores an answer in result_ before closing: OK gives
 * EmptyMap and Default gives DefaultMap, both closing with IDOK; Cancel, Escape and the close box
 * give Cancelled with IDCANCEL. A caller must read Result() to tell emptying from restoring
 * defaults, since both return IDOK.
 */
#include "output/re_map_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "model/shared_state.h"
#include "model/ui_text.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"

namespace {
const DialogTemplate& ReMapTemplate() {
    // The table is built once, on the first call; both uses in the constructor get that same
    // table.
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = CReMap_Dlg::TemplateId;
        // At Arial 9 pt the base units are 7 x 15, so 183 x 78 dialog units become 320 x 146
        // pixels (183*7/4 = 320.25, 78*15/8 = 146.25).
        d.dlu = QSize(183, 78);
        d.fontFace = QStringLiteral("Arial");
        d.fontPoints = 9;
        const QString button = QStringLiteral("BUTTON");
        d.controls = {
            {CReMap_Dlg::PromptId, QStringLiteral("STATIC"), QString(), QRect(1, 30, 180, 16), 0},
            {IDOK, button, QStringLiteral("OK"), QRect(9, 56, 50, 14), 1},
            {IDCANCEL, button, QStringLiteral("Cancel"), QRect(125, 56, 50, 14), 0},
            {CReMap_Dlg::DefaultId, button, QStringLiteral("Default"), QRect(67, 56, 50, 14), 0},
        };
        return d;
    }();
    return t;
}

QString Cn(const char* simplified) { return QString::fromStdString(UiText(simplified)); }
}  // namespace

CReMap_Dlg::CReMap_Dlg(QWidget* parent) : QDialog(parent) {
    BuildDialog(this, ReMapTemplate());
    ApplyDialogLook(this, ReMapTemplate().fontPoints);
    // The casts hold because the table's kinds give a QLabel for STATIC and a QPushButton for
    // BUTTON with style 0 or 1.
    prompt_ = static_cast<QLabel*>(GetDlgItem(this, PromptId));
    ok_ = static_cast<QPushButton*>(GetDlgItem(this, IDOK));
    cancel_ = static_cast<QPushButton*>(GetDlgItem(this, IDCANCEL));
    default_ = static_cast<QPushButton*>(GetDlgItem(this, DefaultId));
    prompt_->setAlignment(Qt::AlignCenter);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(default_, &QPushButton::clicked, this, [this] { OnDefault(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { OnCancel(); });
    OnInitDialog();
}

void CReMap_Dlg::OnInitDialog() {
    // A nonzero flag chooses the UiText strings; zero chooses the English literals.
    if (LanguageFlag != 0) {
        ok_->setText(Cn("清空"));
        default_->setText(Cn("默认"));
        cancel_->setText(Cn("取消"));
        prompt_->setText(Cn("输出配置清空或恢复默认"));
        setWindowTitle(Cn(PromptCaptionCn));
    } else {
        ok_->setText(QStringLiteral("Emptied"));
        default_->setText(QStringLiteral("Default"));
        cancel_->setText(QStringLiteral("Cancel"));
        prompt_->setText(QStringLiteral("The output map emptied or restore default"));
        setWindowTitle(QString::fromLatin1(PromptCaptionEn));
    }
    // Each close path sets result_ again before done() returns.
    result_ = EmptyMap;
}

void CReMap_Dlg::OnOK() {
    result_ = EmptyMap;
    done(IDOK);
}

// This returns IDOK just as OK does; only result_ separates the two answers.
void CReMap_Dlg::OnDefault() {
    result_ = DefaultMap;
    done(IDOK);
}

void CReMap_Dlg::OnCancel() {
    result_ = Cancelled;
    done(IDCANCEL);
}

// Escape and the close box answer like Cancel.
void CReMap_Dlg::reject() { OnCancel(); }
