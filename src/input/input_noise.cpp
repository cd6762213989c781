// The advanced input settings dialog: what each control writes into the level and option rows and
// what it asks the view to send.
#include "input/input_noise.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

#include "controls/bit_button.h"
#include "controls/combo_button.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "model/input_options.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "model/ui_text.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/gdi.h"
#include "platform/gui/resources.h"
#include "protocol/device_frame.h"
#include "resources/gui_objects.h"
#include "shell/dialog_view_ops.h"

// The destructor clears this only while it still points at the dialog being destroyed, so a newer
// dialog's registration survives an older one closing.
CInputNoise* AdvancedSettingsWnd = nullptr;

namespace {

// Where the controls sit on the dialog's art (pixels); the labels are painted beside them.
const QRect AttenuationPlace{132, 38, 96, 24};
const QRect SwitchPlace{151, 84, 63, 21};
// One shared place for the controls that stay hidden; they overlap there unseen.
const QRect HiddenPlace{8, 8, 80, 22};

// Any non-zero flag counts as Chinese for the title and list text, while the background is picked
// by the clamped flag itself.
bool Chinese() { return LanguageFlag.load() != 0; }

}  // namespace

// Every control is created here, before OnInitDialog looks them up by id. All four spins are
// hidden; each still holds the value and range behind its buddy edit.
CInputNoise::CInputNoise(DialogViewOps& view, CKTV_Data* model, QWidget* parent)
    : QDialog(parent), view_(view), model_(model)
{
    setFixedSize(Width, Height);
    setFont(MakeFont(QStringLiteral("Arial"), -9));
    for (int id : {int(LevelEdit), int(AttenuationEdit), int(TimeEdit), int(ThresholdEdit)})
        CreateControl<CNumEdit>(this, id, id == AttenuationEdit ? AttenuationPlace : HiddenPlace)->setAlignment(Qt::AlignCenter);
    for (int id : {int(LevelSpin), int(AttenuationSpin), int(TimeSpin), int(ThresholdSpin)})
        CreateControl<CNumSpin>(this, id, QRect(0, 0, 14, 22))->hide();
    // Level, time and threshold are both hidden and disabled, leaving attenuation as the only
    // editable setting.
    for (int id : {int(LevelEdit), int(TimeEdit), int(ThresholdEdit)}) {
        Edit(id)->hide();
        Edit(id)->setEnabled(false);
    }
    switch_ = CreateControl<CBitButton>(this, GateSwitch, SwitchPlace);
    sourceButton_ = CreateControl<CComBoxBtn>(this, SourceButton, QRect(132, 8, 96, 22));
    sourceButton_->hide();
    sourceButton_->setEnabled(false);
    // Only the switch is wired by a signal; the edits and spins reach OnCommand as WM_COMMAND
    // through OnMessage.
    QObject::connect(switch_, &QAbstractButton::clicked, this, [this] { OnCommand(GateSwitch); });
    OnInitDialog();
}

CInputNoise::~CInputNoise()
{
    // The view only tests the pointer: it must not outlive the dialog.
    if (AdvancedSettingsWnd == this) AdvancedSettingsWnd = nullptr;
}

// Null when the id is not a child of that type; SetUpSetting dereferences the result, so only ids
// created in the constructor may be passed.
CNumEdit* CInputNoise::Edit(int id) const { return dynamic_cast<CNumEdit*>(GetDlgItem(this, id)); }
CNumSpin* CInputNoise::Spin(int id) const { return dynamic_cast<CNumSpin*>(GetDlgItem(this, id)); }

// Makes the spin the edit's buddy. The spin holds the integer within [low, high]; the edit shows
// it at scale 1 with the given offset, kind and unit, and limit caps the typed characters.
void CInputNoise::SetUpSetting(int editId, int spinId, int low, int high, double offset, const char* unit, int kind,
                               int limit)
{
    CNumEdit* edit = Edit(editId);
    CNumSpin* spin = Spin(spinId);
    spin->SetBuddy(edit);
    spin->SetRange(low, high);
    edit->SetScale(1.0);
    edit->SetOffset(offset);
    edit->SetKind(kind, QString::fromLatin1(unit));
    edit->setMaxLength(limit);
    edit->setFont(UiFont(FontArial16));
}

// Registration comes first, then the background, list and settings, and last the values from the
// rows.
void CInputNoise::OnInitDialog()
{
    AdvancedSettingsWnd = this;
    setWindowTitle(Chinese() ? QString::fromStdString(UiText("高级设置")) : QStringLiteral("Advanced settings"));
    // Flag values above 2 take the last background; for example, flag 5 is clamped to 2, the
    // Traditional Chinese art.
    const int language = std::clamp(LanguageFlag.load(), 0, 2);
    background_ = LoadBitmapResource(Backgrounds[static_cast<std::size_t>(language)]);

    sourceButton_->SetBitmaps(1273, 1274);
    sourceButton_->CreateDropList(this, SourceList);
    sourceButton_->EnableMouseMoveNotify(true);

    // Ranges and offsets per setting: attenuation 0..100 with offset 100, level 0..120 and
    // threshold 0..80 with offset 120, time 2..30 with offset 1.
    SetUpSetting(AttenuationEdit, AttenuationSpin, 0, 100, 100.0, "dB", 38, 8);
    SetUpSetting(LevelEdit, LevelSpin, 0, 120, 120.0, "", 26, 8);
    SetUpSetting(TimeEdit, TimeSpin, 2, 30, 1.0, "s", 20, 6);
    SetUpSetting(ThresholdEdit, ThresholdSpin, 0, 80, 120.0, "dBu", 23, 8);

    switch_->SetBitmaps(GateOffBitmap, GateOffBitmap, GateOffBitmap, GateOnBitmap, GateOnBitmap, GateOnBitmap);
    RefreshFromSystemRows();
}

