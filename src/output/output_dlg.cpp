// The output editor's construction, control set-up, language refill, skin and key handling, and
// the dispatch of its controls' messages to the commands.
#include "output/output_dlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/btn_png.h"
#include "controls/channel_line_panel.h"
#include "controls/combo_button.h"
#include "controls/eq_band_column.h"
#include "controls/font_static.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "controls/response_graph.h"
#include "controls/spin_btn.h"
#include "controls/state_button.h"
#include "model/ktv_data.h"
#include "model/shared_state.h"
#include "model/view_selection.h"
#include "output/delay_dlg.h"
#include "output/output_editor_host.h"
#include "resources/output_template.h"
#include "output/output_messages.h"
#include "output/output_texts.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/gdi.h"
#include "platform/gui/resources.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "shell/view_messages.h"

using namespace output_layout;

// The delay unit index last picked from the delay unit list, 0..2, written by PickDelayUnit.
int OutputDelayUnit = 0;

// Tells a band's slider about the frequency and value changes of its filter.
namespace {
// The slider's pixel key, passed to every bitmap channel and thumb set up in SetUpSliders.
constexpr std::uint32_t ThumbKey = CBitmapSlider::PixelKey;

// One band column's rectangle. The x and width come from the layout, and the caller gives the top
// and height of the row.
QRect BandRect(int band, int top, int height) { return {ColumnX(band), top, ColumnWidth, height}; }
}  // namespace

// No control exists until OnInitDialog runs; the control table is sized by MaxId.
COutputDlg::COutputDlg(QWidget* parent) : QWidget(parent), DialogControls(MaxId) {}

COutputDlg::~COutputDlg() {
    // The filters must not keep pointing at this editor's slider links.
    if (!model_) return;
    // Every band of each of the twelve outputs is unhooked, not just the bands of the selected
    // channel.
    for (int c = 0; c < 12; ++c)
        if (CKTV_OutData* out = model_->GetOutput(c))
            for (int i = 0; i < BandCount; ++i) sliderLinks_.Unhook(out->GetBand(i));
}

CComBoxBtn* COutputDlg::List(int id) const { return Find<CComBoxBtn>(id); }
CFontStatic* COutputDlg::BandLabel(int band) const {
    // Returns null for a band outside 0..BandCount-1.
    return band >= 0 && band < BandCount ? labels_[static_cast<std::size_t>(band)] : nullptr;
}
CBtnPng* COutputDlg::Marker(int position) const {
    // Positions count from 1, so position 1 is markers_[0] and 24 is the last.
    return position >= 1 && position <= 24 ? markers_[static_cast<std::size_t>(position - 1)] : nullptr;
}

EqBandColumn COutputDlg::Column(int band) const {
    // Bundles the eight controls of one band column for SetUpEqBandColumn.
    return {Edit(BandFreq + band), Spin(BandFreqSpin + band), Edit(BandQ + band), Spin(BandQSpin + band),
            Edit(BandGain + band), Spin(BandGainSpin + band), Slider(output_layout::BandSlider + band),
            StateButton(BandBypass + band)};
}

LinkedSlider* COutputDlg::BandLink(int band) const {
    return band >= 0 && band < BandCount ? sliderLinks_.At(band) : nullptr;
}

// Reads the shared atomic selection on every call, so every handler acts on whichever channel is
// selected at that moment.
int COutputDlg::Selected() const { return SelectedOutputChannel.load(); }

// Null until BindOutputRoute sets the model, or when the model has no output for the selection.
// Every handler checks for this before touching the record.
CKTV_OutData* COutputDlg::Current() const { return model_ ? model_->GetOutput(Selected()) : nullptr; }

bool COutputDlg::GraphicMode() const {
    const CStateButton* mode = StateButton(EqMode);
    // A missing mode button counts as parametric mode.
    return mode && mode->GetCheck() != 0;
}

// ---- construction

