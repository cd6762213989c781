/*
 * A dialog of advanced settings, with its controls laid at fixed pixel places over a
 * language-dependent background bitmap. Settings A..C are written to SystemRows.optionRow[5..7]
 * and D and E to levelRow, then sent through the DialogViewOps. The limiter edits write the
 * CKTV_Data output record of the channel row picked in the list. The address and port are checked
 * on Apply and then stored in DeviceIpAddress and DevicePort. Control notices reach OnCommand
 * through signals or OnMessage, and keys pass through eventFilter. The global AdvancedDialogWnd
 * points at the dialog from OnInitDialog until its destruction.
 */
#include "shell/adv_seting.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <algorithm>

#include "controls/bit_button.h"
#include "controls/color_list_ctrl.h"
#include "controls/font_static.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "link/link_state.h"
#include "model/input_choice.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "model/ui_text.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/gdi.h"
#include "platform/gui/resources.h"
#include "platform/gui/ui_style.h"
#include "protocol/device_frame.h"
#include "resources/gui_objects.h"
#include "shell/dialog_messages.h"
#include "shell/dialog_view_ops.h"
#include "shell/dynamics_curve.h"
#include "shell/message_box_dlg.h"
#include "shell/view_state.h"

// Set by OnInitDialog. The destructor resets it to null only while it still points at that dialog.
CAdv_Seting* AdvancedDialogWnd = nullptr;

namespace {

// The system item sent when the WiFi default button is clicked.
constexpr int WifiRestoreItem = 65;
// Matches four dotted decimal octets of 0..255 with no leading zeros. An octet 256 or a written 01
// fails.
const QRegularExpression Ipv4(QStringLiteral(
    "^((25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)\\.){3}(25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)$"));

// Where each control sits on the dialog's art (pixels).
struct Place {
    int id;
    QRect at;
};
// The nine number edits. SpinOf gives each one its spin.
const Place EditPlaces[] = {
    {CAdv_Seting::EditA, {96, 34, 110, 22}},          {CAdv_Seting::EditB, {96, 62, 110, 22}},
    {CAdv_Seting::EditC, {96, 90, 110, 22}},          {CAdv_Seting::EditD, {96, 118, 110, 22}},
    {CAdv_Seting::EditE, {96, 146, 110, 22}},         {CAdv_Seting::ThresholdEdit, {324, 214, 100, 22}},
    {CAdv_Seting::VoltageEdit, {430, 214, 100, 22}},  {CAdv_Seting::AttackEdit, {536, 214, 100, 22}},
    {CAdv_Seting::ReleaseEdit, {642, 214, 100, 22}},
};
const int SpinOf[][2] = {
    {CAdv_Seting::EditA, CAdv_Seting::SpinA},         {CAdv_Seting::EditB, CAdv_Seting::SpinB},
    {CAdv_Seting::EditC, CAdv_Seting::SpinC},         {CAdv_Seting::EditD, CAdv_Seting::SpinD},
    {CAdv_Seting::EditE, CAdv_Seting::SpinE},         {CAdv_Seting::ThresholdEdit, CAdv_Seting::ThresholdSpin},
    {CAdv_Seting::VoltageEdit, CAdv_Seting::VoltageSpin}, {CAdv_Seting::AttackEdit, CAdv_Seting::AttackSpin},
    {CAdv_Seting::ReleaseEdit, CAdv_Seting::ReleaseSpin},
};

// Creates a label owned by parent through Qt's parent-child ownership, in the dialog's text
// colour.
QLabel* Caption(QWidget* parent, const QString& text, const QRect& at)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(at);
    SetTextColour(label, 0xEAE2DE);
    return label;
}

// Both simplified (1) and traditional (2) count as Chinese.
bool Chinese() { return LanguageFlag != 0; }

}  // namespace

void CAdv_ComBox::mousePressEvent(QMouseEvent* event)
{
    // A left click never opens the combo's own list. It sends SourceButton to the parent as a
    // WM_COMMAND, which shows the source menu. Other buttons keep the combo's usual handling.
    if (event->button() == Qt::LeftButton) {
        SendToParent(this, WM_COMMAND, CAdv_Seting::SourceButton, 0);
        return;
    }
    QComboBox::mousePressEvent(event);
}

