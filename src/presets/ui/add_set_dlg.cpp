/*
 * Runs the frameless settings panel with two pages: page 0 shows the password, page-1 and language
 * buttons, page 1 the six numbered preset buttons and the way back. Numbered buttons recall a
 * machine preset through the link and mark it, with m_nNumbered holding the marked index from 0.
 * Link messages given to OnMessage keep the marks and the connect button in step, and an accepted
 * access code ends the panel with IDOK and m_bUnlocked 1.
 */
#include "presets/ui/add_set_dlg.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWindow>

#include "controls/bit_button.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/resources.h"
#include "presets/preset_link_port.h"
#include "presets/ui/add_pw_dlg.h"
#include "presets/ui/modal_run.h"
#include "protocol/link_messages.h"
#include "protocol/view_port.h"
#include "protocol/worker_messages.h"

namespace {

constexpr DialogBaseUnits SystemUnits{8, 16};
constexpr int PresetSlots = 6;

// The template gives no places: a column of buttons per page.
QRect Place(int id)
{
    auto at = [](int x, int y, int w, int h) { return DialogUnitsToPixels(QRect(x, y, w, h), SystemUnits); };
    // Ten numbered ids fill two columns 78 units apart and rows 36 units apart: index 3 lands at x
    // 98, y 76.
    if (id >= CAddSet_Dlg::FirstNumberedId && id < CAddSet_Dlg::FirstNumberedId + 10) {
        const int i = id - CAddSet_Dlg::FirstNumberedId;
        return at(20 + (i % 2) * 78, 40 + (i / 2) * 36, 70, 28);
    }
    switch (id) {
    case CAddSet_Dlg::ConnectId: return at(20, 280, 146, 24);
    case CAddSet_Dlg::MinimizeId: return at(158, 4, 10, 10);
    case CAddSet_Dlg::CloseId: return at(172, 4, 10, 10);
    case CAddSet_Dlg::PasswordId: return at(20, 120, 146, 28);
    case CAddSet_Dlg::ToPage1Id: return at(20, 160, 146, 28);
    case CAddSet_Dlg::ToPage0Id: return at(20, 256, 146, 20);
    case CAddSet_Dlg::LanguageId: return at(20, 80, 146, 28);
    default: return {};
    }
}

}  // namespace

CAddSet_Dlg::CAddSet_Dlg(SettingsPanelHost& host, PresetLinkPort& link, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), host_(host), link_(link)
{
    resize(DialogUnitsToPixels(QSize(187, 316), SystemUnits));
    ApplyDialogLook(this, 10);
    // Each id gets one button, kept in buttons_ and dispatched by id on click; a numbered id
    // becomes slot n = offset + 1.
    const int ids[] = {2830, 2829, 2828, 2827, 2826, 2825, 2824, 2822, 2823, 2831, 2833, 2834, 2832, 2820, 2835, 2819, 2821};
    for (int id : ids) {
        auto* b = new CBitButton(this);
        b->setGeometry(Place(id));
        SetDlgCtrlID(b, id);
        buttons_[id] = b;
        connect(b, &CBitButton::clicked, this, [this, id] {
            if (id >= FirstNumberedId && id < FirstNumberedId + 10) RecallNumbered(id - FirstNumberedId + 1);
            else if (id == ConnectId) OnConnect();
            else if (id == MinimizeId) OnMinimize();
            else if (id == CloseId) OnClose();
            else if (id == PasswordId) OnPassword();
            else if (id == ToPage1Id) OnPage1();
            else if (id == ToPage0Id) OnPage0();
            else if (id == LanguageId) OnLanguage();
        });
    }
}