bool COutputDlg::OnInitDialog() {
    // The order matters: the GUI objects and the cleared marker state come before the controls,
    // and the set-up steps look their controls up by id, so CreateControls must run first.
    setFixedSize(Width, Height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    CreateGuiObjects();
    markedBand_ = -1;
    highlightedEdit_ = nullptr;
    activeSlider_ = nullptr;
    CreateControls();
    SetUpNumericControls();
    SetUpSliders();
    SetUpButtons();
    SetUpLists();
    SetUpPanels();
    channelName_->setFont(UiFont(FontArial16Bold));
    return true;
}

void COutputDlg::CreateControls() {
    // Registers each widget under its id so that Find, Edit, Spin and the other accessors can
    // reach it, then places it and sets its visibility.
    auto place = [this](QWidget* w, int id, const QRect& r, bool visible) {
        SetDlgCtrlID(w, id);
        Keep(w, id);
        w->setGeometry(r);
        w->setVisible(visible);
        return w;
    };
    auto edit = [&](int id, const QRect& r, bool visible) {
        auto* e = new CNumEdit(this);
        place(e, id, r, visible);
        e->setAlignment(Qt::AlignCenter);
        // The dialog filters every numeric edit's keys, so KeyFromEdit and the typing limits see
        // them before the edit does.
        e->installEventFilter(this);
        return e;
    };
    auto spin = [&](int id) {
        auto* s = new CNumSpin(this);
        place(s, id, {0, 0, 12, 16}, false);
        // The spins stay hidden: the Up and Down keys in the edits step them, and the edits keep
        // their whole width.
        s->SetAlignRight(false);
        return s;
    };
    graph_ = new CFStatic(this);
    place(graph_, GraphCtrl, RectOf(GraphCtrl), true);

    for (int i = 0; i < BandCount; ++i) {
        auto* label = new CFontStatic(QString::number(i + 1), this);
        place(label, BandLabelFirst + i, BandRect(i, LabelTop, 14), true);
        labels_[static_cast<std::size_t>(i)] = label;
        auto* slider = new CBitmapSlider(this);
        place(slider, output_layout::BandSlider + i, {ColumnX(i) + 5, SliderTop, 28, SliderHeight}, true);
        // Each band slider is attached to its slot in sliderLinks_, which the destructor unhooks
        // from the filters.
        sliderLinks_.Attach(i, slider);
        edit(BandFreq + i, BandRect(i, FreqTop, EditHeight), true);
        spin(BandFreqSpin + i);
        edit(BandQ + i, BandRect(i, QTop, EditHeight), true);
        spin(BandQSpin + i);
        edit(BandGain + i, BandRect(i, GainTop, EditHeight), true);
        spin(BandGainSpin + i);
        auto* bypass = new CStateButton(this);
        place(bypass, BandBypass + i, {ColumnX(i) + 5, BypassTop, 28, 16}, true);
        // Each bypass button captures its band index, so a click goes straight to ToggleBandBypass
        // for that band.
        QObject::connect(bypass, &QAbstractButton::clicked, this, [this, i] { ToggleBandBypass(i); });
    }

    for (int id : {AllBypass, EqMode, ResetButton}) {
        auto* b = new CStateButton(this);
        place(b, id, RectOf(id), true);
    }
    QObject::connect(StateButton(AllBypass), &QAbstractButton::clicked, this, [this] { ToggleAllBypass(); });
    QObject::connect(StateButton(EqMode), &QAbstractButton::clicked, this, [this] { ToggleEqMode(); });
    QObject::connect(StateButton(ResetButton), &QAbstractButton::clicked, this, [this] { ResetEq(); });

    struct EditSpin {
        int edit, spin;
        bool visible;
    };
    // The second level, the three delay unit edits and the two limiter edits are created hidden;
    // only their spins and values are used.
    for (const EditSpin& p : {EditSpin{HighPassFreq, HighPassSpin, true}, EditSpin{LowPassFreq, LowPassSpin, true},
                              EditSpin{Gain, GainSpin, true}, EditSpin{Delay, DelaySpin, true},
                              EditSpin{SecondGain, SecondGainSpin, false}, EditSpin{DelayMs, DelayMsSpin, false},
                              EditSpin{DelayCm, DelayCmSpin, false}, EditSpin{DelayInch, DelayInchSpin, false},
                              EditSpin{PhaseAngle, PhaseAngleSpin, false}, EditSpin{PhaseFreq, PhaseFreqSpin, false}}) {
        edit(p.edit, RectOf(p.edit), p.visible);
        spin(p.spin);
    }
    Edit(SecondGain)->setEnabled(false);

    for (int id : {HighPassType, HighPassSlope, LowPassType, LowPassSlope, DelayUnit, HighPassList, LowPassList}) {
        auto* list = new CComBoxBtn(this);
        // The two quick frequency lists are hidden and disabled, though their pick messages are
        // still dispatched.
        const bool hidden = id == HighPassList || id == LowPassList;
        place(list, id, RectOf(id), !hidden);
        if (hidden) list->setEnabled(false);
    }

    for (int id : {GainFader, SecondGainSlider, PolarityPicture}) {
        auto* s = new CBitmapSlider(this);
        // Only the level fader is shown; the second gain slider and the polarity picture slider
        // stay hidden.
        place(s, id, RectOf(id), id == GainFader);
    }

    for (int id : {Mute, Polarity, GainCaption, InputSourceMark, RefreshButton}) {
        auto* b = new CBitButton(this);
        place(b, id, RectOf(id), id == Mute || id == Polarity);
        // The caption and input-source buttons only show pictures and take no clicks.
        if (id == GainCaption || id == InputSourceMark) b->setEnabled(false);
    }
    QObject::connect(BitButton(Mute), &QAbstractButton::clicked, this, [this] { OnOutputOnButton(); });
    QObject::connect(BitButton(Polarity), &QAbstractButton::clicked, this, [this] { TogglePolarity(); });
    QObject::connect(BitButton(RefreshButton), &QAbstractButton::clicked, this, [this] { RequestPageRefresh(); });

    channelName_ = new QLabel(this);
    place(channelName_, ChannelName, RectOf(ChannelName), false);
    for (int id : {StateMarker, Polarity0Picture, Polarity180Picture, GroupStatic1, GroupStatic2, GroupStatic3}) {
        auto* l = new QLabel(this);
        place(l, id, RectOf(id), false);
    }
    // The two polarity pictures are loaded once here and stay hidden.
    if (auto* l = Find<QLabel>(Polarity0Picture)) l->setPixmap(QPixmap::fromImage(LoadBitmapResource(712)));
    if (auto* l = Find<QLabel>(Polarity180Picture)) l->setPixmap(QPixmap::fromImage(LoadBitmapResource(713)));

    // Each marker button is stored by its 1-based position and, when clicked, reports that
    // position to OnPositionMarker.
    for (const auto& m : Markers) {
        auto* b = new CBtnPng(this);
        place(b, m.id, QRect(m.at, QSize(26, 26)), true);
        markers_[static_cast<std::size_t>(m.position - 1)] = b;
        const int position = m.position;
        QObject::connect(b, &QAbstractButton::clicked, this, [this, position] { OnPositionMarker(position); });
    }
}

void COutputDlg::SetUpNumericControls() {
    struct Row {
        int edit, spin, min, max;
        double scale, offset;
        int kind;
        bool kindFirst;  // the kind is set before the range, so the spin steps by it
        int limit;
        const FontDesc* font;
    };
    // A scale or offset of 0 is not applied (see the checks below), so the Delay row keeps the
    // edit's defaults. Every row sets its kind again after the scale and offset.
    const Row rows[] = {
        {PhaseAngle, PhaseAngleSpin, 20, 200, 1.0, 20.0, 34, false, 6, &FontArial14Alt},
        {PhaseFreq, PhaseFreqSpin, 20, 20000, 20.0, 20.0, 8, false, 6, &FontArial14Alt},
        {Gain, GainSpin, 0, 600, 0.1, 60.0, 23, false, 6, &FontArial14Alt},
        {Delay, DelaySpin, 0, 1920, 0, 0, 0, false, 5, &FontArial14Alt},
        {SecondGain, SecondGainSpin, 0, 600, 0.1, 60.0, 23, false, 6, &FontArial14Alt},
        {LowPassFreq, LowPassSpin, 20, 20000, 0, 0, 8, true, 7, &FontArial14Alt},
        {HighPassFreq, HighPassSpin, 20, 20000, 0, 0, 8, true, 7, &FontArial14Alt},
    };
    for (const Row& r : rows) {
        CNumEdit* e = Edit(r.edit);
        CNumSpin* s = Spin(r.spin);
        s->SetBuddy(e);
        if (r.kindFirst) e->SetKind(r.kind);
        s->SetRange(r.min, r.max);
        if (r.scale != 0) e->SetScale(r.scale);
        if (r.offset != 0) e->SetOffset(r.offset);
        e->SetKind(r.kind);
        // Limits how many characters may be typed, enforced by TypingBeyondLimit rather than by
        // the edit itself.
        LimitTyping(r.edit, r.limit);
        e->setFont(UiFont(*r.font));
    }
    Spin(DelaySpin)->SetPos(0);
    // The level edits are paired with their sliders so that each edit can move its slider.
    Edit(Gain)->SetCompanionSlider(Slider(GainFader));
    Edit(SecondGain)->SetCompanionSlider(Slider(SecondGainSlider));

    // The delay in three units at once, each with its embedded step button.
    struct Unit {
        int edit, spin, button, kind;
        const char* unit;
    };
    for (const Unit& u : {Unit{DelayMs, DelayMsSpin, DelayMsButton, 0, "MS"}, Unit{DelayCm, DelayCmSpin, DelayCmButton, 1, "CM"},
                          Unit{DelayInch, DelayInchSpin, DelayInchButton, 2, "INCH"}}) {
        CNumEdit* e = Edit(u.edit);
        CNumSpin* s = Spin(u.spin);
        s->SetBuddy(e);
        s->SetRange(0, 1920);
        e->SetKind(u.kind, QString::fromLatin1(u.unit));
        s->SetStepKind(2);
        LimitTyping(u.edit, 10);
        e->setFont(UiFont(FontArial14Alt));
        e->SetValue(0);
        // The step button has to exist before its bitmaps are set and it is linked to the unit's
        // spin.
        e->CreateSpinButton(u.button);
        if (CSpinBtn* b = e->SpinButton())
            b->SetBitmaps(SkinId::StepButtonFirst, SkinId::StepButtonFirst + 1, SkinId::StepButtonFirst + 2,
                          SkinId::StepButtonFirst + 3);
        e->LinkSpinButton(u.spin, s);
    }

    for (int i = 0; i < BandCount; ++i)
        SetUpEqBandColumn(Column(i), {615, 610, 611, 613, 9, 4, 1, 3}, UiFont(FontArial12));
}

void COutputDlg::SetUpSliders() {
    CBitmapSlider* polarity = Slider(PolarityPicture);
    // A horizontal picture slider used for the polarity picture.
    polarity->SetBitmapChannel(1175, 1175, false, ThumbKey, 0, 0);
    polarity->SetBitmapThumb(1178, 1178, false, ThumbKey, 0, 0);
    polarity->SetMargin(28, 47, 15, 0);
    polarity->SetVertical(false);

    CBitmapSlider* fader = Slider(GainFader);
    fader->SetVertical(false);
    fader->SetBitmapChannel(281, 1338, false, ThumbKey, 0, 0);
    fader->SetBitmapThumb(358, 280, false, ThumbKey, 0, 0);
    // The fader's 0..600 range matches the Gain spin, so the raw position can be shown in the spin
    // as it is.
    fader->SetRange(0, 600);
    fader->SetMargin(1, 6, 1, 5);

    CBitmapSlider* second = Slider(SecondGainSlider);
    second->SetBitmapChannel(281, 283, false, ThumbKey, 0, 0);
    second->SetBitmapThumb(280, 282, true, ThumbKey, 0, 0);
    second->SetRange(0, 600);
    second->SetMargin(11, 4, 1, 4);
    // The second slider is paired with its edit and reports mouse moves, which OnSliderMoving
    // handles under SecondGainSlider.
    second->SetBuddyEdit(Edit(SecondGain));
    second->EnableMouseMoveNotify(true);

}

void COutputDlg::SetUpButtons() {
    BitButton(Polarity)->SetBitmaps(4380, 4381, 4383, 4383, 4384, 4380);
    BitButton(Mute)->SetBitmaps(526, 530, 528, 528, 528, 526);
    BitButton(GainCaption)->SetDisabledBitmaps(797, 796);
    for (int i = 0; i < BandCount; ++i)
        labels_[static_cast<std::size_t>(i)]->SetTextStyle(QString(), 14, BandLabelGrey, 1);
    // Runs last and sets the polarity bitmaps again by language; with language 0 it replaces the
    // set given above.
    SkinLanguageButtons();
}

void COutputDlg::SetUpLists() {
    struct ListSet {
        int id, normal, hover, listId;
        QStringList entries;
        bool font;
    };
    const ListSet lists[] = {
        {HighPassType, 701, 702, HighPassTypeList, CrossoverTypeEntries(), true},
        {HighPassList, 701, 702, HighPassFreqList, StandardFrequencyEntries(), false},
        {HighPassSlope, 701, 702, HighPassSlopeList, SlopeEntries(), true},
        {LowPassType, 701, 702, LowPassTypeList, CrossoverTypeEntries(), true},
        {LowPassList, 701, 702, LowPassFreqList, StandardFrequencyEntries(), false},
        {LowPassSlope, 701, 702, LowPassSlopeList, SlopeEntries(), true},
        {DelayUnit, 870, 872, DelayUnitList, DelayUnitEntries(), false},
    };
    for (const ListSet& l : lists) {
        CComBoxBtn* list = List(l.id);
        list->SetBitmaps(l.normal, l.hover);
        // Each drop list reports picks under its own list id, which OnDropListPicked dispatches
        // on.
        list->CreateDropList(this, static_cast<unsigned>(l.listId));
        list->ResetContent();
        for (const QString& e : l.entries) list->AddString(e);
        list->EnableMouseMoveNotify(true);
        if (l.font) list->SetFonts(UiFont(FontArial14Alt), UiFont(FontArial14Alt));
    }
}

void COutputDlg::SetUpPanels() {
    channelLine_ = new CChangnal_Line(this);
    channelLine_->OnInitDialog();
    channelLine_->SetOwner(this);
    channelLine_->setFixedSize(ChannelLineRect.size());
    channelLine_->move(ChannelLineRect.topLeft());
    channelLine_->show();

    delayPanel_ = new CDelayDlg(this);
    delayPanel_->OnInitDialog();
    delayPanel_->setGeometry(DelayPanelRect);
    delayPanel_->hide();
    // The delay panel starts hidden, with its ms state set to 1.
    delayPanel_->SetMsState(1);

    for (const auto& m : Markers) {
        CBtnPng* b = markers_[static_cast<std::size_t>(m.position - 1)];
        // Each marker uses three consecutive images starting at m.image, and in its checked state
        // it shows the third image in every state.
        b->SetPngImages(m.image, m.image + 1, m.image + 2);
        b->SetCheckedPngImages(m.image + 2, m.image + 2, m.image + 2);
        b->move(m.at);
        b->hide();
    }
}

void COutputDlg::BindOutputRoute(CKTV_Data* model) {
    // This must run before any handler can reach a record, since Current() depends on model_. The
    // graph starts on output channel 0.
    model_ = model;
    graph_->SetOwner(this);
    graph_->AttachData(model, 4);
    graph_->ShowOutputChannel(0);
    graph_->SetMode(CFStatic::ModeOutput);
}

void COutputDlg::AdoptOwner(std::unique_ptr<OutputEditorHost> host) {
    // The editor owns the host; host_ is the raw pointer every handler uses, and adopting a new
    // host destroys the previous one.
    ownHost_ = std::move(host);
    host_ = ownHost_.get();
}

void COutputDlg::ShowEditor(bool show) { setVisible(show); }

// ---- language

void COutputDlg::SkinLanguageButtons() {
    const int language = LanguageFlag.load();
    CBitButton* polarity = BitButton(Polarity);
    CStateButton* all = StateButton(AllBypass);
    CStateButton* mode = StateButton(EqMode);
    CStateButton* reset = StateButton(ResetButton);
    // Language 0 has its own bitmap set. Every other language shares the polarity and reset
    // bitmaps, and language 2 has its own bypass and mode bitmaps.
    if (language == 0) {
        polarity->SetBitmaps(4370, 4371, 4373, 4373, 4374, 4370);
        reset->SetBitmaps(359, 360, 360, 359, 360, 360);
        all->SetBitmaps(8822, 8823, 8823, 8820, 8821, 8821);
        mode->SetBitmaps(742, 741, 741, 740, 743, 743);
        return;
    }
    polarity->SetBitmaps(4380, 4381, 4383, 4383, 4384, 4380);
    reset->SetBitmaps(7004, 7003, 7003, 7004, 7003, 7003);
    if (language == 2) {
        all->SetBitmaps(1359, 1360, 1360, 7000, 7005, 7005);
        mode->SetBitmaps(1364, 1365, 1365, 1366, 1367, 1367);
    } else {
        all->SetBitmaps(7002, 7001, 7001, 7000, 7005, 7005);
        mode->SetBitmaps(746, 745, 745, 744, 747, 747);
    }
}

void COutputDlg::FillLanguageLists() {
    const bool english = LanguageFlag.load() == 0;
    auto refill = [this](int id, const QStringList& entries) {
        CComBoxBtn* list = List(id);
        if (!list) return;
        // Entries are replaced but the selection is kept by index, so a refill in another language
        // keeps the same choice.
        const int keep = list->GetCurSel();
        list->ResetContent();
        for (const QString& e : entries) list->AddString(e);
        list->SetCurSel(keep);
    };
    refill(LowPassType, CrossoverTypeEntries());
    refill(LowPassSlope, SlopeEntries());
    refill(HighPassType, CrossoverTypeEntries());
    {
        // The high-pass slope list is refilled by its own routine, so its selection is saved and
        // restored around that call.
        const int keep = List(HighPassSlope)->GetCurSel();
        RefillHighPassSlopeList();
        List(HighPassSlope)->SetCurSel(keep);
    }
    LoadSpeakerPositionMenu(english);
    SkinLanguageButtons();
    refill(DelayUnit, DelayUnitEntries());
    // The delay panel is given back its own three unit states, which makes it show them again.
    delayPanel_->SetUnitStates(delayPanel_->MsState(), delayPanel_->CmState(), delayPanel_->InchState());
    // The caption picture's disabled look follows the check: 797 English, 796 Chinese.
    BitButton(GainCaption)->SetCheck(!english);
    for (int id : {DelayMs, DelayCm, DelayInch, SecondGain}) Edit(id)->RefreshLanguage();
    ShowInputSourceMark();
    update();
}

void COutputDlg::RefillHighPassSlopeList() {
    // Every speaker position gets the same nine entries.
    CComBoxBtn* list = List(HighPassSlope);
    list->ResetContent();
    for (const QString& e : SlopeEntries()) list->AddString(e);
}

// ---- painting

void COutputDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int language = LanguageFlag.load();
    // Language 1 uses background 287, language 2 uses 1347, and any other uses 286. A missing
    // image falls back to a plain dark fill.
    const QImage& bg = background_.Get(language == 1 ? 287 : language == 2 ? 1347 : 286);
    if (!bg.isNull()) p.drawImage(0, 0, bg);
    else p.fillRect(rect(), QColor(30, 33, 40));
}