// The constructor creates every control by id first, then wires the signals, and runs OnInitDialog
// last, since that looks the controls up by id.
CAdv_Seting::CAdv_Seting(DialogViewOps& view, CKTV_Data* model, QWidget* parent)
    : QDialog(parent), view_(view), model_(model)
{
    setFont(MakeFont(QStringLiteral("Arial"), -12));
    for (const Place& p : EditPlaces) {
        CNumEdit* edit = CreateControl<CNumEdit>(this, p.id, p.at);
        // Lets eventFilter see the keys and the focus loss of each number edit.
        edit->installEventFilter(this);
    }
    // Spins are created at (0, 0). SetUpSetting later ties each one to its edit with SetBuddy.
    for (const auto& pair : SpinOf) CreateControl<CNumSpin>(this, pair[1], QRect(0, 0, 14, 22));
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; ++i) Caption(this, QString::fromLatin1(names[i]), QRect(24, 36 + 28 * i, 60, 18));
    const char* limiterEn[] = {"Threshold", "Voltage", "Attack", "Release"};
    const char* limiterCn[] = {"门限", "电压", "启动时间", "释放时间"};
    for (int i = 0; i < 4; ++i)
        Caption(this, Chinese() ? QString::fromUtf8(limiterCn[i]) : QString::fromLatin1(limiterEn[i]),
                QRect(324 + 106 * i, 194, 100, 18));
    Caption(this, Chinese() ? QStringLiteral("IP 地址") : QStringLiteral("IP address"), QRect(24, 290, 160, 18));
    Caption(this, Chinese() ? QStringLiteral("端口") : QStringLiteral("Port"), QRect(200, 290, 80, 18));

    list_ = CreateControl<CColorListCtrl>(this, ChannelList, QRect(324, 30, 204, 160));
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    curve_ = CreateControl<CCOM_EXT_LIMStatic>(this, Curve, QRect(532, 34, 212, 152));
    address_ = CreateControl<QLineEdit>(this, Address, QRect(24, 310, 160, 24));
    // The validator limits only the characters and the length: 15 fits 255.255.255.255. The full
    // check is Ipv4 at Apply.
    address_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,15}")), address_));
    address_->installEventFilter(this);
    CNumEdit* port = CreateControl<CNumEdit>(this, PortEdit, QRect(200, 310, 80, 24));
    port->installEventFilter(this);
    CreateControl<CBitButton>(this, Apply, QRect(292, 310, 70, 24));
    CreateControl<CBitButton>(this, WifiDefault, QRect(372, 310, 150, 24));
    CreateControl<CBitButton>(this, CloseButton, QRect(674, 320, 70, 24));
    CreateControl<CBitButton>(this, SourceButton, QRect(214, 34, 96, 24));
    auto* combo = CreateControl<CAdv_ComBox>(this, SourceCombo, QRect(214, 64, 96, 22));
    combo->hide();  // its clicks stand for the source button's
    CreateControl<CBitButton>(this, LineOption, QRect(278, 212, 18, 18));
    description_ = CreateControl<QLabel>(this, Description, QRect(16, 204, 256, 50));

    connect(list_, &QTableWidget::cellClicked, this, [this](int row, int) { OnRowClicked(row); });
    connect(address_, &QLineEdit::textChanged, this, [this] { OnAddressChanged(); });
    connect(port, &QLineEdit::textEdited, this, [this] { OnPortEdited(); });
    // The five bit buttons route their clicks to OnCommand with their own id.
    for (int id : {int(Apply), int(WifiDefault), int(CloseButton), int(SourceButton), int(LineOption)})
        connect(Button(id), &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
    OnInitDialog();
}

CAdv_Seting::~CAdv_Seting()
{
    // The users only test the pointer: it must not outlive the dialog.
    if (AdvancedDialogWnd == this) AdvancedDialogWnd = nullptr;
}

// Each lookup goes by control id. The dynamic_cast gives null when the id holds a control of
// another type.
CNumEdit* CAdv_Seting::Edit(int id) const { return dynamic_cast<CNumEdit*>(GetDlgItem(this, id)); }
CNumSpin* CAdv_Seting::Spin(int id) const { return dynamic_cast<CNumSpin*>(GetDlgItem(this, id)); }
CBitButton* CAdv_Seting::Button(int id) const { return dynamic_cast<CBitButton*>(GetDlgItem(this, id)); }

