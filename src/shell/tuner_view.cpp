// The main view: construction, the initial update, layout, painting, dragging, keys, shut-down,
// and the view's ends of the core's interfaces (view port and link host).
#include "shell/tuner_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "controls/bit_button.h"
#include "controls/combo_button.h"
#include "controls/gradient_progress.h"
#include "link/link_state.h"
#include "link/ui/lock_data_dlg.h"
#include "model/frame_builders.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "model/view_selection.h"
#include "platform/gui/close_on_signal.h"
#include "platform/gui/control_messages.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/gdi.h"
#include "platform/gui/resources.h"
#include "protocol/device_frame.h"
#include "input/mix_in_put_com.h"
#include "output/output_dlg.h"
#include "output/output_tile_strip.h"
#include "output/view_editor_host.h"
#include "presets/ui/encryption_pane.h"
#include "shell/gain_dlg.h"
#include "shell/language_rules.h"
#include "shell/link_status_text.h"
#include "shell/msg_box.h"
#include "shell/view_defaults.h"
#include "shell/view_dialogs.h"
#include "shell/view_presets.h"
#include "shell/view_messages.h"
#include "resources/view_skins.h"

namespace {
CTunerView* TheView = nullptr;

// Form 101 is laid out in Arial 8 at 96 DPI: 1.5 pixels per horizontal and 1.75 per vertical
// dialog unit, which makes the 852 x 418 form fill the 1283 x 732 frame.
constexpr DialogBaseUnits FormUnits{6, 14};
QRect Px(int x, int y, int w, int h) { return DialogUnitsToPixels(QRect(x, y, w, h), FormUnits); }

struct FormButton {
    int id;
    QRect dlu;
    bool visible;
    bool enabled;
};
// The buttons of form 101 (the popup and connect buttons are state buttons with the same look).
const FormButton FormButtons[] = {
    {1413, {794, 22, 31, 12}, true, true},  {8801, {67, 4, 30, 12}, true, true},
    {8802, {106, 4, 30, 12}, true, true},   {8803, {663, 71, 38, 12}, false, true},
    {8804, {590, 72, 48, 17}, false, true}, {2066, {753, 56, 8, 8}, false, true},
    {2067, {763, 56, 8, 8}, false, true},   {2068, {748, 58, 8, 8}, false, true},
    {2069, {760, 57, 8, 8}, false, true},   {2561, {562, 19, 80, 14}, true, true},
    {2562, {543, 18, 80, 14}, true, true},  {2563, {536, 19, 80, 14}, true, true},
    {2770, {51, 0, 50, 11}, false, false},  {2772, {816, 3, 13, 10}, true, true},
    {2773, {833, 3, 13, 10}, true, true},   {2819, {233, 0, 28, 10}, false, false},
    {1415, {364, 0, 15, 11}, false, true},  {2823, {415, 22, 13, 10}, true, true},
    {4702, {336, 22, 15, 11}, true, true},  {4700, {453, 22, 15, 11}, true, true},
    {4701, {375, 22, 15, 11}, true, true},  {4703, {40, 22, 15, 11}, true, true},
    {4704, {72, 22, 15, 11}, true, true},
};
}  // namespace

CTunerView* MainView() { return TheView; }

