/*
 * Builds an eight-channel limiter and compressor editor from a dialog template made in code and
 * ties each channel's edits and spins to the model's outputs. Boxes sit in two lines of four, and
 * each control id is its row's base plus the channel. OnInitDialog sets each pair's scale, offset,
 * kind and range from Specs, then loads the model's values. WM_COMMAND ids are decoded into
 * OnRowChanged, which clamps the value, writes the model, redraws the curve and re-shows linked
 * channels through GroupRefresh. The ratio is read back from working_, one array for all channels.
 */
#include "shell/cur_sys_dlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>

#include "controls/font_static.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/music_in_data.h"
#include "model/shared_state.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/gdi.h"
#include "shell/dynamics_curve.h"

namespace {

// How one row's edit and spin are set up: kind and unit go to the edit's SetKind, scale is applied
// only when above zero, and min and max become the spin's range.
struct RowSpec {
    int kind;
    const char* unit;
    double scale, offset;  // offset < 0: not set
    int min, max;
};
// In the order the rows are set up.
constexpr RowSpec Specs[CCurSYSDlg::RowCount] = {
    {24, "", 0.1, 30.0, 0, 420},     // limiter level
    {5, "", 0, -1, 0, 206},          // limiter attack
    {6, "ms", 0, -1, 50, 5000},      // limiter release
    {24, "", 0.1, 30.0, 0, 360},     // compressor level
    {5, "", 0, -1, 0, 206},          // compressor attack
    {6, "ms", 0, -1, 50, 5000},      // compressor release
    {40, "", 0, -1, 1, 191},         // ratio
};
// Where each row's edit sits in a channel's box (dialog units from the box's corner).
constexpr QPoint RowAt[CCurSYSDlg::RowCount] = {{4, 26}, {4, 66}, {4, 86}, {120, 26}, {120, 66}, {120, 86}, {120, 46}};

QPoint BoxCorner(int channel) { return {40 + (channel % 4) * 172, 30 + (channel / 4) * 120}; }

// Built on the first call and kept in a function-local static, so the constructor's two reads and
// any later call share one template.
const DialogTemplate& SystemTemplate()
{
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = CCurSYSDlg::TemplateId;
        d.dlu = QSize(730, 271);
        d.fontFace = QStringLiteral("Arial");
        d.fontPoints = 8;
        const QString button = QStringLiteral("BUTTON");
        for (int n = 0; n < CCurSYSDlg::Channels; ++n) {
            const QPoint c = BoxCorner(n);
            // Group boxes are added first; the title escapes the ampersand as &&, and only channel
            // 1's title has no space after it.
            d.controls.push_back({5610 + n, button,
                                  QStringLiteral("CH%1  Limiter %2Compression").arg(n + 1).arg(n == 0 ? "&&" : "&& "),
                                  QRect(c.x(), c.y(), 170, 116), 7});
        }
        d.controls.push_back({2061, QStringLiteral("CFontStatic"), QStringLiteral("Source"), QRect(8, 2, 60, 9), 0});
        d.controls.push_back({CCurSYSDlg::SourceList, QStringLiteral("COMBOBOX"), QString(), QRect(8, 12, 60, 12), 0});
        d.controls.push_back({2062, QStringLiteral("CFontStatic"), QStringLiteral("NoiseGate"), QRect(80, 2, 60, 9), 0});
        d.controls.push_back({CCurSYSDlg::NoiseGateEdit, QStringLiteral("CNumEdit"), QString(), QRect(80, 12, 56, 12), 0});
        d.controls.push_back({CCurSYSDlg::NoiseGateSpin, QStringLiteral("CNumSpin"), QString(), QRect(136, 12, 8, 12), 0});
        // Side labels for the two lines of boxes sit at 26 + 20 * i below the line's top, the
        // heights RowAt gives the edits (26, 46, 66, 86), so Level, Ratio, At.Time and Re.Time
        // line up with their rows.
        const int labels[2][4] = {{5600, 9136, 5601, 5602}, {5603, 9137, 5604, 5605}};
        const char* texts[4] = {"Level", "Ratio", "At.Time", "Re.Time"};
        for (int r = 0; r < 2; ++r)
            for (int i = 0; i < 4; ++i)
                d.controls.push_back({labels[r][i], QStringLiteral("CFontStatic"), QString::fromLatin1(texts[i]),
                                      QRect(2, 30 + r * 120 + 26 + 20 * i, 36, 10), 0});
        for (int n = 0; n < CCurSYSDlg::Channels; ++n) {
            const QPoint c = BoxCorner(n);
            d.controls.push_back({CCurSYSDlg::CurveBase + n, QStringLiteral("CCOM_EXT_LIMStatic"), QString(),
                                  QRect(c.x() + 49, c.y() + 12, 67, 90), 0});
            for (int row = 0; row < CCurSYSDlg::RowCount; ++row) {
                const QPoint at = c + RowAt[row];
                d.controls.push_back({CCurSYSDlg::EditBase[row] + n, QStringLiteral("CNumEdit"), QString(),
                                      QRect(at.x(), at.y(), 46, 12), 0});
                // The spin starts 38 units into its 46-unit edit, covering the edit's last 8
                // units.
                d.controls.push_back({CCurSYSDlg::SpinBase[row] + n, QStringLiteral("CNumSpin"), QString(),
                                      QRect(at.x() + 38, at.y(), 8, 12), 0});
            }
        }
        // Lists that nothing fills: kept, hidden.
        for (int n = 0; n < 6; ++n) {
            d.controls.push_back({CCurSYSDlg::HiddenListA + n, QStringLiteral("HIDDENCOMBO"), QString(), QRect(0, 0, 1, 1), 0});
            d.controls.push_back({CCurSYSDlg::HiddenListB + n, QStringLiteral("HIDDENCOMBO"), QString(), QRect(0, 0, 1, 1), 0});
        }
        return d;
    }();
    return t;
}

