// The input mixer's construction and set-up, faces by input source, on/off switches, default
// routing, focus keys, painting and its tiles.
#include "input/mix_in_put_com.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "input/mix_layout.h"
#include "input/mix_messages.h"
#include "model/ktv_data.h"
#include "model/mix_tables.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/view_selection.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/gdi.h"
#include "platform/gui/resources.h"
#include "resources/gui_objects.h"
#include "shell/view_state.h"

using namespace mix_layout;

namespace {
// The kind given to every row's edit and to both of its sliders in SetUpControls.
constexpr int LevelKind = 33;
}  // namespace

// The editor state is built over the same model the mixer reads its outputs from.
CMixInPutCom::CMixInPutCom(CKTV_Data& model, QWidget* parent) : QWidget(parent), model_(model), state_(model) {}

CMixInPutCom::~CMixInPutCom() = default;

void CMixInPutCom::SetOwner(MessageTarget* owner, std::function<void()> queueSlotEcho) {
    owner_ = owner;
    queueSlotEcho_ = std::move(queueSlotEcho);
}

// The range check comes first, so an invalid row never triggers the deferred build; with no rows
// made and none waiting the result is null.
CMixInPutCom::Row* CMixInPutCom::RowAt(int row) {
    if (row < 1 || row > 16) return nullptr;
    if (controlsWaiting_) BuildControls();
    return controlsMade_ ? &rows_[static_cast<std::size_t>(row - 1)] : nullptr;
}

// The first RowAt may build the rows; the second then finds them built. Every accessor returns
// null, or 0 for the bitmap id, outside 1..16 or without rows.
CNumEdit* CMixInPutCom::Edit(int row) { return RowAt(row) ? RowAt(row)->edit : nullptr; }
CNumSpin* CMixInPutCom::Spin(int row) { return RowAt(row) ? RowAt(row)->spin : nullptr; }
CBitmapSlider* CMixInPutCom::Slider(int row) { return RowAt(row) ? RowAt(row)->slider : nullptr; }
CBitmapSlider* CMixInPutCom::CompactSlider(int row) { return RowAt(row) ? RowAt(row)->compact : nullptr; }
QLabel* CMixInPutCom::ValueLabel(int row) { return RowAt(row) ? RowAt(row)->label : nullptr; }
CBitButton* CMixInPutCom::OnOff(int row) { return RowAt(row) ? RowAt(row)->onOff : nullptr; }
CBitButton* CMixInPutCom::Indicator(int row) { return RowAt(row) ? RowAt(row)->indicator : nullptr; }
CBitButton* CMixInPutCom::Minus(int row) { return RowAt(row) ? RowAt(row)->minus : nullptr; }
CBitButton* CMixInPutCom::Plus(int row) { return RowAt(row) ? RowAt(row)->plus : nullptr; }
CBitButton* CMixInPutCom::Spare(int row) { return RowAt(row) ? RowAt(row)->spare : nullptr; }
int CMixInPutCom::IndicatorBitmap(int row) { return RowAt(row) ? RowAt(row)->indicatorBitmap : 0; }

// Language 1 is Simplified and 2 Traditional; any other value falls back to English, the same
// choice paintEvent makes.
int CMixInPutCom::BackgroundId() const {
    const int language = LanguageFlag.load();
    return language == 1 ? BackgroundChinese : language == 2 ? BackgroundTraditional : BackgroundEnglish;
}

// ---- set-up