const std::array<int, 10>& CAdv_Seting::FocusRing()
{
    // The order StepFocus walks: A..E, the port, then attack, release, threshold, voltage, and
    // back to A.
    static const std::array<int, 10> ring{EditA, EditB, EditC, EditD, EditE, PortEdit, AttackEdit, ReleaseEdit, ThresholdEdit, VoltageEdit};
    return ring;
}

int CAdv_Seting::SpinValue(int spinId) const { return Spin(spinId)->GetPos(); }

// scale is applied only when positive, offset only when not negative, and the max length only when
// limit is positive. Passing 0 or -1 leaves the edit's own value. AttackEdit, for example, gets
// only its kind and range.
void CAdv_Seting::SetUpSetting(int editId, int spinId, int kind, const QString& unit, double scale, double offset,
                               int min, int max, int limit, bool editFirst)
{
    CNumEdit* edit = Edit(editId);
    CNumSpin* spin = Spin(spinId);
    spin->SetBuddy(edit);
    auto setEdit = [&] {
        if (scale > 0) edit->SetScale(scale);
        if (offset >= 0) edit->SetOffset(offset);
        edit->SetKind(kind, unit);
        if (limit > 0) edit->setMaxLength(limit);
    };
    // The spin takes the edit's kind at the moment its range is set as its step kind.
    if (editFirst) setEdit();
    spin->SetRange(min, max);
    if (!editFirst) setEdit();
}