// Maps a template kind to its widget and returns null for every kind not listed here.
QWidget* MakeControl(const DialogControl& c, QWidget* parent)
{
    if (c.kind == u"CNumEdit") return new CNumEdit(parent);
    if (c.kind == u"CNumSpin") return new CNumSpin(parent);
    if (c.kind == u"CCOM_EXT_LIMStatic") return new CCOM_EXT_LIMStatic(parent);
    if (c.kind == u"CFontStatic") return new CFontStatic(c.text, parent);
    if (c.kind == u"HIDDENCOMBO") return new QComboBox(parent);
    return nullptr;
}

}  // namespace

CCurSYSDlg::CCurSYSDlg(CKTV_Data* model, QWidget* parent) : QDialog(parent), model_(model)
{
    BuildDialog(this, SystemTemplate(), MakeControl);
    // The numeric edits write light text over the skin: the dialog takes the skin's dark ground.
    ApplyDialogLook(this, SystemTemplate().fontPoints, ColorValue(30, 33, 40));
    SetTextColour(this, ColorValue(222, 226, 234));
    // The hidden lists still route changes: list A of channel n sets that channel's input routing,
    // and a change in list B makes OnRowChanged re-read channel n's limiter release spin.
    for (int n = 0; n < 6; ++n) {
        for (int base : {HiddenListA, HiddenListB}) {
            auto* list = static_cast<QComboBox*>(GetDlgItem(this, base + n));
            list->hide();
            connect(list, &QComboBox::currentIndexChanged, this, [this, base, n](int index) {
                if (base == HiddenListA) OnChannelInputPicked(n, index);
                else OnRowChanged(LimiterRelease, n);
            });
        }
    }
    // Only direct children are scanned; each numeric edit gets the dialog as its filter, so Enter
    // and Escape reach eventFilter before the edit sees them.
    for (QObject* child : children())
        if (auto* edit = dynamic_cast<CNumEdit*>(child)) edit->installEventFilter(this);
    OnInitDialog();
}

CNumEdit* CCurSYSDlg::Edit(Row row, int channel) const
{
    return dynamic_cast<CNumEdit*>(GetDlgItem(this, EditBase[row] + channel));
}
CNumSpin* CCurSYSDlg::Spin(Row row, int channel) const
{
    return dynamic_cast<CNumSpin*>(GetDlgItem(this, SpinBase[row] + channel));
}
CCOM_EXT_LIMStatic* CCurSYSDlg::Curve(int channel) const
{
    return dynamic_cast<CCOM_EXT_LIMStatic*>(GetDlgItem(this, CurveBase + channel));
}
CNumSpin* CCurSYSDlg::NoiseGate() const { return dynamic_cast<CNumSpin*>(GetDlgItem(this, NoiseGateSpin)); }

