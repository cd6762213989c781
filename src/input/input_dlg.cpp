// The input equaliser page's construction, control set-up, language, painting and key handling,
// and the dispatch of its controls' messages to the commands.
#include "input/input_dlg.h"

#include <QKeyEvent>
#include <QPainter>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/eq_band_column.h"
#include "controls/font_static.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "controls/response_graph.h"
#include "controls/state_button.h"
#include "input/input_mode_dlg.h"
#include "input/input_page_host.h"
#include "model/input_choice.h"
#include "model/input_focus_ring.h"
#include "model/ktv_data.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/resources.h"
#include "resources/gui_objects.h"
#include "resources/input_template.h"

using namespace input_layout;

// Tells a band's slider about the frequency and value changes of its filter.
CInPutDlg::CInPutDlg(InputPageHost& host, QWidget* parent)
    : QWidget(parent), DialogControls(MaxId), host_(host), setupPlaces_(MaxId + 1)
{
}

// The page owns this host, and host_ refers to it just as it does for the other constructor.
CInPutDlg::CInPutDlg(std::unique_ptr<InputPageHost> host, QWidget* parent)
    : QWidget(parent), DialogControls(MaxId), ownHost_(std::move(host)), host_(*ownHost_), setupPlaces_(MaxId + 1)
{
}

CInPutDlg::~CInPutDlg()
{
    // InputEqPage is cleared only while it still names this page.
    if (InputEqPage == this) InputEqPage = nullptr;
    // The filters must not keep pointing at this page's slider links.
    if (!root_) return;
    // The four music-input records, the same 0..3 that Record() serves.
    for (int n = 0; n < 4; ++n)
        if (CMusic_InData* in = root_->GetMusicInput(n))
            for (int i = 0; i < BandCount; ++i)
                sliderLinks_.Unhook(in->GetBand(i));
}

// Null for a band out of range.
CFontStatic* CInPutDlg::BandLabel(int band) const
{
    return band >= 0 && band < BandCount ? labels_[static_cast<std::size_t>(band)] : nullptr;
}

// Groups one band's edits, spins, slider and bypass button for the shared column helpers.
EqBandColumn CInPutDlg::Column(int band) const
{
    return {Edit(BandFreq + band), Spin(BandFreqSpin + band), Edit(BandQ + band), Spin(BandQSpin + band),
            Edit(BandGain + band), Spin(BandGainSpin + band), Slider(BandSlider + band), StateButton(BandBypass + band)};
}

LinkedSlider* CInPutDlg::BandLink(int band) const
{
    return band >= 0 && band < BandCount ? sliderLinks_.At(band) : nullptr;
}

// Graphic mode is the checked mode button; this is false while the button does not yet exist.
bool CInPutDlg::GraphicMode() const
{
    const CBitButton* mode = BitButton(EqMode);
    return mode && mode->GetCheck();
}

// ---- construction