void CInputNoise::RefreshFromSystemRows()
{
    // A byte beyond the edit's range (device or file) is shown at its limit, never refused.
    Spin(AttenuationSpin)->SetPos(Attenuation());
    switch_->SetCheck(NoiseGateOn());
}

// Each code from SecondSourceEntries indexes both seven-entry name tables, so the codes must lie
// in 0..6.
void CInputNoise::BuildSourceList()
{
    const bool cn = Chinese();
    const int s = SystemRows.inputRow[0];
    sourceButton_->ResetContent();
    for (int code : SecondSourceEntries(s)) {
        static const char* const En[7] = {"S/PDIF", "Hi.Level", "Phone", "AUX", "AUX", "AUX", "OFF"};
        static const char* const Cn[7] = {"数字", "高电平", "蓝牙", "低电平", "低电平", "低电平", "关闭"};
        const auto at = static_cast<std::size_t>(code);
        sourceButton_->AddString(cn ? QString::fromStdString(UiText(Cn[at])) : QString::fromLatin1(En[at]));
    }
    const int r = SystemRows.optionRow[4];
    // A stored second source equal to the current one is rewritten in the row as 6, the OFF entry.
    // For example, source 3 with optionRow[4] = 3 becomes 6 before the selection is looked up.
    if (r == s) SystemRows.optionRow[4] = 6;
    sourceButton_->SetCurSel(SecondSourceEntry(s, r));
}

// Uses the same SecondSourceEntries as the list, so index k maps back to the k-th code shown.
// Indexes outside 0..3 give -1. Nothing is written or sent.
void CInputNoise::OnSourcePicked(int index)
{
    const std::array<int, 4> entries = SecondSourceEntries(SystemRows.inputRow[0]);
    picked_ = index >= 0 && index < 4 ? entries[static_cast<std::size_t>(index)] : -1;
}

// Flips from the button's own check state rather than from the row, then writes the row and asks
// the view for system row 5.
void CInputNoise::ToggleNoiseGate()
{
    const bool on = !switch_->GetCheck();
    switch_->SetCheck(on);
    SetNoiseGate(on);
    view_.RequestSystemRow5(1);
}

// The matching setter stores the spin's value and says which send is due. None returns with the
// spin untouched and nothing sent. Otherwise the option row goes out as a system item, and any
// other answer requests row 5.
void CInputNoise::Apply(int spinId)
{
    CNumSpin* spin = Spin(spinId);
    const int v = spin->GetPos();
    InputOptionSend send = InputOptionSend::None;
    switch (spinId) {
    case AttenuationSpin: send = SetAttenuation(v); break;
    case LevelSpin: send = SetOptionLevel(v); break;
    case TimeSpin: send = SetOptionTime(v); break;
    case ThresholdSpin: send = SetNoiseGateThreshold(v); break;
    default: return;
    }
    if (send == InputOptionSend::None) return;
    spin->SetPos(v);
    // The attenuation goes out like its companions: storing it alone would leave the device
    // with the old value until something else happened to send the option row.
    if (send == InputOptionSend::OptionRow) view_.SendSystemItem(SysOptionRow, 0);
    else view_.RequestSystemRow5(1);
}

// An edit and its spin lead to the same Apply, keyed by the spin, because the spin holds the
// value.
void CInputNoise::OnCommand(int id)
{
    switch (id) {
    case GateSwitch: ToggleNoiseGate(); break;
    case AttenuationEdit: case AttenuationSpin: Apply(AttenuationSpin); break;
    case LevelEdit: case LevelSpin: Apply(LevelSpin); break;
    case TimeEdit: case TimeSpin: Apply(TimeSpin); break;
    case ThresholdEdit: case ThresholdSpin: Apply(ThresholdSpin); break;
    default: break;
    }
}

std::intptr_t CInputNoise::OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam)
{
    switch (msg) {
    // Only the low word of wParam is the control id.
    case WM_COMMAND: OnCommand(static_cast<int>(wParam & 0xFFFF)); return 0;
    case WM_DROPLIST_PICKED:
        if (wParam == SourceList) OnSourcePicked(static_cast<int>(lParam));
        return 0;
    default: return 0;
    }
}

void CInputNoise::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The dark fill stands in wherever the background bitmap is missing or smaller than the
    // dialog.
    p.fillRect(rect(), QColor(30, 33, 40));
    if (!background_.isNull()) p.drawImage(0, 0, background_);
}

void CInputNoise::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc only take the focus: neither closes the dialog, so a typed value is never
    // thrown away by a stray key. The close box closes it.
    switch (event->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape:
        setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    default: QDialog::keyPressEvent(event);
    }
}