// ---- keys

bool COutputDlg::KeyFromEdit(QWidget* edit, int key) {
    const int id = GetDlgCtrlID(edit);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on and never reaches a default button: graphic mode steps right, parametric
        // mode walks the band's edits.
        if (GraphicMode()) PostMessage(this, WM_EDIT_FOCUS_STEP, id, 39);
        else PostMessage(this, WM_EDIT_FOCUS_NEXT, id, 0);
        return false;
    case Qt::Key_Tab:
        PostMessage(this, WM_EDIT_FOCUS_STEP, id, 39);
        return true;  // the ring, not the widget chain, moves the focus
    case Qt::Key_Left:
        PostMessage(this, WM_EDIT_FOCUS_STEP, id, 37);
        return false;  // the caret moves too
    case Qt::Key_Right:
        PostMessage(this, WM_EDIT_FOCUS_STEP, id, 39);
        return false;
    case Qt::Key_Escape:
        setFocus(Qt::OtherFocusReason);
        return true;
    default: return false;
    }
}

void COutputDlg::LimitTyping(int id, int characters) { typingLimits_[id] = characters; }

bool COutputDlg::TypingBeyondLimit(CNumEdit* edit, const QKeyEvent* key) const {
    // Qt's own length limit would also cut what the editor writes (a level with its unit is
    // longer than the six characters the user may type), so the limit applies to keys only.
    const auto it = typingLimits_.find(GetDlgCtrlID(edit));
    // Keys without printable text, such as Backspace or the arrows, and edits without a limit are
    // never blocked.
    if (it == typingLimits_.end() || key->text().isEmpty() || !key->text()[0].isPrint()) return false;
    // Selected text counts as already replaced. With a limit of 6, "12.5dB" blocks a new digit,
    // but it accepts one while "5dB" is selected, because 6 - 3 = 3 is below the limit.
    return edit->text().size() - edit->selectedText().size() >= it->second;
}