CBitButton* CAddSet_Dlg::Button(int id) const
{
    // nullptr for an id the constructor made no button for; only UnmarkNumbered checks for it.
    const auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

bool CAddSet_Dlg::OnInitDialog()
{
    // Each opening starts locked with marker index 0; the page is left as m_nPage last held it.
    m_bUnlocked = 0;
    m_nNumbered = 0;
    const QImage size = LoadBitmapResource(875);
    if (!size.isNull()) resize(size.size());
    ApplySkins();
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setWindowTitle(QString::fromUtf8(ModelNameCopy));
    ShowPage();
    return true;
}

void CAddSet_Dlg::ApplySkins()
{
    const bool english = LanguageFlag.load() == 0;
    Button(LanguageId)->SetBitmaps(878, 879, 880, 881, 882, 883);
    if (english) {
        Button(ConnectId)->SetBitmaps(890, 891, 891, 892, 893, 893);
        Button(ToPage0Id)->SetBitmaps(894, 895, 895);
        Button(PasswordId)->SetBitmaps(927, 928, 929);
        Button(ToPage1Id)->SetBitmaps(932, 933, 933);
    } else {
        Button(ConnectId)->SetBitmaps(884, 885, 885, 886, 887, 887);
        Button(ToPage0Id)->SetBitmaps(888, 889, 889);
        Button(PasswordId)->SetBitmaps(924, 925, 926);
        Button(ToPage1Id)->SetBitmaps(930, 931, 931);
    }
    for (int i = 0; i < PresetSlots; ++i) {
        // English skins the first four slots from 916/920 on, the rest and all Chinese from
        // 896/906: English slot 3 gets 918/922, slot 5 gets 900/910.
        const unsigned normal = english && i < 4 ? 916 + i : 896 + i;
        const unsigned other = english && i < 4 ? 920 + i : 906 + i;
        Button(FirstNumberedId + i)->SetBitmaps(normal, other, other, other, other, other);
    }
    Button(MinimizeId)->SetBitmaps(934, 935, 935);
    Button(CloseId)->SetBitmaps(936, 937, 937);
}

void CAddSet_Dlg::ShowPage()
{
    const bool page1 = m_nPage == 1;
    for (int i = 0; i < PresetSlots; ++i) Button(FirstNumberedId + i)->setVisible(page1);
    Button(ToPage0Id)->setVisible(page1);
    for (int id : {PasswordId, ToPage1Id, LanguageId}) Button(id)->setVisible(!page1);
    Button(LanguageId)->SetCheck(LanguageFlag.load() != 0);
}

void CAddSet_Dlg::OnPage1()
{
    m_nPage = 1;
    ShowPage();
    update();
}

void CAddSet_Dlg::OnPage0()
{
    m_nPage = 0;
    ShowPage();
    update();
}

void CAddSet_Dlg::UnmarkNumbered()
{
    // Clears the check of the button at the current marker index; the index itself stays.
    if (CBitButton* b = Button(FirstNumberedId + m_nNumbered)) b->SetCheck(false);
}

void CAddSet_Dlg::MarkNumbered(int n)
{
    // Unmarking first leaves only the new slot's button checked.
    UnmarkNumbered();
    m_nNumbered = n - 1;
    Button(FirstNumberedId + m_nNumbered)->SetCheck(true);
}

void CAddSet_Dlg::RecallNumbered(int n)
{
    // Slots outside 1..6 do nothing.
    if (n < 1 || n > PresetSlots) return;
    // Without a connection the user gets a notice and nothing is read or marked.
    if (!link_.DeviceConnected()) {
        const bool chinese = LanguageFlag.load() != 0;
        MainViewPort().ShowNotice(chinese ? "连接失败  请检查USB线缆是否插好或重启计算机和设备后再尝试连接!" : "Connection failure!", 0);
        return;
    }
    link_.ReadLiveImage(n);
    // Marked at once on the request; OnRowsReadDone marks the slot again when its read is reported
    // done.
    MarkNumbered(n);
}

void CAddSet_Dlg::OnConnect()
{
    // The host toggles the link and answers the new state; a disconnect also clears the slot mark.
    if (host_.ToggleConnectionAndGetState()) {
        Button(ConnectId)->SetCheck(true);
    } else {
        Button(ConnectId)->SetCheck(false);
        UnmarkNumbered();
    }
}

void CAddSet_Dlg::OnRowsReadDone(int slot)
{
    // Slots outside 1..6, such as 0 for the live image, leave the marks as they are.
    if (slot >= 1 && slot <= PresetSlots) MarkNumbered(slot);
}

void CAddSet_Dlg::OnLinkFailed()
{
    Button(ConnectId)->SetCheck(false);
    UnmarkNumbered();
}

void CAddSet_Dlg::OnPassword()
{
    // A refused or closed code dialog leaves the panel open and locked.
    CAdd_PW_Dlg code(this);
    code.DoModal();
    if (code.m_bAccepted == 1) {
        m_bUnlocked = 1;
        done(IDOK);
    }
}

void CAddSet_Dlg::OnLanguage()
{
    // Flips between 0 and 1; any nonzero value becomes 0.
    LanguageFlag = LanguageFlag.load() == 0 ? 1 : 0;
    Button(LanguageId)->SetCheck(LanguageFlag.load() != 0);
    ApplySkins();
    host_.ApplyLanguage();
}

// The shared progress window stays as it is: it belongs to the view.
void CAddSet_Dlg::OnClose()
{
    // While the progress window shows, close is ignored.
    if (host_.ProgressShown()) return;
    done(IDCANCEL);
}

int CAddSet_Dlg::DoModal()
{
    OnInitDialog();
    return RunModal(*this);
}

std::intptr_t CAddSet_Dlg::OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t)
{
    if (msg == WM_ROWS_READ_DONE) OnRowsReadDone(static_cast<int>(wParam));
    else if (msg == WM_LINK_FAILED) OnLinkFailed();
    return 0;
}

void CAddSet_Dlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Page 0 draws bitmap 877, page 1 draws 875 in Chinese and 876 in English; a missing bitmap
    // draws nothing.
    const int id = m_nPage == 0 ? 877 : (LanguageFlag.load() != 0 ? 875 : 876);
    const QImage background = LoadBitmapResource(id);
    if (!background.isNull()) p.drawImage(0, 0, background);
}

// A press anywhere on the panel moves it.
void CAddSet_Dlg::mousePressEvent(QMouseEvent*)
{
    if (QWindow* w = windowHandle()) w->startSystemMove();
}

void CAddSet_Dlg::keyPressEvent(QKeyEvent* event)
{
    // Enter, Return and Esc only focus the panel and every key is accepted, so no key closes it or
    // presses a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) setFocus();
    event->accept();
}