CTunerView::CTunerView(CKTV_Data& model, const LinkEnvironment& env, ViewParts parts, QWidget* parent)
    : QWidget(parent), model_(model), parts_(std::move(parts)), timers_([this](unsigned id) { OnTimer(id); }) {
    setFixedSize(Width, Height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    if (!parts_.output) parts_.output = MakeOutputEditor(model_, *this);
    if (!parts_.mix) {
        auto mix = std::make_unique<CMixInPutCom>(model_);
        mix->SetOwner(this, [this] { QueueSystemItem98(); });
        parts_.mix = std::move(mix);
    }
    if (!parts_.lockOverlay) parts_.lockOverlay = std::make_unique<CEncryption>();
    if (!parts_.tiles) parts_.tiles = std::make_unique<OutputTileStrip>(model_);
    if (!parts_.gain) {
        gainOps_ = std::make_unique<ViewDialogOps>();
        parts_.gain = std::make_unique<CGainDlg>(*gainOps_);
    }
    if (!parts_.dialogs) parts_.dialogs = std::make_unique<ShellViewDialogs>(nullptr, std::string());
    if (!parts_.settings) parts_.settings = std::make_unique<MemoryViewSettings>();
    if (!parts_.presets) parts_.presets = std::make_unique<ViewPresetCommands>(*this, *parts_.settings);
    localeId_ = parts_.localeId;
    // The view owns the link; the network socket starts its reachability thread here, idle
    // until the start-up connect.
    link_ = std::make_unique<DeviceLink>(env, model_);
    replies_ = std::make_unique<DeviceReplies>(*this, link_->conn, link_->command, link_->transfers, model_);
}

CTunerView::~CTunerView() {
    Shutdown();
    // The panels are children of the page host or the view; the ports own them, so take them
    // out of the widget tree before the ports go.
    for (QWidget* w : {parts_.output->Widget(), parts_.mix->Widget(), parts_.lockOverlay.get(),
                       parts_.tiles->Widget(), parts_.gain->Widget()})
        if (w) w->setParent(nullptr);
    replies_.reset();
    link_.reset();
    if (TheView == this) TheView = nullptr;
    SetLinkHost(nullptr);
    SetMainViewPort(nullptr);
}

CBitButton* CTunerView::Button(int id) const {
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

CComBoxBtn* CTunerView::DropList(int id) const {
    if (id == 4705) return inputList_;
    if (id == 4706) return secondList_;
    return nullptr;
}

CLockDataDlg* CTunerView::DataLog() const { return dataLog_.data(); }

QImage CTunerView::Background() const {
    return LoadBitmapResource(ViewBackgroundId(LanguageFlag == 1 ? 1 : LanguageFlag == 2 ? 2 : 0));
}

bool CTunerView::EchoHold() const { return StateFlags[StateEchoHold] != 0; }
int CTunerView::DeviceConnectedNow() const { return DeviceConnected; }

// ---- initial update

void CTunerView::OnInitialUpdate() {
    TheView = this;
    SetMainViewPort(this);
    SetLinkHost(this);
    helpChinese_ = parts_.workingFolder + "/CH_Help.chm";
    helpEnglish_ = parts_.workingFolder + "/EN_Help.chm";
    for (int j = 0; j < 12; ++j) ChannelLinkTable[static_cast<std::size_t>(j)] = j;
    DeviceConnected = 0;

    // The stored language against the one the locale gave at start-up.
    const LanguageChoice choice = ReconcileLanguage(parts_.settings->ReadLanguageName(), LanguageFlag, localeId_);
    LanguageFlag = choice.flag;
    LanguageName.Set(choice.name);
    if (choice.store) parts_.settings->SaveLanguageName(choice.name);

    model_.LoadFromImage(LiveParameterImage, 0);
    SetUpControls();
    ToggleLanguage(0);
    SelectModeButton(0, 0);
    SelectPage(currentPage_, false);
    AfterImageLoaded();
    SelectInputSource(SystemRows.inputRow[0], 0);
    link_->RegisterHidNotification();
    ApplyWindowTitle();
    // The traffic log and the box closer wait hidden for the whole session.
    dataLog_ = new CLockDataDlg(this);
    dataLog_->hide();
    boxCloser_ = new CMsgBox(this);
    link_->usb.EnsureUsbRegistryKey();
    parts_.settings->EnsureFolderSettings();
    parts_.settings->ReadLineSetting();
    dragRect_ = rect();
    dragging_ = false;
    qApp->installEventFilter(this);
    timers_.SetTimer(StartupConnectTimer, StartupConnectMs);
}

void CTunerView::SetUpControls() {
    for (const FormButton& b : FormButtons) {
        auto* button = new CBitButton(this);
        SetDlgCtrlID(button, b.id);
        button->setGeometry(Px(b.dlu.x(), b.dlu.y(), b.dlu.width(), b.dlu.height()));
        button->setVisible(b.visible);
        button->setEnabled(b.enabled);
        buttons_[b.id] = button;
        const int id = b.id;
        QObject::connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(static_cast<unsigned>(id)); });
    }
    progressBar_ = new CGradientProgressCtrl(this);
    progressBar_->setGeometry(Px(761, 20, 9, 13));
    progressBar_->SetBkColor(0x808080);
    progressBar_->hide();

    // Preset-name field: a disabled button that shows the name.
    Button(2770)->SetDisabledBitmaps(PresetNameUnchecked, PresetNameChecked);
    Button(2770)->SetDisabledTextColor(0x8B0E0E);
    Button(2770)->SetDisabledTextFormat(0);
    Button(2770)->SetDisabledTextMargin(50);
    Button(2770)->setText(QString());
    nameEdit_ = new QLineEdit(this);
    SetDlgCtrlID(nameEdit_, 1002);
    nameEdit_->setGeometry(Px(765, 19, 6, 12));
    nameEdit_->hide();

    inputList_ = new CComBoxBtn(this);
    SetDlgCtrlID(inputList_, 4705);
    inputList_->move(Px(170, 22, 15, 11).topLeft());
    inputList_->SetBitmaps(1273, 1274);
    inputList_->CreateDropList(this, 2820);
    inputList_->ResetContent();
    inputList_->EnableMouseMoveNotify(true);
    secondList_ = new CComBoxBtn(this);
    SetDlgCtrlID(secondList_, 4706);
    secondList_->move(Px(279, 22, 15, 11).topLeft());
    secondList_->SetBitmaps(1273, 1274);
    secondList_->CreateDropList(this, 1310);
    secondList_->EnableMouseMoveNotify(true);

    linkText_ = new LinkStatusText(this);
    linkText_->setGeometry(Px(526, 7, 130, 14));
    linkText_->SetBlink(true);

    Button(2772)->SetBitmaps(MinimiseNormal, MinimiseHover, MinimiseHover);
    Button(2773)->SetBitmaps(CloseNormal, CloseHover, CloseHover);

    // The page host and the three panels that share it.
    pageHost_ = new QWidget(this);
    pageHost_->setGeometry(Px(1, 70, 850, 347));
    for (QWidget* panel : {parts_.output->Widget(), parts_.lockOverlay.get(), parts_.mix->Widget()}) {
        panel->setParent(pageHost_);
        panel->setGeometry(pageHost_->rect());
        panel->hide();
    }

    viewFonts_[0] = MakeFont(QStringLiteral("Arial"), 20, 400);
    viewFonts_[1] = MakeFont(QStringLiteral("Arial"), 20, 500);
    nameEdit_->setFont(viewFonts_[0]);
    Button(2770)->SetDisabledFont(&viewFonts_[0]);

    // Each output channel's mix levels from its row, then its speaker type.
    for (int j = 0; j < 12; ++j) {
        CKTV_OutData* out = model_.GetOutput(j);
        if (!out) continue;
        parts_.mix->LoadLevelsFromImage(j);
        out->ApplySpeakerType(SpeakerAssignment(j));
    }
    parts_.output->ShowEditor(false);
    parts_.output->RefreshAndMarkPositions();
    // The view opens on the output page: the mixer's rows wait for its first show.
    parts_.mix->PrepareControls();

    QWidget* gain = parts_.gain->Widget();
    gain->setParent(this);
    parts_.gain->SetBackgroundBitmap(GainBackgroundId(LanguageFlag));
    gain->setGeometry(820, 33, 350, 31);
    gain->show();

    QWidget* tiles = parts_.tiles->Widget();
    tiles->setParent(this);
    tiles->setGeometry(8, 74, 106 * 11 + 99, 47);
    for (int j = 0; j < 12; ++j) {
        parts_.tiles->SetChannelButtonCheck(j, false);
        parts_.tiles->SetSelectedLook(j, false);
        parts_.tiles->ShowPositionName(j);
    }
    parts_.tiles->SetChannelButtonCheck(SelectedOutputChannel, true);
    parts_.tiles->SetSelectedLook(SelectedOutputChannel, true);
    tiles->show();

    RefreshGainPanel();
    // A left/right link that is on shows on the editor's two link indicators.
    if (lrLinkActive_) parts_.output->SetLinkIndicators(true);
    update();
}