void CCurSYSDlg::OnInitDialog()
{
    for (int id : {5600, 5601, 5602, 5603, 5604, 5605, 9136, 9137}) {
        auto* label = static_cast<CFontStatic*>(GetDlgItem(this, id));
        label->SetFontSize(15);
        label->SetLeftAlign(true);
        label->SetTextColor(ColorValue(222, 226, 234));
    }
    for (int id : {2061, 2062}) {
        static_cast<CFontStatic*>(GetDlgItem(this, id))->SetFontSize(15);
        static_cast<CFontStatic*>(GetDlgItem(this, id))->SetTextColor(ColorValue(222, 226, 234));
    }
    setWindowTitle(LanguageFlag != 0 ? QStringLiteral("系统") : QStringLiteral("System"));

    // The noise gate pair is set up apart from Specs: range 0 to 100 on the spin, with scale 1 and
    // offset 120 handed to the edit.
    CNumEdit* gate = dynamic_cast<CNumEdit*>(GetDlgItem(this, NoiseGateEdit));
    NoiseGate()->SetBuddy(gate);
    NoiseGate()->SetRange(0, 100);
    gate->SetScale(1.0);
    gate->SetOffset(120.0);
    gate->SetKind(23, QString());
    gate->setMaxLength(8);

    for (int n = 0; n < Channels; ++n) {
        for (int row = 0; row < RowCount; ++row) {
            const RowSpec& s = Specs[row];
            CNumEdit* edit = Edit(Row(row), n);
            CNumSpin* spin = Spin(Row(row), n);
            spin->SetBuddy(edit);
            // A zero scale or a negative offset in Specs leaves the edit's own setting untouched.
            if (s.scale > 0) edit->SetScale(s.scale);
            if (s.offset >= 0) edit->SetOffset(s.offset);
            edit->SetKind(s.kind, QString::fromLatin1(s.unit));
            spin->SetRange(s.min, s.max);
        }
        Curve(n)->SetUpPlotArea();
        Curve(n)->SetMode(CCOM_EXT_LIMStatic::DrawMode);
    }

    if (!model_) return;
    if (CMusic_InData* input = model_->GetMusicInput(0)) NoiseGate()->SetPos(input->GetLevelDbu());
    for (int n = 0; n < Channels; ++n) {
        // Release rows come back 50 higher than stored (see ModelValue), which fits their spins'
        // 50 to 5000 range.
        for (int row : {LimiterLevel, LimiterAttack, LimiterRelease, CompressorLevel, CompressorAttack, CompressorRelease})
            Spin(Row(row), n)->SetPos(ModelValue(Row(row), n));
        // The model keeps no ratio: it opens at 1:1.
        Spin(Ratio, n)->SetPos(1);
        Curve(n)->SetModel(model_);
        Curve(n)->SetChannel(n);
    }
}

// Returns 0 when there is no model or no such output. Releases are stored 50 lower than shown, so
// a stored 150 shows as 200 ms. Ratio comes from working_, which holds the last ratio any channel
// set.
int CCurSYSDlg::ModelValue(Row row, int channel) const
{
    CKTV_OutData* r = model_ ? model_->GetOutput(channel) : nullptr;
    if (!r) return 0;
    switch (row) {
    case LimiterLevel: return r->GetLimiterThreshold();
    case LimiterAttack: return r->GetLimiterAttack();
    case LimiterRelease: return r->GetLimiterRelease() + 50;
    case CompressorLevel: return r->GetCompressorThreshold();
    case CompressorAttack: return r->GetCompressorAttack();
    case CompressorRelease: return r->GetCompressorRelease() + 50;
    case Ratio: return working_[Ratio];
    default: return 0;
    }
}