bool CInPutDlg::OnInitDialog()
{
    // Order matters. The shared GUI objects come first, and the mark state is reset before any
    // control exists. The language is applied last because it skins buttons and the panel that
    // CreateControls makes.
    setFixedSize(Width, Height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    CreateGuiObjects();
    markedBand_ = -1;
    highlightedEdit_ = nullptr;
    CreateControls();
    SetUpControls();
    ApplyLanguage();
    // Other pages that change the input source reach this page from now on.
    InputEqPage = this;
    return true;
}

void CInPutDlg::CreateControls()
{
    // Gives a control its id, keeps it in the id table, places it and shows or hides it. It also
    // records the set-up place for ids 0..MaxId, which ApplyEqModeLayout returns to.
    auto place = [this](QWidget* w, int id, const QRect& r, bool visible) {
        SetDlgCtrlID(w, id);
        Keep(w, id);
        w->setGeometry(r);
        w->setVisible(visible);
        if (id >= 0 && id <= MaxId) setupPlaces_[static_cast<std::size_t>(id)] = r;
    };
    graph_ = new CFStatic(this);
    place(graph_, GraphCtrl, GraphArea, true);

    // All BandCount columns are made so that every id exists, but only the first ShownBands are
    // shown; the others are also disabled.
    for (int i = 0; i < BandCount; ++i) {
        const bool shown = i < ShownBands;
        const int x = ColumnX(i);
        auto* label = new CFontStatic(QString::number(i + 1), this);
        place(label, BandLabelFirst + i, {x, LabelTop, ColumnWidth, 14}, shown);
        labels_[static_cast<std::size_t>(i)] = label;
        for (int id : {BandFreq + i, BandQ + i, BandGain + i}) {
            auto* e = new CNumEdit(this);
            // Each edit's row is told from its id by comparing the id with the Q and gain base
            // ids.
            const int top = id < BandQ ? FreqTop : id < BandGain ? QTop : GainTop;
            place(e, id, {x, top, ColumnWidth, EditHeight}, shown);
            e->setAlignment(Qt::AlignCenter);
            // Key presses in the edits go through eventFilter to KeyFromEdit.
            e->installEventFilter(this);
        }
        for (int id : {BandFreqSpin + i, BandQSpin + i, BandGainSpin + i}) {
            auto* s = new CNumSpin(this);
            place(s, id, {0, 0, 12, 16}, false);
            // The spins stay hidden: the Up and Down keys in the edits step them.
            s->SetAlignRight(false);
        }
        auto* slider = new CBitmapSlider(this);
        place(slider, BandSlider + i, {x + 4, SliderTop, 28, SliderHeight}, shown);
        // The link for band i, which LoadBands later hooks to the band's filter.
        sliderLinks_.Attach(i, slider);
        auto* bypass = new CStateButton(this);
        place(bypass, BandBypass + i, {x + 4, BypassTop, 28, 16}, shown);
        // i is captured by value, so each button toggles its own band.
        QObject::connect(bypass, &QAbstractButton::clicked, this, [this, i] { ToggleBandBypass(i); });
        if (!shown) {
            label->setEnabled(false);
            slider->Enable(false);
            bypass->setEnabled(false);
        }
    }

    struct Button {
        int id;
        QRect at;
        std::function<void()> run;
    };
    // Each entry gives a button's id, place and click action; an entry without an action is made
    // disabled and serves as a picture.
    const Button buttons[] = {
        {AllBypass, AllBypassRect, [this] { ToggleAllBypass(); }},
        {ResetButton, ResetRect, [this] { ConfirmEqReset(); }},
        {EqMode, EqModeRect, [this] { ToggleEqMode(); }},
        {LayoutFirst, LayoutRect(0), [this] { SelectSourceLayout(0); }},
        {LayoutFirst + 1, LayoutRect(1), [this] { SelectSourceLayout(1); }},
        {LayoutFirst + 2, LayoutRect(2), [this] { SelectSourceLayout(2); }},
        {SecondSource, SecondSourceRect, [this] { ShowSecondSourceMenu(); }},
        {UpperOption, UpperOptionRect, [this] { CheckUpperOption(); }},
        {LowerOption, LowerOptionRect, [this] { CheckLowerOption(); }},
        {SourcePicture, SourcePictureRect, {}},
        {GraphicMarker, GraphicMarkerRect, {}},
    };
    for (const Button& b : buttons) {
        auto* w = new CBitButton(this);
        place(w, b.id, b.at, true);
        if (b.run) QObject::connect(w, &QAbstractButton::clicked, this, b.run);
        else w->setEnabled(false);
    }
    for (int i = 0; i < SourceButtons; ++i) {
        auto* w = new CBitButton(this);
        place(w, SourceFirst + i, SourceRect(i), true);
        QObject::connect(w, &QAbstractButton::clicked, this, [this, i] { SelectSource(i); });
    }

    // The source panel is made and initialised here, before ArrangeSourceButtons and
    // ApplyLanguage, which both use it.
    panel_ = new CInMode_Dlg(this);
    panel_->OnInitDialog();
    panel_->SetOwner(this);
    panel_->move(PanelPlace);
    panel_->show();
}

void CInPutDlg::SetUpControls()
{
    BitButton(SecondSource)->setFont(UiFont(FontArial16Heavy));
    for (int i = 0; i < BandCount; ++i) {
        SetUpEqBandColumn(Column(i), {615, 610, 626, 627, 9, 4, 1, 3}, UiFont(FontArial12));
        Slider(BandSlider + i)->SetDisabledThumbBitmap(628);
        // Each band edit takes at most five characters.
        for (int id : {BandFreq + i, BandQ + i, BandGain + i}) Edit(id)->setMaxLength(5);
        labels_[static_cast<std::size_t>(i)]->SetTextStyle(QString(), 14, LabelColour, 1);
    }
    BitButton(GraphicMarker)->SetDisabledBitmaps(797, 796);
    BitButton(SecondSource)->SetBitmaps(722, 723, 723);
    BitButton(SourcePicture)->SetDisabledBitmaps(452, 452);
    // The source buttons' first places are kept before ArrangeSourceButtons moves them, so its
    // moves always start from these.
    for (int i = 0; i < SourceButtons; ++i) sourcePlaces_[static_cast<std::size_t>(i)] = SourceRect(i);
    ArrangeSourceButtons();
}

// Hides source buttons 0 and 2 and moves 1, 3, 4 and 5 into the first four places; SourceFirst +
// 3, for one, lands where SourceFirst + 1 was made.
void CInPutDlg::ArrangeSourceButtons()
{
    // The page offers the high-level input and the AUX inputs; the panel below them has its own
    // buttons, without the Bluetooth and digital ones.
    BitButton(SourceFirst)->hide();
    BitButton(SourceFirst + 2)->hide();
    panel_->ShowBluetoothButton(false);
    panel_->ShowDigitalButton(false);
    const int moved[4] = {SourceFirst + 1, SourceFirst + 3, SourceFirst + 4, SourceFirst + 5};
    for (int k = 0; k < 4; ++k) BitButton(moved[k])->move(sourcePlaces_[static_cast<std::size_t>(k)].topLeft());
}

// Record() and the destructor use the root_ set here. The graph is tied to the same data and
// starts on music input 0 in music mode.
void CInPutDlg::AttachModel(CKTV_Data* root)
{
    root_ = root;
    graph_->SetOwner(this);
    graph_->AttachData(root, 3);
    graph_->ShowMusicInput(0);
    graph_->SetMode(CFStatic::ModeMusic);
}

CMusic_InData* CInPutDlg::Record() const
{
    // The record is chosen by the shared current input source, not by anything the page holds.
    const int record = CurrentInputSource.load();
    // Only sources 0..3 have a music-input record; the others are shown without one.
    return root_ && record >= 0 && record <= 3 ? root_->GetMusicInput(record) : nullptr;
}

// ---- language

void CInPutDlg::ApplyLanguage()
{
    const bool cn = LanguageFlag.load() != 0;
    struct Skin {
        int id;
        std::array<unsigned, 6> en, zh;
        std::array<unsigned, 2> disabledEn, disabledZh;
    };
    // Each entry holds six bitmap ids per language and two disabled ones, passed to SetBitmaps and
    // SetDisabledBitmaps as they stand.
    const Skin skins[] = {
        {ResetButton, {359, 360, 360, 359, 360, 360}, {7004, 7003, 7003, 7004, 7003, 7003}, {7022, 7023}, {7012, 7013}},
        {AllBypass, {8820, 8821, 8821, 8822, 8823, 8823}, {7000, 7005, 7005, 7002, 7001, 7001}, {7020, 7021}, {7010, 7011}},
        {EqMode, {740, 743, 743, 742, 741, 741}, {744, 747, 747, 746, 745, 745}, {749, 751}, {753, 755}},
    };
    for (const Skin& s : skins) {
        const auto& ids = cn ? s.zh : s.en;
        BitButton(s.id)->SetBitmaps(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]);
        const auto& off = cn ? s.disabledZh : s.disabledEn;
        BitButton(s.id)->SetDisabledBitmaps(off[0], off[1]);
    }
    // Each layout button takes three consecutive ids from the base, with the last one repeated:
    // English layout 1 gets 682, 683, then 684 four times.
    const int layoutBase = cn ? 4420 : 679;
    for (int k = 0; k < LayoutCount; ++k) {
        const unsigned n = static_cast<unsigned>(layoutBase + 3 * k);
        BitButton(LayoutFirst + k)->SetBitmaps(n, n + 1, n + 2, n + 2, n + 2, n + 2);
    }
    // The two options follow the same pattern; the English lower option starts at 3153.
    const int optionBase = cn ? 3140 : 3150;
    for (int k = 0; k < 2; ++k) {
        const unsigned n = static_cast<unsigned>(optionBase + 3 * k);
        BitButton(k == 0 ? UpperOption : LowerOption)->SetBitmaps(n, n + 1, n + 2, n + 2, n + 2, n + 2);
    }
    SkinSourceButtons(SystemRows.levelRow[4] != 0);
    ShowSecondSourceButton();
    // The graphic marker's check shows the language.
    BitButton(GraphicMarker)->SetCheck(cn);
    ShowSourcePicture();
    // The panel draws the page's picture under it as its own background.
    if (const QImage& ground = background_.Get(cn ? 389 : 383); !ground.isNull()) panel_->CaptureBackground(ground);
    // The panel redraws its buttons over the captured background, and then the page repaints.
    panel_->RedrawButtons();
    update();
}

