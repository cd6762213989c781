/*
 * Implements two template-built dialogs. The first asks which channel of a fixed pair supplies the
 * data when the pair is linked. The second offers four link-group buttons. Both create their
 * controls in the constructor but set their texts and state in showEvent, so SetPair or
 * SetEnabledGroups called before exec take effect. The pair dialog reports its radio choice
 * through Choice(). The group dialog closes on the first group button pressed and reports 1..4, or
 * 0 after a cancel.
 */
#include "output/ch_link_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "controls/btn_png.h"
#include "controls/transparent_static.h"
#include "model/shared_state.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"

namespace {
const DialogTemplate& ChLinkTemplate() {
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = CCH_Link_Dlg::TemplateId;
        d.dlu = QSize(166, 96);
        d.fontFace = QStringLiteral("Arial");
        d.fontPoints = 9;
        const QString button = QStringLiteral("BUTTON");
        d.controls = {
            {IDOK, button, QStringLiteral("OK"), QRect(22, 72, 50, 14), 1},
            {IDCANCEL, button, QStringLiteral("Cancel"), QRect(94, 72, 50, 14), 0},
            {CCH_Link_Dlg::FirstId, QStringLiteral("CButtonRadio"), QString(), QRect(40, 32, 100, 10), WS_GROUP},
            {CCH_Link_Dlg::SecondId, QStringLiteral("CButtonRadio"), QString(), QRect(40, 48, 100, 10), 0},
            {CCH_Link_Dlg::PromptId, QStringLiteral("STATIC"), QStringLiteral("Which channel data should be applied? "),
             QRect(12, 10, 142, 12), 0},
        };
        return d;
    }();
    return t;
}

const DialogTemplate& GroupTemplate() {
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = CChangeGroupNum::TemplateId;
        d.dlu = QSize(160, 91);
        d.fontFace = QStringLiteral("Arial");
        d.fontPoints = 9;
        const QString button = QStringLiteral("BUTTON");
        d.controls = {
            {CChangeGroupNum::Group1Id, button, QStringLiteral("1"), QRect(10, 52, 30, 16), 0},
            {CChangeGroupNum::Group2Id, button, QStringLiteral("2"), QRect(46, 52, 30, 16), 0},
            {CChangeGroupNum::Group3Id, button, QStringLiteral("3"), QRect(82, 52, 30, 16), 0},
            {IDOK, button, QStringLiteral("4"), QRect(118, 52, 30, 16), 1},
            {CChangeGroupNum::PromptId, QStringLiteral("CTransparentStatic"), QString(), QRect(8, 16, 144, 24), 0},
        };
        return d;
    }();
    return t;
}

struct PairTexts {
    const char* first;
    const char* second;
    const char* caption;
};
// Indexed by pair_ 0..2; for any other pair the radios keep their empty template text and the
// title stays "Link".
constexpr PairTexts Pairs[3] = {
    {"CH1 be applied?", "CH2 be applied? ", "Linking of CH1 and CH2 channel"},
    {"CH3 be applied? ", "CH4 be applied? ", "Linking of CH3 and CH4 channel"},
    {"CH5 be applied? ", "CH6 be applied? ", "Linking of CH5 and CH6 channel"},
};
}  // namespace

// ---- channel-pair link

