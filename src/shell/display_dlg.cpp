/*
 * Runs a non-modal, always-on-top progress window for device transfers and for a factory reset,
 * published through the globals ProgressDialog and ProgressDialogBar. ShowProgress disables one
 * window chosen by the owner mode, sets the text and starts a timer. Each OnProgressTimer tick
 * blinks the text while TransferBusy is 1 and ends the window once it reads 0. SetFactoryMode has
 * to come before ShowProgress, because HideProgress clears it. After DestroyProgress, later shows
 * do nothing.
 */
#include "shell/display_dlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "controls/font_static.h"
#include "controls/gradient_progress.h"
#include "link/link_state.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/close_on_signal.h"
#include "platform/gui/dialog_look.h"

// Set by the constructor and cleared by the destructor only while they still point at this dialog
// and its bar.
CDisplayDlg* ProgressDialog = nullptr;
CGradientProgressCtrl* ProgressDialogBar = nullptr;

namespace {

constexpr std::uint32_t DialogBrush = 0xE5E5E5;
constexpr std::uint32_t TextBackground = 0xE6E6E6;
constexpr int TextHeight = 18;
constexpr unsigned TextStyle = 0x21;

const DialogTemplate& ProgressTemplate()
{
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = CDisplayDlg::TemplateId;
        d.dlu = QSize(191, 50);
        d.fontFace = QStringLiteral("Arial");
        d.fontPoints = 10;
        d.controls = {
            {CDisplayDlg::TextId, QStringLiteral("CFontStatic"), QString(), QRect(22, 10, 136, 12), 0},
            {CDisplayDlg::BarId, QStringLiteral("CGradientProgressCtrl"), QString(), QRect(22, 30, 136, 10), 0},
        };
        return d;
    }();
    return t;
}

QString Cn(const char* simplified) { return QString::fromStdString(UiText(simplified)); }

}  // namespace

CDisplayDlg::CDisplayDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint), owner_(owner),
      timers_([this](unsigned id) {
          if (id == ProgressTimerId) OnProgressTimer();
      })
{
    setWindowTitle(QStringLiteral("Data transmission"));
    setModal(false);
    BuildDialog(this, ProgressTemplate(), [](const DialogControl& c, QWidget* parent) -> QWidget* {
        if (c.kind == u"CFontStatic") return new CFontStatic(parent);
        if (c.kind == u"CGradientProgressCtrl") return new CGradientProgressCtrl(parent);
        return nullptr;
    });
    ApplyDialogLook(this, ProgressTemplate().fontPoints, DialogBrush);
    text_ = static_cast<CFontStatic*>(GetDlgItem(this, TextId));
    bar_ = static_cast<CGradientProgressCtrl*>(GetDlgItem(this, BarId));
    text_->SetTextStyle(QString(), TextHeight, DarkBlue, TextStyle);
    text_->SetBkColor(TextBackground);
    englishText_ = QStringLiteral("Data transmission");
    chineseText_ = Cn("数据正在传输中");
    hide();
    ProgressDialog = this;
    ProgressDialogBar = bar_;
}

CDisplayDlg::~CDisplayDlg()
{
    timers_.KillAll();
    if (disabled_) disabled_->setEnabled(true);
    if (ProgressDialog == this) ProgressDialog = nullptr;
    if (ProgressDialogBar == bar_) ProgressDialogBar = nullptr;
}

// OwnerView disables the owner. Otherwise factory mode asks the advanced_ callback and other modes
// the presetList_ callback, and a missing callback disables nothing.
QWidget* CDisplayDlg::WindowToDisable() const
{
    if (ownerMode_ == OwnerView) return owner_;
    if (factoryMode_) return advanced_ ? advanced_() : nullptr;
    return presetList_ ? presetList_() : nullptr;
}

void CDisplayDlg::ShowProgress(int ownerMode)
{
    if (destroyed_) return;
    ownerMode_ = ownerMode;
    // A fallback spot, kept only when neither the owner's window nor a primary screen gives a
    // valid area.
    move(500, 400);
    const bool chinese = LanguageFlag.load() != 0;
    if (factoryMode_) {
        text_->SetText(chinese ? QStringLiteral("正在恢复出厂设置") : QStringLiteral("Load factory defaults"));
        setWindowTitle(chinese ? QStringLiteral("高级") : QStringLiteral("Advanced"));
    } else {
        // The Chinese text follows the language shown now (simplified or traditional).
        chineseText_ = Cn("数据正在传输中");
        text_->SetText(chinese ? chineseText_ : englishText_);
        setWindowTitle(chinese ? Cn("数据传输") : QStringLiteral("Data transmission"));
    }
    // The window that was disabled is the one enabled again at the hide, even when the sources
    // answer differently by then.
    if (disabled_ && disabled_ != WindowToDisable()) disabled_->setEnabled(true);
    disabled_ = WindowToDisable();
    if (disabled_) disabled_->setEnabled(false);

    // Centred over the owner when it is shown, else on the screen.
    QRect area;
    if (owner_ && owner_->isVisible()) area = owner_->window()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen()) area = screen->availableGeometry();
    if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
    blinkPhase_ = 1;
    text_->SetTextColor(DarkBlue);
    show();
    timers_.SetTimer(ProgressTimerId, ProgressTimerMs);
}

void CDisplayDlg::HideProgress()
{
    timers_.KillTimer(ProgressTimerId);
    if (disabled_) disabled_->setEnabled(true);
    disabled_ = nullptr;
    ownerMode_ = 0;
    factoryMode_ = 0;
    blinkPhase_ = 0;
    hide();
}

void CDisplayDlg::SetFactoryMode()
{
    factoryMode_ = 1;
    bar_->SetRange(0, FactoryUpper);
    bar_->SetPos(0);
    tickPosition_ = 0;
}

// Hides the window, stops every timer and sets destroyed_, so ShowProgress returns at once from
// then on; nothing here clears the mark.
void CDisplayDlg::DestroyProgress()
{
    HideProgress();
    timers_.KillAll();
    destroyed_ = true;
}

void CDisplayDlg::OnProgressTimer()
{
    if (TransferBusy.load() == 1) {
        blinkPhase_ = blinkPhase_ ? 0 : 1;
        text_->SetTextColor(blinkPhase_ ? DarkBlue : Red);
        if (factoryMode_) {
            tickPosition_ = bar_->GetPos();
            // In factory mode the bar advances one step per tick but stops two short of the top
            // until the transfer ends.
            if (tickPosition_ < bar_->GetRangeUpper() - 2) ++tickPosition_;
            bar_->SetPos(tickPosition_);
        }
        return;
    }
    if (TransferBusy.load() != 0) return;  // only 0 ends a transfer
    if (!factoryMode_) {
        HideProgress();
        return;
    }
    // After the end the bar jumps to the top and the count runs on past it: the first tick sets
    // upper and then upper + 1, and the window hides on the tick that reaches upper + 11, the
    // eleventh after the end.
    const int upper = bar_->GetRangeUpper();
    if (tickPosition_ < upper) {
        tickPosition_ = upper;
        bar_->SetPos(upper);
    }
    ++tickPosition_;
    if (tickPosition_ > upper + 10) HideProgress();
}

// Empty, so Escape and other reject paths never close or hide the dialog.
void CDisplayDlg::reject() {}

// Enter and Escape only move the focus to the dialog.
void CDisplayDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        setFocus();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CDisplayDlg::closeEvent(QCloseEvent* event)
{
    // The user cannot close it; a stop signal ends the program, and the window goes with it.
    if (!CloseOnSignal::Stopping()) {
        event->ignore();
        return;
    }
    HideProgress();
    event->accept();
}