// ---- painting and keys

void CInPutDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QImage& background = background_.Get(LanguageFlag.load() != 0 ? 389 : 383);
    // With WA_OpaquePaintEvent set, the whole widget must be painted, so a missing picture is
    // replaced by a flat fill.
    if (background.isNull()) p.fillRect(rect(), QColor(30, 33, 40));
    else p.drawImage(0, 0, background);
}

// Return or Enter steps right in graphic mode, like Tab, and moves to the next edit otherwise;
// Escape takes the focus back to the page. The steps are posted, so they run after the key event
// ends. Other keys return false and keep their usual handling.
bool CInPutDlg::KeyFromEdit(QWidget* edit, int key)
{
    const int id = GetDlgCtrlID(edit);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (GraphicMode()) PostMessage(this, WM_EDIT_FOCUS_STEP, id, FocusRight);
        else PostMessage(this, WM_EDIT_FOCUS_NEXT, id, 0);
        return true;
    }
    if (key == Qt::Key_Tab) {
        PostMessage(this, WM_EDIT_FOCUS_STEP, id, FocusRight);
        return true;
    }
    if (key == Qt::Key_Escape) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

bool CInPutDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Only the band edits are handled; any other watched widget falls through to QWidget.
        auto* edit = dynamic_cast<CNumEdit*>(watched);
        if (edit && KeyFromEdit(edit, static_cast<QKeyEvent*>(event)->key())) return true;
    } else if (event->type() == QEvent::ShortcutOverride) {
        // Tab reaches the edit as a key, not as a move along a tab order.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab) event->accept();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- messages

std::intptr_t CInPutDlg::OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam)
{
    const int w = static_cast<int>(wParam), l = static_cast<int>(lParam);
    switch (msg) {
    case WM_COMMAND: {
        // The low 16 bits of wParam carry the control id, and its range picks the band and the
        // field.
        const int id = w & 0xFFFF;
        if (id >= BandFreq && id < BandFreq + BandCount) ApplyBandFrequency(id - BandFreq);
        else if (id >= BandQ && id < BandQ + BandCount) ApplyBandQ(id - BandQ);
        else if (id >= BandGain && id < BandGain + BandCount) ApplyBandGain(id - BandGain);
        return 0;
    }
    case WM_SLIDER_MOVING:
    case WM_SLIDER_RELEASED:
        // For slider messages, wParam is the slider's id; a released slider also gives the focus
        // back to the highlighted edit.
        if (w >= BandSlider && w < BandSlider + BandCount) {
            ApplySliderGain(w - BandSlider);
            if (msg == WM_SLIDER_RELEASED) FocusHighlighted();
        }
        // Slider messages answer 1, and all others answer 0.
        return 1;
    // For graph messages, wParam is the band and lParam is the input source.
    case WM_GRAPH_FILTER_CHANGED: OnGraphFilterChanged(w, l); return 0;
    case WM_GRAPH_BAND_PICKED: OnGraphBandPicked(w, l); return 0;
    case WM_INPUT_SOURCE_PICKED: OnInputSourcePicked(l); return 0;
    case WM_INPUT_SOURCE_NOTICE: OnSourceNotice(l); return 0;
    case WM_LEVEL_PAGE_NOTICE: OnLevelPageNotice(w, l); return 0;
    case WM_EDIT_FOCUS_STEP: OnEditFocusStep(w, l); return 0;
    case WM_EDIT_FOCUS_NEXT: OnEditFocusNext(w); return 0;
    default: return 0;
    }
}