bool COutputDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* edit = dynamic_cast<CNumEdit*>(qobject_cast<QWidget*>(watched));
        const auto* key = static_cast<QKeyEvent*>(event);
        // The navigation keys are handled before the length limit, so a full edit still moves the
        // focus.
        if (edit && KeyFromEdit(edit, key->key())) return true;
        if (edit && TypingBeyondLimit(edit, key)) return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- messages

void COutputDlg::OnCommand(int id) {
    // A band's edit and its spin send different ids but reach the same handler with the same band
    // index.
    if (id >= BandFreq && id < BandFreq + BandCount) return ApplyBandFrequency(id - BandFreq);
    if (id >= BandFreqSpin && id < BandFreqSpin + BandCount) return ApplyBandFrequency(id - BandFreqSpin);
    if (id >= BandQ && id < BandQ + BandCount) return ApplyBandQ(id - BandQ);
    if (id >= BandQSpin && id < BandQSpin + BandCount) return ApplyBandQ(id - BandQSpin);
    if (id >= BandGain && id < BandGain + BandCount) return ApplyBandGain(id - BandGain);
    if (id >= BandGainSpin && id < BandGainSpin + BandCount) return ApplyBandGain(id - BandGainSpin);
    switch (id) {
    case HighPassFreq:
    case HighPassSpin: return OnHighPassFrequency();
    case LowPassFreq:
    case LowPassSpin: return OnLowPassFrequency();
    case Gain:
    case GainSpin: return ApplyChannelGain();
    case SecondGain:
    case SecondGainSpin: return ApplyDirectGain();
    case Delay: return ApplyDelayEdit();
    case DelaySpin: return ApplyDelaySpin();
    case DelayMs:
    // The unit edits and their spins all pass the spin id, since ApplyDelayInUnit reads its value
    // from that spin.
    case DelayMsSpin: return ApplyDelayInUnit(DelayMsSpin);
    case DelayCm:
    case DelayCmSpin: return ApplyDelayInUnit(DelayCmSpin);
    case DelayInch:
    case DelayInchSpin: return ApplyDelayInUnit(DelayInchSpin);
    case PhaseAngle: return ApplyLimiterAttack(false);
    case PhaseAngleSpin: return ApplyLimiterAttack(true);
    case PhaseFreq: return ApplyLimiterRelease(false);
    case PhaseFreqSpin: return ApplyLimiterRelease(true);
    default: return;
    }
}