// Reads the spin, records the value in working_ and applies it to channel n's output. The two
// levels keep the compressor at or below the limiter: with the compressor at 200, a limiter level
// of 150 is pushed back to 200 in the spin and stored as 200, and a compressor level of 250
// against a limiter at 220 is cut to 220.
void CCurSYSDlg::OnRowChanged(Row row, int n)
{
    CKTV_OutData* r = model_ ? model_->GetOutput(n) : nullptr;
    if (!r || n < 0 || n >= Channels) return;
    int v = Spin(row, n)->GetPos();
    working_[row] = v;
    switch (row) {
    case LimiterLevel:
        if (v < r->GetCompressorThreshold()) {
            v = r->GetCompressorThreshold();
            Spin(row, n)->SetPos(v);
        }
        r->SetLimiterThreshold(static_cast<std::int16_t>(v));
        Curve(n)->Refresh();
        break;
    case LimiterAttack: r->SetLimiterAttack(static_cast<std::int16_t>(v)); break;
    // The shown release minus 50 is stored, so 50 ms becomes 0.
    case LimiterRelease: r->SetLimiterRelease(static_cast<std::int16_t>(v - 50)); break;
    case CompressorLevel:
        if (v > r->GetLimiterThreshold()) {
            v = r->GetLimiterThreshold();
            Spin(row, n)->SetPos(v);
        }
        r->SetCompressorThreshold(v);
        Curve(n)->Redraw();
        break;
    case CompressorAttack: r->SetCompressorAttack(v); break;
    case CompressorRelease: r->SetCompressorRelease(v - 50); break;
    case Ratio:
        r->SetCompressorRatio(v);
        Curve(n)->Redraw();
        break;
    default: return;
    }
    // Stored again because the clamp may have changed v; GroupRefresh reads the ratio back from
    // here.
    working_[row] = v;
    GroupRefresh(row, n);
}

// Re-shows this row from the model on every other channel whose ChannelLinkTable entry equals
// channel n's, redrawing their curves the way OnRowChanged does for n.
void CCurSYSDlg::GroupRefresh(Row row, int n)
{
    for (int i = 0; i < Channels; ++i) {
        if (i == n || ChannelLinkTable[static_cast<std::size_t>(i)] != ChannelLinkTable[static_cast<std::size_t>(n)]) continue;
        Spin(row, i)->SetPos(ModelValue(row, i));
        if (row == LimiterLevel) Curve(i)->Refresh();
        if (row == CompressorLevel || row == Ratio) Curve(i)->Redraw();
    }
}

void CCurSYSDlg::OnNoiseGateChanged()
{
    if (CMusic_InData* input = model_ ? model_->GetMusicInput(0) : nullptr) input->SetLevelDbu(NoiseGate()->GetPos());
}

void CCurSYSDlg::OnChannelInputPicked(int n, int index)
{
    CKTV_OutData* r = model_ ? model_->GetOutput(n) : nullptr;
    if (!r) return;
    switch (index) {
    case 0: r->SetInLeftOff(0); r->SetInRightOff(1); break;
    case 1: r->SetInLeftOff(1); r->SetInRightOff(0); break;
    case 2: r->SetInLeftOff(0); r->SetInRightOff(0); break;
    default: break;
    }
}

// Only WM_COMMAND is handled, and the id is the low 16 bits of wParam. An id inside a row's edit
// or spin range picks the row and channel: 9533 falls in compressor release's edit range (9530 to
// 9537), giving channel 3. Every path returns 0.
std::intptr_t CCurSYSDlg::OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t)
{
    if (msg != WM_COMMAND) return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == NoiseGateEdit || id == NoiseGateSpin) {
        OnNoiseGateChanged();
        return 0;
    }
    for (int row = 0; row < RowCount; ++row)
        for (int base : {EditBase[row], SpinBase[row]})
            if (id >= base && id < base + Channels) {
                OnRowChanged(Row(row), id - base);
                return 0;
            }
    return 0;
}

// Enter, Return and Escape in a numeric edit are consumed here and move the focus to the dialog;
// all other events pass on.
bool CCurSYSDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // The edit commits as it loses the focus; the dialog stays open.
            setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CCurSYSDlg::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Enter and Escape only take the focus to the dialog; the close box ends it.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        setFocus();
        return;
    }
    QDialog::keyPressEvent(event);
}
