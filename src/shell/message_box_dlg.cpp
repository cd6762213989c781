/*
 * Implements the skinned message box. The constructor builds the widgets from a fixed template and
 * records their template geometry. SetContent or CMessageBoxDlgWithText only store the inputs.
 * DoModal then runs OnInitDialog, which asks PlanMessageBox for the caption, button texts,
 * visibility and answers, fits the text, and arms the close timer before exec. The buttons, the
 * keys, reject and the timer all close through Finish, which stops the timers and records the
 * answer DoModal returns.
 */
#include "shell/message_box_dlg.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "model/shared_state.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/dialog_look.h"
#include "shell/message_box_text.h"

namespace {

const DialogTemplate& MessageBoxTemplate()
{
    // The lambda runs once on first use; every later call returns the same template.
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = CMessageBoxDlg::TemplateId;
        d.dlu = QSize(183, 78);
        d.fontFace = QStringLiteral("Arial");
        d.fontPoints = 9;
        d.controls = {
            {IDOK, QStringLiteral("BUTTON"), QStringLiteral("OK"), QRect(37, 56, 50, 14), 1},
            {IDCANCEL, QStringLiteral("BUTTON"), QStringLiteral("Cancel"), QRect(101, 56, 50, 14), 0},
            {CMessageBoxDlg::TextId, QStringLiteral("STATIC"), QString(), QRect(-1, 25, 184, 27), 0},
        };
        return d;
    }();
    return t;
}

// The clear space on each side of the text: the dialog margin of the template's font.
constexpr int TextMarginDlu = 7;
// The widest a box grows for a long text: three template boxes, and no wider than most of the
// screen.
constexpr int MaxWidthInBoxes = 3;

int MaxBoxWidth(int templateWidth)
{
    // Three template widths, capped at four fifths of the work area. For example, a 400-pixel
    // template allows 1200, which a 1280-pixel-wide area cuts to 1024. The final max keeps at
    // least the template width on a very small screen.
    int widest = templateWidth * MaxWidthInBoxes;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        widest = std::min(widest, screen->availableGeometry().width() * 4 / 5);
    return std::max(widest, templateWidth);
}

void CentreHorizontally(QWidget* button, int dialogWidth)
{
    // Centres the button with integer division and keeps its vertical position.
    button->move((dialogWidth - button->width()) / 2, button->y());
}

}  // namespace

CMessageBoxDlg::CMessageBoxDlg(QWidget* parent)
    : QDialog(parent), result_(IDCANCEL), timers_([this](unsigned id) {
          if (id == CloseTimerId) OnCloseTimer();
      })
{
    setWindowTitle(QStringLiteral("AfxMessageBox"));
    setWindowModality(Qt::ApplicationModal);
    BuildDialog(this, MessageBoxTemplate());
    ApplyDialogLook(this, MessageBoxTemplate().fontPoints);
    ok_ = static_cast<QPushButton*>(GetDlgItem(this, IDOK));
    cancel_ = static_cast<QPushButton*>(GetDlgItem(this, IDCANCEL));
    text_ = static_cast<QLabel*>(GetDlgItem(this, TextId));
    text_->setAlignment(Qt::AlignCenter);
    // The box breaks the lines itself (FitText): a label breaks only between words and would cut
    // a long file name at the box's edges.
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(false);
    // These are read after BuildDialog and ApplyDialogLook, so FitText always starts again from
    // the built template rather than from a box already resized.
    templateSize_ = size();
    templateText_ = text_->geometry();
    templateOk_ = ok_->geometry();
    templateCancel_ = cancel_->geometry();
    // With auto-default off, focus alone does not make a button the default; keyPressEvent decides
    // what Enter does.
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { OnCancel(); });
}

// Stops any pending close timer before the members go away; its callback captures this.
CMessageBoxDlg::~CMessageBoxDlg() { timers_.KillAll(); }

std::unique_ptr<CMessageBoxDlg> CMessageBoxDlg::CMessageBoxDlgWithText(const QString& text, unsigned style, const QString& caption,
                                                       int msOrKind)
{
    // Always parentless; unlike SetContent, this keeps the caller's caption.
    auto box = std::make_unique<CMessageBoxDlg>(nullptr);
    box->content_ = text;
    box->style_ = style;
    box->caption_ = caption;
    box->msOrKind_ = msOrKind;
    return box;
}

