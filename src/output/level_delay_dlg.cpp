// The level-and-delay page's construction and set-up, painting, keys and the dispatch of its
// controls' messages.
#include "output/level_delay_dlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/btn_png.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "controls/s_lamp.h"
#include "controls/spin_btn.h"
#include "model/ktv_data.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/resources.h"
#include "resources/gui_objects.h"
#include "resources/level_delay_template.h"
#include "resources/skin.h"
#include "shell/dialog_view_ops.h"

CLevel_Delay_Dlg* LevelDelayDialog = nullptr;
int LevelDelayUnit = 1;

namespace {
// Passed as the colour key of every slider's track and thumb pictures on this page.
constexpr std::uint32_t ThumbKey = CBitmapSlider::PixelKey;

// Turns a template entry's kind name into the matching control class. Any other kind gives null.
QWidget* MakeControl(const DialogControl& c, QWidget* parent) {
    if (c.kind == u"CBtnPng") return new CBtnPng(parent);
    if (c.kind == u"CBitButton") return new CBitButton(parent);
    if (c.kind == u"CSLamp") return new CSLamp(parent);
    if (c.kind == u"CNumSpin") return new CNumSpin(parent);
    if (c.kind == u"CNumEdit") return new CNumEdit(parent);
    if (c.kind == u"CBitmapSlider") return new CBitmapSlider(parent);
    return nullptr;
}

// The characters the user may type into each kind of edit.
constexpr int LevelTypingLimit = 6, DelayTypingLimit = 10;
}  // namespace

// Order matters: the GUI objects exist before the template builds the controls, and CreateControls
// indexes those controls by id before any SetUp step looks one up through Edit, Spin, Slider or
// Button. Only then are the levels, outputs and diagram set up and the language pictures applied.
CLevel_Delay_Dlg::CLevel_Delay_Dlg(CKTV_Data* model, DialogViewOps& view, QWidget* parent)
    : QWidget(parent), DialogControls(MaxId), model_(model), view_(view) {
    CreateGuiObjects();
    BuildDialog(this, level_delay_layout::LevelDelayTemplate(), MakeControl);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    CreateControls();
    // Initialisation.
    LevelDelayDialog = this;
    indicator_->hide();
    SetUpLevels();
    SetUpOutputs();
    SetUpDiagram();
    // The switches and unit buttons take their pictures from the language re-skin.
    ApplyLanguage();
    for (int c = 0; c < OutputColumns; ++c) LampOf(c)->Reset();
    Focus(MasterEdit);
}

CLevel_Delay_Dlg::~CLevel_Delay_Dlg() {
    // The global is cleared only if it still points at this page, so a newer page that has
    // replaced it stays registered.
    if (LevelDelayDialog == this) LevelDelayDialog = nullptr;
}

void CLevel_Delay_Dlg::CreateControls() {
    // Registers each child under its control id so Find and the typed accessors can reach it.
    // Number edits also get this page as their key filter and centred text.
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        const int id = GetDlgCtrlID(w);
        Keep(w, id);
        if (auto* edit = dynamic_cast<CNumEdit*>(w)) {
            edit->installEventFilter(this);
            edit->setAlignment(Qt::AlignCenter);
        }
    }
    indicator_ = Find<QLabel>(LinkIndicator);
    // The link indicator is a plain label whose picture is set once here. The constructor hides
    // it.
    indicator_->setPixmap(QPixmap::fromImage(LoadBitmapResource(710)));
    // Buttons report their clicks here.
    auto onClick = [this](int id, auto handler) {
        if (auto* b = Find<QAbstractButton>(id)) QObject::connect(b, &QAbstractButton::clicked, this, handler);
    };
    onClick(MasterSwitch, [this] { OnMasterSwitch(); });
    // Each lambda captures its own column or channel by value, so button SourceButton + 2 reports
    // column 2.
    for (int i = 0; i < InputColumns; ++i) onClick(SourceButton + i, [this, i] { OnInputSource(i); });
    for (int c = 0; c < OutputColumns; ++c) {
        onClick(SoundOn + c, [this, c] { OnSoundOn(c); });
        onClick(PolaritySwitch + c, [this, c] { OnPolarity(c); });
    }
    // The three unit buttons have consecutive ids, so u = 1..3 maps UnitMs, UnitCm and UnitInch to
    // units 1, 2 and 3.
    for (int u = 1; u <= 3; ++u) onClick(UnitMs + u - 1, [this, u] { OnUnitButton(u); });
    for (int id = Icon; id < Icon + 24; ++id) onClick(id, [this, id] { OnIcon(id); });
    for (int id = LinkToggleFirst; id < LinkToggleFirst + 12; ++id) onClick(id, [this, id] { OnLinkToggle(id); });
}