// ---- pages and refresh

void CTunerView::SelectPage(int page, bool uncheckOld) {
    static constexpr int PageButton[3] = {2562, 2561, 2563};
    if (uncheckOld && currentPage_ >= 0 && currentPage_ <= 2) {
        Button(PageButton[currentPage_])->SetCheck(false);
        if (currentPage_ == 1) parts_.output->ShowEditor(false);
    }
    if (page >= 0 && page <= 2) Button(PageButton[page])->SetCheck(true);
    if (page == 1) {
        parts_.output->ShowEditor(true);
        parts_.output->RefreshAll();
    }
    currentPage_ = page;
}

int CTunerView::LevelByteIndex(int source) const {
    // Levels of sources 0, 1, 3, 2 and 4 in bytes 2..6 (the same map for showing and storing).
    static constexpr int Byte[5] = {2, 3, 5, 4, 6};
    return source >= 0 && source <= 4 ? Byte[source] : -1;
}

void CTunerView::RefreshGainPanel() {
    const int byte = LevelByteIndex(SystemRows.inputRow[0]);
    // A source outside 0..4 has no level byte: the panel keeps what it shows.
    if (byte >= 0) parts_.gain->SetLevel(SystemRows.inputRow[byte]);
    parts_.gain->SetMuteChecked(SystemRows.levelRow[6] == 0);
}