void CMessageBoxDlg::SetContent(const QString& text, unsigned style, const QString&, int msOrKind)
{
    content_ = text;
    style_ = style;
    // The caption argument is ignored, and the caption is always the application name before the
    // plan applies the code.
    caption_ = QString::fromUtf8(MessageBoxAppName);
    msOrKind_ = msOrKind;
}

void CMessageBoxDlg::OnInitDialog()
{
    // The plan is taken at show time from the stored inputs and the current LanguageFlag, so a
    // language change after SetContent still shows in the box.
    plan_ = PlanMessageBox(style_, msOrKind_, caption_.toStdString(), LanguageFlag.load());
    // FitText must come before centring: it places the buttons from their template geometry and
    // sets the final width() that CentreHorizontally uses.
    FitText();
    setWindowTitle(QString::fromStdString(plan_.caption));
    ok_->setText(QString::fromStdString(plan_.okText));
    cancel_->setText(QString::fromStdString(plan_.cancelText));
    ok_->setVisible(plan_.showOk);
    cancel_->setVisible(plan_.showCancel);
    if (plan_.centreOk) CentreHorizontally(ok_, width());
    if (plan_.centreCancel) CentreHorizontally(cancel_, width());
    (plan_.showOk ? ok_ : cancel_)->setFocus();
    // A timeout of 0 arms no timer; negative codes plan 0, so those boxes wait for the user.
    if (plan_.timeoutMs > 0) timers_.SetTimer(CloseTimerId, plan_.timeoutMs);
}

void CMessageBoxDlg::FitText()
{
    // The margin is 7 horizontal dialog units converted to pixels with the template font's base
    // units.
    const int margin = DialogUnitsToPixels(QSize(TextMarginDlu, 0), BaseUnitsFor(MessageBoxTemplate().fontFace,
                                                                                  MessageBoxTemplate().fontPoints))
                           .width();
    const MessageTextFit fit = FitMessageText(content_, text_->font(), templateSize_.width(), margin, templateText_.height(),
                                              MaxBoxWidth(templateSize_.width()));
    // The box only grows taller, never shorter than the template. wider is 0 unless the text
    // forced a wider box, because FitMessageText never goes below the template width.
    const int taller = std::max(0, fit.textHeight - templateText_.height());
    const int wider = fit.width - templateSize_.width();
    setFixedSize(fit.width, templateSize_.height() + taller);
    text_->setGeometry(margin, templateText_.y(), fit.width - 2 * margin, templateText_.height() + taller);
    // The buttons keep their places below the text and their pair stays in the middle.
    ok_->setGeometry(templateOk_.translated(wider / 2, taller));
    cancel_->setGeometry(templateCancel_.translated(wider / 2, taller));
    // The label does not wrap, so these joined breaks are the only line breaks shown.
    text_->setText(fit.lines.join(QLatin1Char('\n')));
}

int CMessageBoxDlg::DoModal()
{
    // Reset on every run, so a reused box starts again from IDCANCEL.
    result_ = IDCANCEL;
    OnInitDialog();
    exec();
    // Stops the timers again, whatever ended exec.
    timers_.KillAll();
    return result_;
}

void CMessageBoxDlg::Finish(int result)
{
    timers_.KillAll();
    result_ = result;
    // done ends exec with the same value that is stored in result_.
    done(result);
}

void CMessageBoxDlg::OnOK() { Finish(plan_.okResult); }
void CMessageBoxDlg::OnCancel() { Finish(plan_.cancelResult); }
void CMessageBoxDlg::OnCloseTimer() { Finish(plan_.timeoutResult); }

void CMessageBoxDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    // With Cancel focused, Enter answers cancelResult. Otherwise it answers okResult, even when OK
    // is hidden: MB_QUIT's okResult is IDCANCEL.
    case Qt::Key_Enter:
        // Enter presses the button that has the focus, else OK.
        if (cancel_->hasFocus()) OnCancel();
        else OnOK();
        return;
    case Qt::Key_Escape:
        OnCancel();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

int DoMessageBox(const QString& text, unsigned style, int promptId)
{
    // The box lives on the stack and has no parent. promptId goes in as msOrKind, so a positive
    // value also sets the close time.
    CMessageBoxDlg box(nullptr);
    box.SetContent(text, style, QString(), promptId);
    return box.DoModal();
}

int TimedMessageBox(QWidget*, const QString& text, const QString&, unsigned style, int, int msOrKind)
{
    // The owner, caption and language arguments are dropped; the caption comes from msOrKind.
    return DoMessageBox(text, style, msOrKind);
}