void CLevel_Delay_Dlg::SetUpLevels() {
    struct Column {
        int edit, spin, slider;
        int kind;
        double scale;
        int max, track, thumb;
        int margins[4];
    };
    // Wires one level column: the hidden spin holds the position and is buddied to the edit, and
    // the slider shares the spin's range and points back at the edit. The edit and slider are thus
    // linked both ways.
    auto setUp = [this](const Column& c) {
        CNumEdit* e = Edit(c.edit);
        CNumSpin* s = Spin(c.spin);
        CBitmapSlider* slider = Slider(c.slider);
        s->SetAlignRight(false);  // hidden: the edit keeps its whole width
        s->SetBuddy(e);
        s->SetRange(0, c.max);
        e->SetScale(c.scale);
        e->SetOffset(60.0);
        e->SetKind(c.kind);
        e->setFont(UiFont(FontArial14Alt));
        e->SetCompanionSlider(slider);
        slider->SetBitmapChannel(c.track, 0, true, ThumbKey, 0, 0);
        slider->SetBitmapThumb(c.thumb, 282, true, ThumbKey, 0, 0);
        slider->SetRange(0, c.max);
        slider->SetMargin(c.margins[0], c.margins[1], c.margins[2], c.margins[3]);
        slider->SetBuddyEdit(e);
        slider->EnableMouseMoveNotify(true);
    };
    // The master column uses whole steps over 0..66. The input columns below use a 0.1 scale over
    // 0..600.
    setUp({MasterEdit, MasterSpin, MasterSlider, 25, 1.0, 66, 357, 358, {33, 10, 1, 7}});
    Button(MasterSwitch)->EnableMouseMoveNotify(true);
    for (int i = 0; i < InputColumns; ++i) {
        // The form's geometry of every input column is recorded before any column is hidden.
        inputSliderPlaces_[static_cast<std::size_t>(i)] = Slider(InputSlider + i)->geometry();
        inputEditPlaces_[static_cast<std::size_t>(i)] = Edit(InputEdit + i)->geometry();
        inputButtonPlaces_[static_cast<std::size_t>(i)] = Button(SourceButton + i)->geometry();
        Button(SourceButton + i)->EnableMouseMoveNotify(true);
        if (i < 4) {
            setUp({InputEdit + i, InputSpin + i, InputSlider + i, 23, 0.1, 600, 388, 387, {38, 0, 1, 2}});
        } else {
            // The model holds four music inputs: AUX2 and AUX3 have no level here.
            Edit(InputEdit + i)->hide();
            Slider(InputSlider + i)->hide();
            Spin(InputSpin + i)->hide();
        }
    }
    Spin(3016)->hide();
}

void CLevel_Delay_Dlg::SetUpOutputs() {
    for (int c = 0; c < OutputColumns; ++c) {
        CNumEdit* e = Edit(OutputEdit + c);
        CNumSpin* s = Spin(OutputSpin + c);
        CBitmapSlider* slider = Slider(OutputSlider + c);
        s->SetAlignRight(false);  // hidden: the edit keeps its whole width
        s->SetBuddy(e);
        s->SetRange(0, 600);
        e->SetScale(0.1);
        e->SetOffset(60.0);
        e->SetKind(23);
        e->setFont(UiFont(FontArial14Alt));
        e->SetCompanionSlider(slider);
        slider->SetBitmapChannel(539, 0, true, ThumbKey, 0, 0);
        slider->SetBitmapThumb(538, 282, true, ThumbKey, 0, 0);
        slider->SetRange(0, 600);
        slider->SetMargin(35, 4, 1, 4);
        slider->SetBuddyEdit(e);
        slider->EnableMouseMoveNotify(true);

        // The sound-on switch gets six state pictures plus two disabled ones.
        CBitButton* on = Button(SoundOn + c);
        on->SetBitmaps(529, 530, 531, 526, 527, 528);
        on->SetDisabledBitmaps(4376, 4377);
        on->EnableMouseMoveNotify(true);
        Button(PolaritySwitch + c)->EnableMouseMoveNotify(true);
        LampOf(c)->InitLayout();
        // The blank and position labels are disabled buttons, so only their disabled pictures ever
        // show.
        CBitButton* blank = Button(BlankLabel + c);
        blank->SetDisabledBitmaps(4200, 4200);
        blank->setEnabled(false);
        Button(PositionLabel + c)->setEnabled(false);
    }
    // The spins stay out of sight: the Up and Down keys in their edits step them.
    for (QObject* child : children())
        if (auto* s = dynamic_cast<CNumSpin*>(child)) s->hide();
}