std::intptr_t COutputDlg::OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) {
    const int w = static_cast<int>(wParam), l = static_cast<int>(lParam);
    switch (msg) {
    // The control id is in the low 16 bits of wParam.
    case WM_COMMAND: OnCommand(w & 0xFFFF); break;
    case WM_DROPLIST_PICKED: OnDropListPicked(w); break;
    case WM_SLIDER_MOVING: OnSliderMoving(w, false); break;
    // A moving slider and a released slider share one handler, which tells them apart by the flag.
    case WM_SLIDER_RELEASED: OnSliderMoving(w, true); break;
    case WM_GRAPH_FILTER_CHANGED: ShowDraggedFilter(w); break;
    case WM_GRAPH_BAND_PICKED: OnGraphBandPicked(w); break;
    case WM_EDIT_FOCUS_STEP: OnEditFocusStep(w, l); break;
    case WM_EDIT_FOCUS_NEXT: OnEditFocusNext(w); break;
    case WM_SPIN_STEPPED: OnSpinStepped(w, l); break;
    case WM_DELAY_UNIT_PICKED: OnDelayUnitPicked(l); break;
    case WM_APPLY_LINK_GROUPS: OnApplyLinkGroups(w); break;
    case WM_PASTE_CHANNEL: OnPasteChannel(w, l); break;
    default: break;  // the graph's focus loss and the controls' mouse arrivals need nothing
    }
    return 0;
}