void CAdv_Seting::OnInitDialog()
{
    // Publishes the dialog globally before any control is filled in.
    AdvancedDialogWnd = this;
    const QImage background = LoadBitmapResource(backgroundChinese_);
    // Without the background bitmap the dialog falls back to 760 x 360.
    setFixedSize(background.isNull() ? QSize(760, 360) : background.size());

    SetUpSetting(EditA, SpinA, 26, QString(), 1.0, 120.0, 0, 120, 8, false);
    SetUpSetting(EditB, SpinB, 26, QStringLiteral("dB"), 1.0, 120.0, 0, 120, 8, false);
    SetUpSetting(EditC, SpinC, 20, QStringLiteral("s"), 1.0, 1.0, 2, 30, 6, false);
    SetUpSetting(EditD, SpinD, 14, QStringLiteral("s"), 0.01, 100.0, 0, 100, 6, false);
    SetUpSetting(EditE, SpinE, 23, QStringLiteral("dBu"), 1.0, 120.0, 0, 100, 8, false);
    // Threshold and voltage share one range and scale because each mirrors the other's position.
    SetUpSetting(ThresholdEdit, ThresholdSpin, 30, QString(), 0.1, 30.0, 0, 420, 7, true);
    SetUpSetting(VoltageEdit, VoltageSpin, 32, QString(), 0.1, 30.0, 0, 420, 0, true);
    SetUpSetting(AttackEdit, AttackSpin, 5, QString(), 0, -1, 0, 206, 7, true);
    SetUpSetting(ReleaseEdit, ReleaseSpin, 6, QStringLiteral("ms"), 0, -1, 50, 5000, 7, true);
    for (int id : {int(ThresholdEdit), int(VoltageEdit), int(AttackEdit), int(ReleaseEdit)}) Edit(id)->setFont(UiFont(FontArial14Alt));
    // The port edit takes up to five digits in the range 1..65535.
    CNumEdit* port = Edit(PortEdit);
    port->setMaxLength(5);
    port->SetKind(20, QString());
    port->SetRange(1, 65535);
    port->SetScale(1.0);

    list_->setColumnCount(4);
    list_->setRowCount(0);
    list_->setShowGrid(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->verticalHeader()->setVisible(false);
    list_->verticalHeader()->setDefaultSectionSize(18);
    QPalette palette = list_->palette();
    palette.setColor(QPalette::Base, ToQColor(Grey));
    palette.setColor(QPalette::Text, Qt::white);
    list_->setPalette(palette);

    curve_->SetUpPlotArea();
    curve_->SetMode(CCOM_EXT_LIMStatic::DrawMode);
    // When the curve reports a threshold t, both spins move to t and both edits stay highlighted
    // until ClearLimiterHighlights or the other edit clears them.
    curve_->SetCompanions([this](int t) {
        Spin(ThresholdSpin)->SetPos(t);
        Spin(VoltageSpin)->SetPos(t);
        Edit(ThresholdEdit)->SetHighlight(true);
        Edit(VoltageEdit)->SetHighlight(true);
    });
    curve_->SetModel(model_);

    // The WiFi default button is enabled only when SyncedFlag is non-zero at the time the dialog
    // opens.
    EnableWifiDefaultButton(SyncedFlag.load() != 0);

    const bool cn = Chinese();
    linkText_ = cn ? QStringLiteral("联调") : QStringLiteral("Link");
    editText_ = cn ? QStringLiteral("编辑") : QStringLiteral("Edit");
    list_->setHorizontalHeaderLabels({cn ? QStringLiteral("通道") : QStringLiteral("Channel"),
                                      cn ? QStringLiteral("通道设置") : QStringLiteral("Channel Map"), editText_, QString()});
    const int widths[4] = {45, 90, 30, 30};
    for (int c = 0; c < 4; ++c) list_->setColumnWidth(c, widths[c]);
    const QString description = cn ? QStringLiteral("说明:\n        设置输出回声场点是否同时显示EQ频响曲线。")
                                   : QStringLiteral("Description:\n        Set the output echo sites also show whether "
                                                    "EQ response curve.");
    description_->setWordWrap(true);
    description_->setFont(MakeFont(QStringLiteral("Arial"), 15));
    SetTextColour(description_, 0xEAE2DE);
    description_->setText(description);

    // Columns: 0 is the channel name CH1.., 1 the position name, 2 the Edit mark, 3 the Link mark.
    list_->setRowCount(RowCount);
    for (int r = 0; r < RowCount; ++r) {
        for (int c = 0; c < 4; ++c) list_->setItem(r, c, new QTableWidgetItem());
        list_->item(r, 0)->setText(QStringLiteral("CH%1").arg(r + 1));
        for (int c = 0; c < 4; ++c) list_->item(r, c)->setTextAlignment(Qt::AlignCenter);
    }

    // -1 selects row 0 without clearing old marks, which suits the freshly built list.
    SelectChannelRow(-1);
    ApplySkins();
    FillPositionColumn();
    LoadFromSystemRows();
}

void CAdv_Seting::EnableWifiDefaultButton(bool enable) { Button(WifiDefault)->setEnabled(enable); }

void CAdv_Seting::ShowTcpAddress()
{
    address_->setText(QString::fromStdString(DeviceIpAddress.Get()));
    Button(Apply)->setEnabled(false);
    port_ = DevicePort.load();
    Edit(PortEdit)->setText(QString::number(port_));
}

// Unlike RefreshFromSystemRows, this also loads B, C and the line option. It does not touch A's
// enabled state or the list marks.
void CAdv_Seting::LoadFromSystemRows()
{
    ApplySkins();
    Spin(SpinA)->SetPos(SystemRows.optionRow[5]);
    Spin(SpinB)->SetPos(SystemRows.optionRow[6]);
    Spin(SpinC)->SetPos(SystemRows.optionRow[7]);
    Spin(SpinD)->SetPos(SystemRows.levelRow[2]);
    // settingE_ caches levelRow[3] so OnCommand sends E only when it changes.
    settingE_ = SystemRows.levelRow[3];
    Spin(SpinE)->SetPos(settingE_);
    ShowTcpAddress();
    Button(LineOption)->SetCheck(view_.ReadLineSetting() != 0);
}

void CAdv_Seting::RefreshFromSystemRows()
{
    ApplySkins();
    // A is enabled only while levelRow[4] is non-zero.
    const bool aOn = SystemRows.levelRow[4] != 0;
    Edit(EditA)->setEnabled(aOn);
    Spin(SpinA)->setEnabled(aOn);
    Spin(SpinD)->SetPos(SystemRows.levelRow[2]);
    // Setting A lives in the option row, where it is loaded from and written to.
    Spin(SpinA)->SetPos(SystemRows.optionRow[5]);
    ShowTcpAddress();
    settingE_ = SystemRows.levelRow[3];
    Spin(SpinE)->SetPos(settingE_);
    list_->clearSelection();
    for (int r = 0; r < RowCount; ++r) ClearRowMarks(r);
    list_->ClearColors();
    // After ClearColors, only the last row's Link cell is coloured, grey on grey.
    list_->SetItemColor(RowCount - 1, 3, Grey, Grey);
    SelectChannelRow(-1);
    FillPositionColumn();
}

void CAdv_Seting::ClearRowMarks(int row)
{
    // Out-of-range rows are ignored, so callers may pass a stale row.
    if (row < 0 || row >= RowCount) return;
    list_->item(row, 2)->setText(QString());
    list_->item(row, 3)->setText(QString());
}

void CAdv_Seting::MarkLinkedRows(int row)
{
    // Does nothing while L/R link is off. Otherwise it marks every other row with the same
    // ChannelLinkTable value as row.
    if (!LrLinkOn) return;
    for (int i = 0; i < RowCount; ++i) {
        if (i == row || ChannelLinkTable[static_cast<std::size_t>(i)] != ChannelLinkTable[static_cast<std::size_t>(row)])
            continue;
        list_->item(i, 2)->setText(editText_);
        list_->item(i, 3)->setText(linkText_);
        // The list keeps one coloured cell at a time.
        list_->ClearColors();
        // Because ClearColors runs before each call, only the last linked row stays red.
        list_->SetItemColor(i, 3, Red, Grey);
    }
}

void CAdv_Seting::SelectChannelRow(int row)
{
    // A negative row resets to row 0 without clearing the marks of the old row.
    if (row < 0) {
        row_ = 0;
    } else {
        const int old = row_;
        ClearRowMarks(old);
        // The rows linked to the old row lose their marks, and their Link cells turn grey.
        if (LrLinkOn) {
            for (int i = 0; i < RowCount; ++i) {
                if (i == old || ChannelLinkTable[static_cast<std::size_t>(i)] != ChannelLinkTable[static_cast<std::size_t>(old)])
                    continue;
                ClearRowMarks(i);
                list_->ClearColors();
                list_->SetItemColor(i, 3, Grey, Grey);
            }
        }
        // A row past the end becomes RowCount - 1.
        row_ = std::clamp(row, 0, RowCount - 1);
    }
    list_->selectRow(row_);
    list_->item(row_, 2)->setText(editText_);
    list_->scrollToItem(list_->item(row_, 0));
    MarkLinkedRows(row_);
    ShowChannelLimiter();
}

void CAdv_Seting::ShowChannelLimiter()
{
    // record_ is kept for OnCommand's limiter writes. When there is no model or no record it is
    // null: the spins keep their values and limiter edits write nothing.
    record_ = model_ ? model_->GetOutput(row_) : nullptr;
    if (!record_) return;
    LimiterValues v;
    record_->GetLimiter(v);
    Spin(ThresholdSpin)->SetPos(v.threshold);
    // The voltage spin takes the same threshold value; only the edit's kind differs.
    Spin(VoltageSpin)->SetPos(v.threshold);
    Spin(AttackSpin)->SetPos(v.attack);
    // The model keeps the release 50 ms lower than it is shown.
    Spin(ReleaseSpin)->SetPos(v.release + 50);
    curve_->SetChannel(row_);
}

void CAdv_Seting::FillPositionColumn()
{
    for (int r = 0; r < RowCount; ++r) {
        const int position = SpeakerAssignment(r);
        // Positions outside 0..SpeakerPositionMax show an empty cell.
        const bool known = position >= 0 && position <= SpeakerPositionMax;
        const char* name = known ? (Chinese() ? SpeakerPositionTextCn : SpeakerPositionTextEn)[static_cast<std::size_t>(position)] : "";
        list_->item(r, 1)->setText(QString::fromUtf8(name));
    }
}

void CAdv_Seting::ShowSourceMenu()
{
    const bool cn = Chinese();
    const char* en[7] = {"S/PDIF", "Hi.Level", "Phone", "AUX1", "AUX2", "AUX3", "OFF"};
    const char* zh[7] = {"数字", "高电平", "蓝牙", "AUX1", "AUX2", "AUX3", "关闭"};
    QMenu menu(this);
    // k indexes the seven-entry name arrays, so InputChoiceCount must be at most 7. An entry is
    // disabled when Available[k] is zero, and each action carries its index as data.
    for (int k = 0; k < InputChoiceCount; ++k) {
        QAction* a = menu.addAction(QString::fromUtf8(cn ? zh[k] : en[k]));
        a->setData(k);
        a->setEnabled(InputChoiceRecord.Available[static_cast<std::size_t>(k)] != 0);
    }
    CBitButton* button = Button(SourceButton);
    // The menu opens 2 pixels below the button. exec waits until the user picks an entry or gives
    // null when the menu is dismissed.
    QAction* chosen = menu.exec(button->mapToGlobal(QPoint(0, button->height() + 2)));
    if (chosen) SelectSource(chosen->data().toInt());
}

void CAdv_Seting::SelectSource(int k)
{
    // Out-of-range picks and the current source are ignored, so picking the same source again
    // sends nothing.
    if (k < 0 || k >= InputChoiceCount || k == InputSourceType) return;
    InputSourceType = k;
    // Choices below InputChoiceOff are stored as their index. InputChoiceOff and any later choice
    // are stored as 255.
    SystemRows.optionRow[4] = static_cast<std::uint8_t>(k < InputChoiceOff ? k : 255);
    ApplySkins();
    // The source lives in the option row: that row goes to the device.
    view_.SendSystemItem(SysOptionRow, 0);
}

void CAdv_Seting::ApplySkins()
{
    const bool cn = Chinese();
    if (cn) {
        Button(LineOption)->SetBitmaps(706, 706, 707, 707, 707, 706);
        Button(Apply)->SetBitmaps(7204, 7205, 7206, 7204, 7205, 7206);
        Button(Apply)->SetDisabledBitmaps(7207, 7207);
        Button(WifiDefault)->SetBitmaps(7214, 7215, 7216, 7216, 7216, 7216);
        Button(WifiDefault)->SetDisabledBitmaps(7217, 7217);
        Button(CloseButton)->SetBitmaps(793, 795, 794);
        setWindowTitle(QStringLiteral("高级"));
    } else {
        Button(LineOption)->SetBitmaps(704, 704, 705, 705, 705, 704);
        Button(Apply)->SetBitmaps(7200, 7201, 7202);
        Button(Apply)->SetDisabledBitmaps(7203, 7203);
        Button(WifiDefault)->SetBitmaps(7210, 7211, 7212, 7212, 7212, 7212);
        Button(WifiDefault)->SetDisabledBitmaps(7213, 7213);
        Button(CloseButton)->SetBitmaps(790, 792, 791);
        setWindowTitle(QStringLiteral("Advanced Setting"));
    }
    // The source index is clamped before it becomes a bitmap id. In English, s = 2 gives 3222 for
    // normal and 3232 for hover and pressed.
    const int s = std::clamp(InputSourceType.load(), 0, InputChoiceCount - 1);
    if (cn) Button(SourceButton)->SetBitmaps(3200 + s, 3210 + s, 3210 + s);
    else Button(SourceButton)->SetBitmaps(3220 + s, 3230 + s, 3230 + s);
}

void CAdv_Seting::ClearLimiterHighlights()
{
    Edit(ThresholdEdit)->SetHighlight(false);
    Edit(VoltageEdit)->SetHighlight(false);
}

void CAdv_Seting::OnCommand(int id)
{
    switch (id) {
    case EditA: case SpinA:
    case EditB: case SpinB:
    case EditC: case SpinC: {
        // An edit and its spin map to the same byte: A to 5, B to 6, C to 7. EditB, for example,
        // reads SpinB into optionRow[6].
        const int byte = (id == EditA || id == SpinA) ? 5 : (id == EditB || id == SpinB) ? 6 : 7;
        const int spin = byte == 5 ? SpinA : byte == 6 ? SpinB : SpinC;
        SystemRows.optionRow[byte] = static_cast<std::uint8_t>(SpinValue(spin));
        // The row that holds these settings is the one that goes to the device.
        view_.SendSystemItem(SysOptionRow, 0);
        break;
    }
    case EditD: case SpinD:
        // D and E live in the level row, which is sent through RequestSystemRow5 rather than
        // SendSystemItem.
        SystemRows.levelRow[2] = static_cast<std::uint8_t>(SpinValue(SpinD));
        view_.RequestSystemRow5(1);
        break;
    case EditE: case SpinE:
        settingE_ = SpinValue(SpinE);
        // E is sent only when it differs from the stored byte, and it is written to both
        // levelRow[3] and levelRow[7].
        if (settingE_ != SystemRows.levelRow[3]) {
            SystemRows.levelRow[3] = static_cast<std::uint8_t>(settingE_);
            SystemRows.levelRow[7] = static_cast<std::uint8_t>(settingE_);
            view_.RequestSystemRow5(1);
        }
        break;
    case ThresholdEdit: case ThresholdSpin: {
        // Threshold and voltage mirror each other. Changing either one writes the limiter
        // threshold, moves the other spin and clears the other edit's highlight.
        const int v = SpinValue(ThresholdSpin);
        if (record_) record_->SetLimiterThreshold(static_cast<std::int16_t>(v));
        Spin(VoltageSpin)->SetPos(v);
        Edit(VoltageEdit)->SetHighlight(false);
        curve_->Refresh();
        break;
    }
    case VoltageEdit: case VoltageSpin: {
        const int v = SpinValue(VoltageSpin);
        Spin(ThresholdSpin)->SetPos(v);
        Edit(ThresholdEdit)->SetHighlight(false);
        if (record_) record_->SetLimiterThreshold(static_cast<std::int16_t>(v));
        curve_->Refresh();
        break;
    }
    case AttackEdit: case AttackSpin:
        ClearLimiterHighlights();
        if (record_) record_->SetLimiterAttack(static_cast<std::int16_t>(SpinValue(AttackSpin)));
        break;
    case ReleaseEdit: case ReleaseSpin:
        // Subtracting 50 undoes ShowChannelLimiter's +50: a shown 50 ms is stored as 0.
        if (record_) record_->SetLimiterRelease(static_cast<std::int16_t>(SpinValue(ReleaseSpin) - 50));
        ClearLimiterHighlights();
        break;
    case LineOption: {
        // The check state is toggled. A checked button writes 0 and ends unchecked; an unchecked
        // one writes 1 and ends checked.
        const int line = Button(LineOption)->GetCheck() ? 0 : 1;
        Button(LineOption)->SetCheck(line != 0);
        view_.WriteLineSetting(line);
        break;
    }
    case WifiDefault:
        view_.SendSystemItem(WifiRestoreItem, 0);
        break;
    case Apply: {
        const QString address = address_->text().trimmed();
        const int port = Edit(PortEdit)->text().toInt();
        // The port is checked again here. Empty text gives toInt() 0, which fails the test.
        if (!Ipv4.match(address).hasMatch() || port < 1 || port > 65535) {
            // Nothing is taken from a wrong address or port.
            TimedMessageBox(this,
                            Chinese() ? QString::fromStdString(UiText("请输入正确的IP地址和端口(1-65535)"))
                                      : QStringLiteral("Please enter a valid IP address and a port from 1 to 65535."),
                            QString(), MB_OK, LanguageFlag, Chinese() ? -4 : -5);
            return;
        }
        // port_ remembers the applied port, so OnPortEdited enables Apply only when the text
        // differs from it.
        port_ = port;
        DeviceIpAddress.Set(address.toStdString());
        DevicePort = port_;
        Button(Apply)->setEnabled(false);
        break;
    }
    case SourceButton:
        ShowSourceMenu();
        break;
    case CloseButton:
        // Closes through done(IDCANCEL) because reject() is empty.
        done(IDCANCEL);
        break;
    default:
        break;
    }
}

void CAdv_Seting::OnRowClicked(int row)
{
    if (row < 0) return;
    // Clicking the row already selected only clears the highlights.
    if (row != row_) SelectChannelRow(row);
    ClearLimiterHighlights();
}

void CAdv_Seting::OnPortEdited()
{
    CNumEdit* port = Edit(PortEdit);
    int value = port->text().toInt();
    // Values above 65535 are clamped and written back: typing 70000 leaves 65535.
    if (value > 65535) {
        value = 65535;
        port->setText(QString::number(value));
    }
    // Apply is enabled whenever the value differs from the last applied port. It is never disabled
    // here.
    if (value != port_) Button(Apply)->setEnabled(true);
}

void CAdv_Seting::OnPortFocusLost()
{
    CNumEdit* port = Edit(PortEdit);
    // Empty or zero text becomes 1, with the cursor placed after the digit.
    if (port->text().toInt() < 1) {
        port->setText(QStringLiteral("1"));
        port->setCursorPosition(1);
    }
}

void CAdv_Seting::OnAddressChanged()
{
    // Apply is enabled when the text differs from the stored address. It is not disabled when the
    // text matches again.
    if (address_->text().toStdString() != DeviceIpAddress.Get()) Button(Apply)->setEnabled(true);
    ClearLimiterHighlights();
}

void CAdv_Seting::StepFocus(int id, int direction)
{
    const auto& ring = FocusRing();
    auto it = std::find(ring.begin(), ring.end(), id);
    // An id outside the ring counts as place 0, so left gives VoltageEdit and right gives EditB.
    int place = it == ring.end() ? 0 : static_cast<int>(it - ring.begin());
    const int n = static_cast<int>(ring.size());
    // The ring wraps: left from EditA gives VoltageEdit, and right from VoltageEdit gives EditA.
    // Any other direction does nothing.
    if (direction == FocusLeft) place = (place + n - 1) % n;
    else if (direction == FocusRight) place = (place + 1) % n;
    else return;
    if (QWidget* w = GetDlgItem(this, ring[static_cast<std::size_t>(place)])) w->setFocus();
}

std::intptr_t CAdv_Seting::OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam)
{
    switch (msg) {
    case WM_COMMAND:
        // The low 16 bits of wParam hold the control id.
        OnCommand(static_cast<int>(wParam & 0xFFFF));
        break;
    case WM_EDIT_FOCUS_STEP:
        StepFocus(static_cast<int>(wParam), static_cast<int>(lParam));
        break;
    case WM_CONTROL_MOUSE_MOVE: {
        const auto& ring = FocusRing();
        // Moving over a ring control focuses it. Moving over any other control focuses EditA.
        const bool inRing = std::find(ring.begin(), ring.end(), static_cast<int>(lParam)) != ring.end();
        if (QWidget* w = GetDlgItem(this, inRing ? static_cast<int>(lParam) : ring[0])) w->setFocus();
        break;
    }
    default:
        break;  // the slider messages do nothing here
    }
    return 0;
}