void CLevel_Delay_Dlg::ApplyLanguage() {
    // A nonzero language flag selects the Chinese picture set throughout.
    const bool chinese = LanguageFlag.load() != 0;
    for (QObject* child : children())
        if (auto* e = dynamic_cast<CNumEdit*>(child)) e->RefreshLanguage();
    SkinSourceButtons();
    const std::array<int, 6> master = MasterSwitchBitmaps(chinese);
    Button(MasterSwitch)->SetBitmaps(master[0], master[1], master[2], master[3], master[4], master[5]);
    const std::array<int, 6> polarity = PolarityBitmaps(chinese);
    const std::array<int, 2> disabled = PolarityDisabledBitmaps(chinese);
    for (int c = 0; c < OutputColumns; ++c) {
        CBitButton* b = Button(PolaritySwitch + c);
        b->SetBitmaps(polarity[0], polarity[1], polarity[2], polarity[3], polarity[4], polarity[5]);
        b->SetDisabledBitmaps(disabled[0], disabled[1]);
        // Each column's position label follows the speaker position its channel is assigned to.
        const int p = SpeakerAssignment(c);
        const int label = PositionLabelBitmap(p, chinese);
        Button(PositionLabel + c)->SetDisabledBitmaps(label, label);
    }
    for (int u = 1; u <= 3; ++u) {
        const std::array<int, 3> ids = UnitButtonBitmaps(u, chinese);
        // Unit buttons have only three pictures, and the third fills the remaining three slots.
        Button(UnitMs + u - 1)->SetBitmaps(ids[0], ids[1], ids[2], ids[2], ids[2], ids[2]);
    }
    update();
}

void CLevel_Delay_Dlg::SkinSourceButtons() {
    const bool chinese = LanguageFlag.load() != 0;
    // The fifth byte of the level row chooses between two picture sets for the source buttons.
    const bool flag = SystemRows.levelRow[4] != 0;
    for (int i = 0; i < InputColumns; ++i) {
        const std::array<int, 6> ids = SourceButtonBitmaps(i, chinese, flag);
        Button(SourceButton + i)->SetBitmaps(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]);
    }
}

// ---- accessors

CBitButton* CLevel_Delay_Dlg::Button(int id) const { return BitButton(id); }
CBtnPng* CLevel_Delay_Dlg::Png(int id) const { return Find<CBtnPng>(id); }
CSLamp* CLevel_Delay_Dlg::LampOf(int channel) const {
    // Gives null for any channel outside 0..7, since only eight output columns exist.
    return channel >= 0 && channel < OutputColumns ? Find<CSLamp>(Lamp + channel) : nullptr;
}

CKTV_OutData* CLevel_Delay_Dlg::Output(int channel) const { return model_ ? model_->GetOutput(channel) : nullptr; }

// The master level is two bytes, low byte first. For example, row bytes 0x2C and 0x01 give 0x012C
// = 300.
int CLevel_Delay_Dlg::MasterLevel() const { return SystemRows.levelRow[0] | (SystemRows.levelRow[1] << 8); }

bool CLevel_Delay_Dlg::IsShown(int id) const {
    const QWidget* w = Find<QWidget>(id);
    // A missing control counts as not shown.
    return w && !w->isHidden();
}

void CLevel_Delay_Dlg::Focus(int id) {
    if (QWidget* w = Find<QWidget>(id)) w->setFocus(Qt::OtherFocusReason);
}

bool CLevel_Delay_Dlg::ShowValue(CNumSpin* spin, int value) {
    // Returns true when there is no spin or SetPos accepted the value. Otherwise the system item
    // is queued and false tells the caller's refresh to stop.
    if (!spin || spin->SetPos(value) != 0) return true;
    // The user chose to restore the device's data: ask for it and stop here.
    view_.QueueSystemItem98();
    return false;
}

// ---- painting and keys

void CLevel_Delay_Dlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The background picture depends on the language. If it failed to load, a flat dark fill
    // stands in so the opaque page still paints every pixel.
    const QImage& bg = background_.Get(LanguageFlag.load() != 0 ? 7030 : 523);
    if (bg.isNull()) p.fillRect(rect(), QColor(30, 33, 40));
    else p.drawImage(0, 0, bg);
}