void CMixInPutCom::SetUpWindow() {
    // The fixed size matches the background canvas, and paintEvent covers the whole area, which is
    // what the opaque-paint attribute needs.
    setFixedSize(Width, Height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

// The widgets are parented to the mixer, which owns them; rows_ keeps only plain pointers to them.
void CMixInPutCom::CreateControls() {
    SetUpWindow();
    auto button = [this](int id, const QRect& r, bool visible) {
        auto* b = new CBitButton(this);
        SetDlgCtrlID(b, id);
        b->setGeometry(r);
        b->setVisible(visible);
        return b;
    };
    for (int n = 1; n <= 16; ++n) {
        const RowIds& id = Rows[static_cast<std::size_t>(n - 1)];
        const RowPlace& at = Places[static_cast<std::size_t>(n - 1)];
        Row& r = rows_[static_cast<std::size_t>(n - 1)];
        r.edit = new CNumEdit(this);
        SetDlgCtrlID(r.edit, id.edit);
        r.edit->setGeometry(Px(at.edit, 32, 12));
        r.edit->setAlignment(Qt::AlignCenter);
        // The filter routes the edit's key presses through eventFilter, which drives the focus
        // ring.
        r.edit->installEventFilter(this);
        r.spin = new CNumSpin(this);
        SetDlgCtrlID(r.spin, id.spin);
        r.spin->SetAlignRight(false);
        // The spin stays hidden at the top right edge; it serves only as the edit's buddy and
        // holder of the position.
        r.spin->setGeometry(Width - 14, 0, 12, 16);
        r.spin->hide();
        r.slider = new CBitmapSlider(this);
        SetDlgCtrlID(r.slider, id.slider);
        r.slider->setGeometry(Px(at.slider, 18, 14));
        r.compact = new CBitmapSlider(this);
        SetDlgCtrlID(r.compact, id.compact);
        r.compact->setGeometry(Px(at.compact, 18, 14));
        r.label = new QLabel(this);
        SetDlgCtrlID(r.label, id.label);
        // The value label lies where the edit lies, so the read-only face takes the edit's place,
        // 1 px lower.
        r.label->setGeometry(Px(at.edit, 32, 11));
        r.label->setAlignment(Qt::AlignCenter);
        r.onOff = button(id.onOff, Px(at.button, 13, 12), true);
        // The indicator shares the switch's place; rows 11 and 12 start without it.
        r.indicator = button(id.indicator, Px(at.button, 13, 12), n != 11 && n != 12);
        // Nothing shows the step and spare buttons; they lie at the right edge.
        r.minus = button(id.minus, QRect(Width - 26, 0, 24, 24), false);
        r.plus = button(id.plus, QRect(Width - 26, 0, 24, 24), false);
        r.spare = button(id.spare, QRect(Width - 26, 0, 24, 24), false);
        // n is captured by value, so each button's handler acts on its own row.
        QObject::connect(r.onOff, &QAbstractButton::clicked, this, [this, n] { ToggleRow(n); });
        QObject::connect(r.minus, &QAbstractButton::clicked, this, [this, n] { OnRowStepDown(n); });
        QObject::connect(r.plus, &QAbstractButton::clicked, this, [this, n] { OnRowStepUp(n); });
    }
    // The form's OK and Cancel buttons: hidden and disabled, nothing uses them.
    for (int id : {1, 2}) {
        // Ids 1 and 2 land at Height - 30 and Height - 60.
        QWidget* b = button(id, QRect(Width - 60, Height - 30 * id, 50, 24), false);
        b->setEnabled(false);
    }
    // Set only once all sixteen rows exist; RowAt and SetUpControls rely on it.
    controlsMade_ = true;
}

// The language and variant are recorded before SetUpControls reads them, and the waiting flag is
// cleared so that RowAt does not build a second time; the refresh runs last, on built rows.
void CMixInPutCom::InitControls() {
    InstallMixArt();
    CreateGuiObjects();
    if (!controlsMade_) CreateControls();
    setUpLanguage_ = LanguageFlag.load();
    setUpVariant_ = ModelVariant.load();
    controlsWaiting_ = false;
    SetUpControls();
    RefreshFromOutput();
}

void CMixInPutCom::PrepareControls() {
    // When the rows already exist, preparing them is the same as an immediate set-up.
    if (controlsMade_) return InitControls();
    InstallMixArt();
    CreateGuiObjects();
    SetUpWindow();
    setUpLanguage_ = LanguageFlag.load();
    setUpVariant_ = ModelVariant.load();
    // Only the window is set up here; RefreshFromOutput then runs while no rows exist.
    controlsWaiting_ = true;
    RefreshFromOutput();
}

// The rows as an immediate set-up would have left them by now: the set-up in its language, the
// last faces, the levels shown.
void CMixInPutCom::BuildControls() {
    // Cleared first: SetUpControls goes through RowAt, which would otherwise call BuildControls
    // again from inside itself.
    controlsWaiting_ = false;
    CreateControls();
    SetUpControls();
    // Replays onto the new rows each level cached while they waited.
    for (int n = 1; n <= 16; ++n) {
        const int level = shownLevels_[static_cast<std::size_t>(n - 1)];
        // The spin keeps a refused level clamped, as it did when the "No" answer let it through.
        rows_[static_cast<std::size_t>(n - 1)].spin->SetPos(std::clamp(level, 0, MixLevelMax));
        ShowLevel(n, level);
    }
    // facesSource_ stays -1 until a source changes the faces; until then the rows keep the faces
    // given at creation.
    if (facesSource_ >= 0) ShowFaces(facesSource_, facesVariant_);
}

void CMixInPutCom::setVisible(bool visible) {
    // The rows are built before the base class shows the widget, so they appear with it.
    if (visible && controlsWaiting_) BuildControls();
    QWidget::setVisible(visible);
}

void CMixInPutCom::SetUpControls() {
    // Any non-zero language counts as Chinese for the tooltips.
    const bool chinese = setUpLanguage_ != 0;
    const int variant = setUpVariant_;
    const QFont& font = UiFont(FontArial14Alt);
    QPalette grey;
    grey.setColor(QPalette::WindowText, ToQColor(LabelColour));
    for (int n = 1; n <= 16; ++n) {
        // Both callers make the rows before this runs, so RowAt never returns null here.
        Row& r = *RowAt(n);
        // The tooltips keep the language of the set-up.
        const QString tip = QString::fromUtf8(MixRowTooltip(n, variant, chinese));
        r.edit->setToolTip(tip);
        r.slider->setToolTip(tip);
        r.slider->SetBitmapChannel(TrackOf(n), TrackOf(n));
        r.compact->SetBitmapChannel(CompactTrack, CompactTrack);
        r.slider->SetBitmapThumb(Thumb, ThumbFocused);
        r.compact->SetBitmapThumb(CompactThumb, CompactThumb);

        r.spin->SetBuddy(r.edit);
        // The spin, the slider and the compact slider all span 0 to MixLevelMax.
        r.spin->SetRange(0, MixLevelMax);
        r.edit->SetScale(1.0);
        r.edit->SetKind(LevelKind, QString());
        r.edit->SetCompanionSlider(r.slider);
        r.edit->setFont(font);
        r.slider->SetKind(LevelKind);
        r.slider->SetVertical(false);
        r.slider->SetRange(0, MixLevelMax);
        r.slider->EnableMouseMoveNotify(true);
        r.slider->SetMargin(7, 8, 4, 0);
        r.slider->SetBuddyEdit(r.edit);

        r.label->setFont(font);
        r.label->setPalette(grey);

        r.compact->SetKind(LevelKind);
        r.compact->SetVertical(false);
        r.compact->SetRange(0, MixLevelMax);
        r.compact->SetMargin(7, 8, 4, 0);

        r.plus->SetBitmaps(PlusNormal, PlusHover, PlusPressed);
        r.minus->SetBitmaps(MinusNormal, MinusHover, MinusPressed);
        r.onOff->SetBitmaps(OnOffNormal, OnOffHover, OnOffPressed, OnOffPressed, OnOffPressed, OnOffNormal);
        r.indicator->SetBitmaps(IndicatorOff, IndicatorOff, IndicatorOff);
        r.indicatorBitmap = IndicatorOff;

        // Every row starts on the editable face; ShowFaces later switches rows to read-only.
        r.compact->hide();
        r.label->hide();
    }
    // Row 1's sizes after the set-up are the sizes ApplyRowLayoutForVariant gives to every row it
    // moves.
    rowOneRects_ = {rows_[0].slider->geometry(), rows_[0].edit->geometry(), rows_[0].onOff->geometry()};
}

// ---- faces, switches, routing

void CMixInPutCom::ShowRowsForSource(int source) {
    // The source and variant are remembered even without rows, so BuildControls can apply them
    // later; the repaint happens whatever the source is.
    if (MixSourceChangesFaces(source)) {
        facesSource_ = source;
        facesVariant_ = ModelVariant.load();
        if (controlsMade_) ShowFaces(source, facesVariant_);
    }
    update();
}

void CMixInPutCom::ShowFaces(int source, int variant) {
    for (int n = 1; n <= 16; ++n) {
        Row& r = rows_[static_cast<std::size_t>(n - 1)];
        const MixRowFace face = MixRowFaceFor(source, variant, n);
        // A face that is neither editable nor read-only hides both sets of controls for that row.
        const bool editable = face == MixRowFace::Editable, readOnly = face == MixRowFace::ReadOnly;
        r.edit->ShowControl(editable ? 1 : 0);
        r.slider->setVisible(editable);
        r.onOff->ShowButton(editable);
        r.indicator->ShowButton(readOnly);
        r.label->setVisible(readOnly);
        r.compact->setVisible(readOnly);
    }
}

// Any non-zero level lights the indicator; only zero shows it off.
void CMixInPutCom::SetIndicator(Row& r, int level) {
    const int id = level != 0 ? IndicatorOn : IndicatorOff;
    r.indicator->SetBitmaps(id, id, id);
    r.indicatorBitmap = id;
}

// The check read before the change goes to the state, which returns the row's new level; the edit,
// spin and slider show it, and the switch is then set to the opposite of what was read.
void CMixInPutCom::ToggleRow(int row) {
    Row* r = RowAt(row);
    if (!r) return;
    const bool on = r->onOff->GetCheck();
    const int level = state_.Toggle(row, on, r->spin->GetPos());
    r->edit->SetValue(level);
    r->spin->SetPos(level);
    r->slider->SetValue(level);
    r->onOff->SetCheck(!on);
    SetIndicator(*r, level);
    // The live image and the channel's tile follow the switch as they follow every other change
    // of a level, so that they never disagree with the record.
    PostMessage(this, WM_MIX_LEVEL_EDITED, reinterpret_cast<std::intptr_t>(state_.Record(row)), level);
}

void CMixInPutCom::ShowLevel(int row, int level) {
    // Only the edit is clamped to 0..MixLevelMax; the sliders get the level as given, and the
    // label copies the edit's text, so a level of 130 shows as MixLevelMax in both the edit and
    // the label.
    shownLevels_[static_cast<std::size_t>(row - 1)] = level;
    Row& r = rows_[static_cast<std::size_t>(row - 1)];
    r.edit->SetValue(std::clamp(level, 0, MixLevelMax));
    r.slider->SetValue(level);
    r.compact->SetValue(level);
    r.label->setText(r.edit->text());
    r.onOff->SetCheck(level != 0);
    SetIndicator(r, level);
}

void CMixInPutCom::ApplyDefaultRouting(int channel, int position) {
    // If the state refuses the routing, neither the cache nor the rows change.
    if (!state_.ApplyDefaultRouting(channel, position, ModelVariant.load())) return;
    // Without rows only the cache takes the saved levels; BuildControls replays them later.
    if (!controlsMade_) {
        for (int n = 1; n <= 16; ++n) shownLevels_[static_cast<std::size_t>(n - 1)] = state_.Saved(n);
        return;
    }
    for (int n = 1; n <= 16; ++n) {
        const int level = state_.Saved(n);
        RowAt(n)->spin->SetPos(level);
        ShowLevel(n, level);
        // Visible read-only labels are asked for an explicit repaint after their new text.
        if (RowAt(n)->label->isVisible()) RowAt(n)->label->update();
    }
}

void CMixInPutCom::ApplyLanguageToTiles() {
    for (CRouteMixCom& t : tiles_) t.ApplyLanguage();
}

// The channel number is ignored: every one of the twelve tiles is deselected.
void CMixInPutCom::InvalidateChannel(int) {
    for (CRouteMixCom& t : tiles_) t.OnDeselected();
}

void CMixInPutCom::OutputSelected() {
    for (CRouteMixCom& t : tiles_) t.OnSelected();
}

void CMixInPutCom::LoadLevelsFromImage(int channel) {
    // Nothing happens when the model has no output for the channel.
    if (CKTV_OutData* out = model_.GetOutput(channel)) LoadMixLevelsFromImage(*out, LiveParameterImage, channel);
}

// The null check may itself build waiting rows; only when no rows can exist does the call return.
void CMixInPutCom::ApplyRowLayoutForVariant() {
    if (!RowAt(1)) return;
    const bool aux = MixVariantHasAuxRows(ModelVariant.load());
    struct Pair {
        int row;
        int edit, slider, button;
    };
    // Each entry gives the y of the edit, slider and button for a row and the row after it, and
    // the column sets the x. For example, row 3 with aux rows puts the edit at (202, 146), the
    // slider at (268, 140) and the button at (145, 145), and row 4 uses x 826, 895 and 768 at the
    // same heights.
    const Pair auxPairs[] = {{1, 80, 72, 78}, {3, 146, 140, 145}, {5, 212, 206, 211},
                             {11, 413, 407, 412}, {13, 480, 474, 479}, {15, 547, 540, 545}};
    // The zeros for row 11 are never used: the loop skips that entry when the variant has no aux
    // rows.
    const Pair otherPairs[] = {{1, 99, 93, 98}, {3, 174, 167, 173}, {5, 249, 242, 247},
                               {11, 0, 0, 0}, {13, 471, 465, 470}, {15, 547, 540, 545}};
    // Rows 11 and 12 show the editable face only with aux rows, and never show an indicator.
    for (int n : {11, 12}) {
        Row& r = *RowAt(n);
        r.edit->ShowControl(aux ? 1 : 0);
        r.slider->setVisible(aux);
        r.onOff->ShowButton(aux);
        r.indicator->ShowButton(false);
        r.compact->setVisible(false);
        r.label->setVisible(aux);
    }
    const QSize slider = rowOneRects_[0].size(), edit = rowOneRects_[1].size(), button = rowOneRects_[2].size();
    // A reference to one of the two arrays, so the loop below serves both variants.
    const Pair(&pairs)[6] = aux ? auxPairs : otherPairs;
    for (const Pair& p : pairs) {
        if (!aux && p.row == 11) continue;
        for (int n : {p.row, p.row + 1}) {
            Row& r = *RowAt(n);
            const bool left = n % 2 == 1;
            r.edit->setGeometry(QRect(QPoint(left ? 202 : 826, p.edit), edit));
            r.label->setGeometry(QRect(QPoint(left ? 202 : 826, p.edit), edit));
            r.slider->setGeometry(QRect(QPoint(left ? 268 : 895, p.slider), slider));
            r.compact->setGeometry(QRect(QPoint(left ? 268 : 895, p.slider), slider));
            r.onOff->setGeometry(QRect(QPoint(left ? 145 : 768, p.button), button));
            r.indicator->setGeometry(QRect(QPoint(left ? 145 : 768, p.button), button));
        }
    }
}

// ---- focus keys

// The ring walks row order; an edit the current source hides cannot take the focus, so the
// step goes on to the next shown one (and the edit left behind commits its value).
void CMixInPutCom::FocusNextRowEdit(int editId) {
    // k stops the walk after MixRowCount steps, so a ring whose edits are all hidden cannot loop
    // forever, and id 0 ends it early; the first shown edit takes the focus and ends the walk.
    for (int id = NextMixRowEdit(editId), k = 0; id != 0 && k < MixRowCount; id = NextMixRowEdit(id), ++k)
        if (Row* r = RowAt(MixRowOfEdit(id)); r && !r->edit->isHidden()) return r->edit->setFocus(Qt::TabFocusReason);
}

void CMixInPutCom::FocusPreviousRowEdit(int editId) {
    for (int id = PreviousMixRowEdit(editId), k = 0; id != 0 && k < MixRowCount; id = PreviousMixRowEdit(id), ++k)
        if (Row* r = RowAt(MixRowOfEdit(id)); r && !r->edit->isHidden()) return r->edit->setFocus(Qt::BacktabFocusReason);
}

void CMixInPutCom::OnEditFocusStep(int editId, int direction) {
    // 37 and 39 are the directions eventFilter posts for the left and right steps; any other value
    // is ignored.
    if (direction == 37) FocusPreviousRowEdit(editId);
    else if (direction == 39) FocusNextRowEdit(editId);
}

// The steps are posted, so they run after the key event has been handled; returning false lets the
// edit also see Return, Enter and the arrow keys.
bool CMixInPutCom::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // A watched object that is not a CNumEdit gets id -1 and posts nothing, but Escape still
        // moves the focus to the mixer.
        auto* edit = dynamic_cast<CNumEdit*>(qobject_cast<QWidget*>(watched));
        const int id = edit ? GetDlgCtrlID(edit) : -1;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Right:
            if (edit) PostMessage(this, WM_EDIT_FOCUS_STEP, id, 39);
            return false;
        case Qt::Key_Tab:
            // The ring, not the widget chain, moves the focus.
            if (edit) PostMessage(this, WM_EDIT_FOCUS_STEP, id, 39);
            // Tab is consumed only for edits; for any other widget it goes on to Qt's own
            // handling.
            return edit != nullptr;
        case Qt::Key_Left:
            if (edit) PostMessage(this, WM_EDIT_FOCUS_STEP, id, 37);
            return false;
        case Qt::Key_Escape:
            setFocus(Qt::OtherFocusReason);
            return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- painting

void CMixInPutCom::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int language = LanguageFlag.load();
    // The held bitmap is picked by the current language at every paint; when it holds no image,
    // the page colour fills the widget instead.
    const QImage& bg = background_.Get(language == 1 ? BackgroundChinese : language == 2 ? BackgroundTraditional
                                                                                     : BackgroundEnglish);
    if (!bg.isNull()) p.drawImage(0, 0, bg);
    else p.fillRect(rect(), QColor(41, 44, 51));
}

void CMixInPutCom::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A selection made while the mixer was hidden and not reported to it: the rows must never
    // edit a channel other than the selected one.
    if (controlsMade_ && state_.ShownChannel() != SelectedOutputChannel.load()) RefreshFromOutput();
}