CCH_Link_Dlg::CCH_Link_Dlg(QWidget* parent) : QDialog(parent) {
    // Only the radio kind is created here; every other kind gets nullptr from this factory.
    BuildDialog(this, ChLinkTemplate(), [](const DialogControl& c, QWidget* p) -> QWidget* {
        return c.kind == u"CButtonRadio" ? new CButtonRadio(p) : nullptr;
    });
    ApplyDialogLook(this, ChLinkTemplate().fontPoints);
    setWindowTitle(QStringLiteral("Link"));
    ok_ = static_cast<QPushButton*>(GetDlgItem(this, IDOK));
    cancel_ = static_cast<QPushButton*>(GetDlgItem(this, IDCANCEL));
    first_ = static_cast<CButtonRadio*>(GetDlgItem(this, FirstId));
    second_ = static_cast<CButtonRadio*>(GetDlgItem(this, SecondId));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(cancel_, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    // Each radio click copies the group back into choice_, so Choice() matches what was last
    // clicked.
    for (CButtonRadio* r : {first_, second_}) connect(r, &QAbstractButton::clicked, this, [this] { UpdateData(); });
}

// showEvent calls this on every show, so reopening the same object re-checks the radio from
// choice_ and re-reads pair_.
void CCH_Link_Dlg::OnInitDialog() {
    (choice_ == 1 ? second_ : first_)->setChecked(true);
    // The texts are English whatever the interface language.
    if (pair_ < 0 || pair_ > 2) return;
    // pair_ was range-checked just above, so indexing Pairs is in bounds; the default -1 skips all
    // three texts.
    const PairTexts& t = Pairs[pair_];
    first_->setText(QString::fromLatin1(t.first));
    second_->setText(QString::fromLatin1(t.second));
    setWindowTitle(QString::fromLatin1(t.caption));
}

void CCH_Link_Dlg::showEvent(QShowEvent* e) {
    // The texts and checked state are set before the base class handles the show.
    OnInitDialog();
    QDialog::showEvent(e);
}

void CCH_Link_Dlg::UpdateData() { choice_ = second_->isChecked() ? 1 : 0; }

// ---- join group

CChangeGroupNum::CChangeGroupNum(QWidget* parent) : QDialog(parent) {
    BuildDialog(this, GroupTemplate(), [](const DialogControl& c, QWidget* p) -> QWidget* {
        if (c.kind == u"CTransparentStatic") return new CTransparentStatic(p);
        return nullptr;
    });
    ApplyDialogLook(this, GroupTemplate().fontPoints);
    setWindowTitle(QStringLiteral("Dialog"));
    ok_ = static_cast<QPushButton*>(GetDlgItem(this, IDOK));
    three_ = static_cast<QPushButton*>(GetDlgItem(this, Group3Id));
    two_ = static_cast<QPushButton*>(GetDlgItem(this, Group2Id));
    one_ = static_cast<QPushButton*>(GetDlgItem(this, Group1Id));
    prompt_ = static_cast<CTransparentStatic*>(GetDlgItem(this, PromptId));
    prompt_->SetStaticStyle(0x1);  // centred
    ok_->setDefault(true);
    // Buttons 1 to 3 close the dialog at once through Choose; the "4" button is the OK button and
    // goes through accept, where its enabled state is checked.
    connect(one_, &QPushButton::clicked, this, [this] { Choose(1); });
    connect(two_, &QPushButton::clicked, this, [this] { Choose(2); });
    connect(three_, &QPushButton::clicked, this, [this] { Choose(3); });
    connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
}

// Returns nullptr outside 1..4; OnInitDialog asks only for 1..4, so it never receives nullptr.
QPushButton* CChangeGroupNum::GroupButton(int group) const {
    switch (group) {
    case 1: return one_;
    case 2: return two_;
    case 3: return three_;
    case 4: return ok_;
    default: return nullptr;
    }
}

void CChangeGroupNum::OnInitDialog() {
    // Reset on every show, so a reopened dialog does not report the choice from its previous run.
    group_ = 0;
    // The Chinese texts stand as they are, in both Chinese interfaces.
    setWindowTitle(LanguageFlag != 0 ? QStringLiteral("加入联调组") : QStringLiteral("Join Group"));
    // enabled_ starts all false, so every button stays disabled unless SetEnabledGroups ran first.
    for (int g = 1; g <= 4; ++g) GroupButton(g)->setEnabled(enabled_[static_cast<std::size_t>(g - 1)]);
    prompt_->SetText(LanguageFlag != 0 ? QStringLiteral("请选择要加入的联调组:")
                                       : QStringLiteral("Please select the group you want to join:"));
}

void CChangeGroupNum::showEvent(QShowEvent* e) {
    OnInitDialog();
    QDialog::showEvent(e);
}

void CChangeGroupNum::Choose(int group) {
    // done(IDOK) is called directly here, so groups 1 to 3 do not pass through accept.
    group_ = group;
    done(IDOK);
}

// OK is the button "4" (and Enter).
void CChangeGroupNum::accept() {
    // A disabled "4" must not be chosen by any route that reaches accept, so this returns early
    // and the dialog stays open.
    if (!ok_->isEnabled()) return;
    Choose(4);
}

void CChangeGroupNum::reject() {
    // Escape or closing the window leaves group 0, which tells the caller nothing was chosen.
    group_ = 0;
    done(IDCANCEL);
}
