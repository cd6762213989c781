/*
 * A frameless dialog of six machine-preset memory buttons and a close button, laid out in dialog
 * units at 2 pixels per unit. The constructor builds the buttons and sets the shared
 * MemoryRightClickEnabled flag, which OnOK and the destructor clear again. DoModal runs
 * OnInitDialog first, for skins, captions and the current-preset mark, and then the modal run. A
 * left click goes to OnMemory, which asks m_pView to recall or store by m_nMode. A right press
 * arrives through OnMessage as WM_BITBUTTON_RCLICK carrying the button id, and OnBitButtonRClick
 * then deletes the name.
 */
#include "presets/ui/load_save_dlg.h"

#include <QKeyEvent>
#include <QPainter>

#include "controls/bit_button.h"
#include "model/names.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/resources.h"
#include "platform/gui/ui_style.h"
#include "presets/machine_presets.h"
#include "presets/preset_names.h"
#include "presets/preset_state.h"
#include "presets/ui/dialog_support.h"
#include "presets/ui/modal_run.h"
#include "presets/ui/preset_skin.h"
#include "resources/gui_objects.h"

namespace {

// System 10 dialog units: 8 x 16 pixels per 4 x 8 units.
constexpr DialogBaseUnits SystemUnits{8, 16};

// For example, the dialog's 230 x 135 units become 460 x 270 pixels, the size of the painted
// memory background.
QRect Pixels(int x, int y, int w, int h) { return DialogUnitsToPixels(QRect(x, y, w, h), SystemUnits); }

}  // namespace

CLoadSaveDlg::CLoadSaveDlg(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    InstallPresetSkin();
    // The query reads the flag each time it is called, so the memory buttons answer a right press
    // only while the flag is nonzero.
    CBitButton::SetPresetDialogOpenQuery([] { return MemoryRightClickEnabled.load() != 0; });
    setFixedSize(DialogUnitsToPixels(QSize(230, 135), SystemUnits));
    close_ = new CBitButton(this);
    close_->setGeometry(Pixels(215, 2, 13, 9));
    SetDlgCtrlID(close_, IDOK);
    connect(close_, &CBitButton::clicked, this, [this] { OnOK(); });
    // The template's Cancel button lies outside the client area, hidden and disabled: not made.
    const int xs[3] = {27, 91, 154};
    // Buttons 1 to 3 form the upper row at y 62 and buttons 4 to 6 the lower row at y 89, with the
    // column taken from xs[(k-1)%3]; for example, k = 5 lands at x 91, y 89 with id 2823.
    for (int k = 1; k <= 6; ++k) {
        auto* b = new CBitButton(this);
        b->setGeometry(Pixels(xs[(k - 1) % 3], k <= 3 ? 62 : 89, 25, 20));
        SetDlgCtrlID(b, 2818 + k);
        connect(b, &CBitButton::clicked, this, [this, k] { OnMemory(k); });
        memory_[static_cast<std::size_t>(k - 1)] = b;
    }
    MemoryRightClickEnabled = 1;
}

CLoadSaveDlg::~CLoadSaveDlg() { MemoryRightClickEnabled = 0; }

std::string CLoadSaveDlg::WrapText(const std::string& text) const { return ::WrapText(text, m_nWrapWidth); }

// A nonzero m_nMode means recall. LanguageFlag 0 is English, 1 is Chinese, and any other value is
// Traditional.
int CLoadSaveDlg::BackgroundId() const
{
    using namespace PresetSkinId;
    const bool recall = m_nMode != 0;
    switch (LanguageFlag.load()) {
    case 0: return recall ? RecallEnglish : StoreEnglish;
    case 1: return recall ? RecallChinese : StoreChinese;
    default: return recall ? RecallTraditional : StoreTraditional;
    }
}

// When synchronised, caption k is the name field read from preset k's image at PresetImages +
// (k-1)*ImageSize + PresetNameOffset, and an empty name falls back to the default name. When not
// synchronised, the default name is shown without wrapping.
bool CLoadSaveDlg::OnInitDialog()
{
    m_strResult.clear();
    CreateGuiObjects();
    using namespace PresetSkinId;
    close_->SetBitmaps(CloseNormal, CloseHover, ClosePressed);
    for (int k = 1; k <= 6; ++k) {
        CBitButton* b = MemoryButton(k);
        b->setFont(UiFont(FontArial16));
        b->SetMultiLine(true);
        b->SetBitmaps(MemoryNormal, MemoryHover, MemoryHover, MemoryChecked, MemoryChecked, MemoryChecked);
        std::string caption;
        if (SyncedFlag.load() == 1) {
            caption = FieldToString(PresetImages + static_cast<std::size_t>(k - 1) * ImageSize + PresetNameOffset, PresetNameSize);
            if (caption.empty()) caption = DefaultMemoryName(k);
            caption = WrapText(caption);
        } else {
            caption = DefaultMemoryName(k);
        }
        b->setText(Qs(caption));
    }
    UpdateCurrentMark();
    return true;
}

void CLoadSaveDlg::UpdateCurrentMark()
{
    const int current = SystemRows.currentPreset;
    // currentPreset counts from 1; a value outside 1..6 leaves every button unchecked.
    for (int i = 0; i < 6; ++i) memory_[static_cast<std::size_t>(i)]->SetCheck(current - 1 == i);
}

// The mark is refreshed after every action; the caption changes only when the view returns a
// non-empty string.
void CLoadSaveDlg::OnMemory(int k)
{
    if (m_pView == nullptr || k < 1 || k > 6) return;
    m_strResult = m_pView->RecallOrStoreMachinePreset(m_nMode, k);
    UpdateCurrentMark();
    if (!m_strResult.empty()) MemoryButton(k)->setText(Qs(WrapText(m_strResult)));
}

// Turns the id back into k (2818 + k). The button's current caption goes to the view as the name;
// a zero answer leaves the caption and the mark untouched.
void CLoadSaveDlg::OnBitButtonRClick(int id)
{
    const int s = id - 2818;
    if (m_pView == nullptr || s < 1 || s > 6) return;
    const std::string text = MemoryButton(s)->text().toStdString();
    if (m_pView->DeleteMachinePreset(text, s) == 0) return;
    MemoryButton(s)->setText(Qs(WrapText(DefaultMemoryName(s))));
    UpdateCurrentMark();
}

void CLoadSaveDlg::OnOK()
{
    // The flag is cleared before the dialog ends, so no right press is honoured while it closes.
    MemoryRightClickEnabled = 0;
    done(IDOK);
}

int CLoadSaveDlg::DoModal()
{
    OnInitDialog();
    return RunModal(*this);
}

// Only the right-press message is handled, and every message answers 0.
std::intptr_t CLoadSaveDlg::OnMessage(unsigned msg, std::intptr_t, std::intptr_t lParam)
{
    if (msg == WM_BITBUTTON_RCLICK) OnBitButtonRClick(static_cast<int>(lParam));
    return 0;
}

void CLoadSaveDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QImage background = LoadBitmapResource(BackgroundId());
    // If the resource is missing, the background is left unpainted.
    if (!background.isNull()) p.drawImage(0, 0, background);
}

// Keys never reach the dialog's own keyboard handling: Enter and Esc only give it the focus.
void CLoadSaveDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) setFocus();
    event->accept();
}