bool CLevel_Delay_Dlg::TypingBeyondLimit(CNumEdit* edit, const QKeyEvent* key) const {
    // A limit on keys only: what the page writes (a level with its unit) may be longer.
    if (key->text().isEmpty() || !key->text()[0].isPrint()) return false;
    const int id = GetDlgCtrlID(edit);
    // Delay edits (6000..6014) allow 10 typed characters, and every other edit allows 6.
    const int limit = id >= DelayEdit && id < DelayEdit + DelayPlaces ? DelayTypingLimit : LevelTypingLimit;
    // Selected text is subtracted because typing replaces it. With "-12.50" in a level edit and
    // nothing selected, 6 ≥ 6 blocks the key; with "50" selected, 4 < 6 lets it through.
    return edit->text().size() - edit->selectedText().size() >= limit;
}

bool CLevel_Delay_Dlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Only number edits are handled here. Other watched objects go straight to the base
        // filter.
        auto* edit = dynamic_cast<CNumEdit*>(qobject_cast<QWidget*>(watched));
        const auto* key = static_cast<QKeyEvent*>(event);
        if (edit) {
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
                // Enter acts as Tab, and Tab walks the page's own focus order.
                PostMessage(this, WM_EDIT_FOCUS_STEP, GetDlgCtrlID(edit), FocusRight);
                return true;
            case Qt::Key_Escape:
                // Escape takes the focus off the edit and onto the page itself. The key is
                // consumed.
                setFocus(Qt::OtherFocusReason);
                return true;
            default:
                if (TypingBeyondLimit(edit, key)) return true;
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CLevel_Delay_Dlg::keyPressEvent(QKeyEvent* event) {
    // Enter never closes anything here; Escape leaves the focus on the page.
    const int key = event->key();
    // Return, Enter and Escape are consumed on the page itself; all other keys take the normal
    // path.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        if (key == Qt::Key_Escape) setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- messages

void CLevel_Delay_Dlg::OnCommand(int id) {
    // Each edit and its spin land on the same handler, with the column found by offset. For
    // example, OutputSpin + 3 = 3043 gives OnOutputLevel(3, false, false).
    if (id == MasterEdit || id == MasterSpin) return OnMasterLevel();
    if (id >= InputEdit && id < InputEdit + InputColumns) return OnInputLevel(id - InputEdit, false, false);
    if (id >= InputSpin && id < InputSpin + InputColumns) return OnInputLevel(id - InputSpin, false, false);
    if (id >= OutputEdit && id < OutputEdit + OutputColumns) return OnOutputLevel(id - OutputEdit, false, false);
    if (id >= OutputSpin && id < OutputSpin + OutputColumns) return OnOutputLevel(id - OutputSpin, false, false);
    if (id >= DelayEdit && id < DelayEdit + DelayPlaces) return OnDelay(id - DelayEdit);
    if (id >= DelaySpin && id < DelaySpin + DelayPlaces) return OnDelay(id - DelaySpin);
}

void CLevel_Delay_Dlg::OnSlider(int id, bool released) {
    // The released flag tells a finished drag from one still moving.
    if (id == MasterSlider) return OnMasterSlider(released);
    if (id >= InputSlider && id < InputSlider + InputColumns) return OnInputLevel(id - InputSlider, true, released);
    if (id >= OutputSlider && id < OutputSlider + OutputColumns) return OnOutputLevel(id - OutputSlider, true, released);
}

void CLevel_Delay_Dlg::OnControlMouseMove(int id) {
    int c = -1;
    // Only sound-on and polarity switches react. For example, id 3072 is PolaritySwitch + 2, so
    // hovering it selects column 2 and focuses that switch.
    if (id >= SoundOn && id < SoundOn + OutputColumns) c = id - SoundOn;
    else if (id >= PolaritySwitch && id < PolaritySwitch + OutputColumns) c = id - PolaritySwitch;
    if (c < 0) return;
    SelectColumn(c);
    Focus(id);
}

std::intptr_t CLevel_Delay_Dlg::OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) {
    const int w = static_cast<int>(wParam), l = static_cast<int>(lParam);
    switch (msg) {
    // The low word of wParam is the control id, as in Windows WM_COMMAND.
    case WM_COMMAND: OnCommand(w & 0xFFFF); break;
    // The slider messages return 1, while every other message, handled or not, returns 0.
    case WM_SLIDER_MOVING: OnSlider(w, false); return 1;
    case WM_SLIDER_RELEASED: OnSlider(w, true); return 1;
    // For hover reports the control id arrives in lParam, not wParam.
    case WM_CONTROL_MOUSE_MOVE: OnControlMouseMove(l); break;
    case WM_EDIT_FOCUS_STEP: OnEditFocusStep(w, l); break;
    case WM_SPIN_STEPPED: StepLinkedDelays(w, l); break;
    case WM_INPUT_SOURCE_SYNC: OnInputSourceSync(w, l); break;
    case WM_LEVEL_SOURCE_REMARK: OnSourceRemark(l); break;
    default: break;
    }
    return 0;
}