bool CAdv_Seting::eventFilter(QObject* watched, QEvent* event)
{
    // Runs before the key check and does not consume the event.
    if (event->type() == QEvent::FocusOut && watched == Edit(PortEdit)) OnPortFocusLost();
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    QWidget* focus = QApplication::focusWidget();
    // The resulting order is A..E, the address, then the port and the rest of the ring. From the
    // address the step is posted as if from EditE, so it lands on PortEdit. Focus anywhere else
    // goes to EditA.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
        if (dynamic_cast<QLineEdit*>(focus) && focus != address_) {
            if (GetDlgCtrlID(focus) == EditE) address_->setFocus();
            else PostMessage(this, WM_EDIT_FOCUS_STEP, GetDlgCtrlID(focus), FocusRight);
        } else if (focus == address_) {
            PostMessage(this, WM_EDIT_FOCUS_STEP, EditE, FocusRight);
        } else {
            Edit(EditA)->setFocus();
        }
        // Return and Enter still reach the watched control after focus has moved.
        return key == Qt::Key_Tab;  // Tab does not run the dialog's own navigation
    }
    if (key == Qt::Key_Escape) {
        // Escape moves focus to the dialog itself and is consumed, so it never reaches reject().
        setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Escape and other rejects leave the dialog open. Only CloseButton closes it, through done().
void CAdv_Seting::reject() {}

void CAdv_Seting::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Reloads the language's background on each paint. Without it, the dialog is filled with
    // skin::Base's colour.
    const QImage image = LoadBitmapResource(Chinese() ? backgroundChinese_ : backgroundEnglish_);
    if (!image.isNull()) p.drawImage(0, 0, image);
    else p.fillRect(rect(), QColor(30, 33, 40));
}