bool CTunerView::RefreshAllPanels() {
    SpeakerGroups.Rebuild();
    if (!parts_.output->RefreshAndMarkPositions()) return false;
    if (!parts_.mix->RefreshFromOutput()) return false;
    const int level = SystemRows.levelRow[0] | (SystemRows.levelRow[1] << 8);
    if (level > 66) {
        SystemRows.levelRow[0] = 60;
        SystemRows.levelRow[1] = 0;
    }
    RefreshGainPanel();
    parts_.dialogs->RefreshAdvancedDialog();
    for (int j = 0; j < 12; ++j) {
        parts_.tiles->ShowPositionName(j);
        if (CKTV_OutData* out = model_.GetOutput(j)) parts_.tiles->KeepGain(j, out->GetGain());
    }
    ApplyStereoMode();
    return true;
}

// ---- painting, dragging, keys

void CTunerView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xE3, 0xE4, 0xEE));
    const QImage bg = Background();
    if (!bg.isNull()) p.drawImage(2, 0, bg);
}

void CTunerView::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && dragRect_.contains(e->position().toPoint())) {
        dragging_ = true;
        dragStart_ = e->position().toPoint();
        grabMouse();
    }
    QWidget::mousePressEvent(e);
}

void CTunerView::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_) {
        QWidget* frame = window();
        // The frame's top-left lands at the cursor less the start point (the view sits at the
        // frame's origin).
        frame->move(e->globalPosition().toPoint() - dragStart_);
    }
    QWidget::mouseMoveEvent(e);
}

void CTunerView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        dragging_ = false;
        releaseMouse();
    }
    QWidget::mouseReleaseEvent(e);
}

bool CTunerView::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the application: it sees a key before the widget it is meant for and before
    // Qt's focus chain, whichever widget of the view has the focus.
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || (target != this && !isAncestorOf(target))) return QWidget::eventFilter(watched, event);
    const auto* k = static_cast<QKeyEvent*>(event);
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Only the focus moves to the view; the key still reaches its widget.
        setFocus();
        return false;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) break;
        // On the output editor's page Tab leads into its band edits, where the editor's own keys
        // take over; elsewhere the focus chain has it.
        if (currentPage_ == 1 && parts_.output->FocusFirstBandEdit()) return true;
        return false;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CTunerView::closeEvent(QCloseEvent* e) {
    Shutdown();
    QWidget::closeEvent(e);
}

// ---- shut-down

void CTunerView::Shutdown() {
    if (shutdownDone_) return;
    shutdownDone_ = true;
    ++shutdownCount_;
    qApp->removeEventFilter(this);
    timers_.KillAll();
    delete dataLog_.data();
    parts_.dialogs->DestroyProgress();
    if (inputList_) inputList_->ResetContent();
    // The worker stops fully; the open device's in-use mark goes; the reachability thread ends.
    link_->Shutdown();
}

