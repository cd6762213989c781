/*
 * Runs the frameless access-code dialog: the constructor places the close, minimize, code edit and
 * OK controls in 8 by 16 dialog units, OnInitDialog resets the result and skins them, and OnOK
 * compares the typed code with AccessCode. DoModal always initializes before the modal loop, so
 * each run starts unaccepted with an empty edit; the caller reads m_bAccepted, not the return
 * code.
 */
#include "presets/ui/add_pw_dlg.h"

#include <QKeyEvent>

#include "controls/bit_button.h"
#include "controls/password_edit.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/resources.h"
#include "presets/ui/modal_run.h"
#include "protocol/view_port.h"

namespace {
constexpr DialogBaseUnits SystemUnits{8, 16};
QRect Pixels(int x, int y, int w, int h) { return DialogUnitsToPixels(QRect(x, y, w, h), SystemUnits); }
}  // namespace

CAdd_PW_Dlg::CAdd_PW_Dlg(QWidget* parent) : QDialog(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // Template size in dialog units; OnInitDialog replaces it with bitmap 939's size when that
    // loads.
    resize(DialogUnitsToPixels(QSize(187, 194), SystemUnits));
    close_ = new CBitButton(this);
    close_->setGeometry(Pixels(118, 7, 8, 10));
    minimize_ = new CBitButton(this);
    minimize_->setGeometry(Pixels(107, 9, 8, 10));
    edit_ = new CPassWordEdit(this);
    edit_->setGeometry(Pixels(22, 38, 93, 12));
    edit_->setEchoMode(QLineEdit::Password);
    edit_->setAlignment(Qt::AlignCenter);
    ok_ = new CBitButton(this);
    ok_->setGeometry(Pixels(26, 59, 77, 10));
    SetDlgCtrlID(close_, CloseId);
    SetDlgCtrlID(minimize_, MinimizeId);
    SetDlgCtrlID(edit_, EditId);
    SetDlgCtrlID(ok_, IDOK);
    ApplyDialogLook(this, 10);
    connect(ok_, &CBitButton::clicked, this, [this] { OnOK(); });
    connect(close_, &CBitButton::clicked, this, [this] { OnClose(); });
    connect(minimize_, &CBitButton::clicked, this, [this] { OnMinimize(); });
}

bool CAdd_PW_Dlg::OnInitDialog()
{
    const QImage size = LoadBitmapResource(939);
    if (!size.isNull()) resize(size.size());
    // Reset here so a rerun never keeps an earlier acceptance.
    m_bAccepted = 0;
    edit_->setMaxLength(6);
    edit_->clear();
    // A nonzero language flag picks the Chinese OK skins 940/941, zero the English 942/943.
    const bool chinese = LanguageFlag.load() != 0;
    if (chinese) ok_->SetBitmaps(940, 941, 941);
    else ok_->SetBitmaps(942, 943, 943);
    minimize_->SetBitmaps(934, 935, 935);
    close_->SetBitmaps(944, 944, 944);
    close_->SetCheck(false);
    minimize_->SetCheck(false);
    ok_->SetCheck(false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setWindowTitle(QString::fromUtf8(ModelNameCopy));
    edit_->setFocus();
    return true;
}

void CAdd_PW_Dlg::OnOK()
{
    m_bAccepted = edit_->text() == QString::fromUtf8(AccessCode) ? 1 : 0;
    if (m_bAccepted == 0) {
        const bool chinese = LanguageFlag.load() != 0;
        MainViewPort().ShowNotice(chinese ? UiText("密码错误!") : "Password error!", 0);
        edit_->setFocus();
    }
    // IDOK ends the dialog even after a wrong code, so only m_bAccepted tells the result.
    done(IDOK);
}

int CAdd_PW_Dlg::DoModal()
{
    OnInitDialog();
    return RunModal(*this);
}

// Enter in the code edit runs OK (the edit passes it on as a key it does not take); Esc only gives
// the dialog the focus.
void CAdd_PW_Dlg::keyPressEvent(QKeyEvent* event)
{
    // Enter counts only while the edit has focus; elsewhere it goes to QDialog's default handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() == edit_) {
        OnOK();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        setFocus();
        return;
    }
    QDialog::keyPressEvent(event);
}