void CTunerView::OnCloseButton() {
    Shutdown();
    if (QWidget* frame = window(); frame != this) frame->close();
    else close();
}

void CTunerView::OnMinimizeButton() {
    window()->showMinimized();
}

// ---- timers

void CTunerView::OnTimer(unsigned id) {
    switch (id) {
    case StartupConnectTimer:
        timers_.KillTimer(StartupConnectTimer);
        PostMessage(this, WM_STARTUP_CONNECT, 0, 0);
        break;
    case EchoHoldTimer:
        timers_.KillTimer(EchoHoldTimer);
        StateFlags[StateEchoHold] = 0;
        break;
    case static_cast<unsigned>(FactoryResetTimer):
        timers_.KillTimer(id);
        parts_.presets->LoadDefaultDataFile();
        break;
    case static_cast<unsigned>(DisconnectPauseTimer):
        timers_.KillTimer(id);
        link_->conn.FinishDisconnect();
        break;
    default:
        break;
    }
}

// ---- the view port

void CTunerView::PostToView(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) {
    PostMessage(this, msg, wParam, lParam);
}

std::intptr_t CTunerView::SendToView(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) {
    return SendMessage(this, msg, wParam, lParam);
}

void CTunerView::ShowNotice(const std::string& text, int kind) {
    // The worker may ask from its own thread: the box opens on the UI thread.
    auto* copy = new std::string(text);
    QMetaObject::invokeMethod(this, [this, copy, kind] {
        std::unique_ptr<std::string> owned(copy);
        // Once the program has begun to end (a stop signal, the view's shut-down) nothing more is
        // shown: what the link reports then (a device "gone" because its last read was cut short)
        // is the end's own doing, and a box would only flash up in a closing program.
        if (shutdownDone_ || CloseOnSignal::Stopping()) return;
        parts_.dialogs->MessageBox(*owned, std::string(), 0, kind);
    }, Qt::QueuedConnection);
}

// ---- the link host

void CTunerView::MuteMasterDuringTransfer(int restore) {
    StartEchoHold();
    masterMute_.Apply(restore, link_->command);
}

void CTunerView::ShowProgress(int which) { parts_.dialogs->ShowProgress(which); }
void CTunerView::HideProgress() { parts_.dialogs->HideProgress(); }
void CTunerView::ResetTransferProgress(int upper, bool viewBar) {
    parts_.dialogs->SetProgressRange(upper);
    if (viewBar && progressBar_) {
        progressBar_->SetRange(0, upper);
        progressBar_->SetPos(0);
    }
}
void CTunerView::SetProgressFactoryMode() { parts_.dialogs->SetProgressFactoryMode(); }
bool CTunerView::ChooseAllPresetsFile() { return parts_.presets->ChooseAllPresetsFile(); }

void CTunerView::ShowLinkLook(const LinkLook& look) {
    if (CBitButton* b = Button(1413)) b->SetBitmaps(look.bitmaps[0], look.bitmaps[1], look.bitmaps[2]);
    if (linkText_) {
        linkText_->SetText(QString::fromStdString(look.text));
        linkText_->SetBlink(look.blink);
        linkText_->show();
    }
}

void CTunerView::ClearLinkWidgets() {
    if (progressBar_) progressBar_->SetPos(0);
    presetName_.clear();
    if (CBitButton* b = Button(2770)) {
        b->setText(QString());
        b->SetCheck(false);
    }
}

void CTunerView::SetFirmwareStatus(const std::string& text) { parts_.dialogs->SetFirmwareStatus(text); }
bool CTunerView::ConfirmFactoryReset() { return parts_.dialogs->ConfirmFactoryReset(); }
void CTunerView::StartViewTimer(int id, int periodMs) { timers_.SetTimer(static_cast<unsigned>(id), periodMs); }

void CTunerView::PumpSentMessages() {
    // A worker waiting in a sent message is let go (its handler does not run); the stop then
    // finds it between transactions.
    InterruptSends(this);
}

void CTunerView::TransferRunningChanged(bool running) { parts_.dialogs->AdvancedTransferRunning(running); }
