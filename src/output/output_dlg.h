#pragma once
// The output-channel editor (form 136): one output channel at a time, the one in
// SelectedOutputChannel. A 31-band equaliser (frequency, Q and gain edits, a slider and a bypass
// button per band), the high-pass and low-pass crossover, level, delay with its display unit,
// mute and polarity, the channel's response graph and the 24 speaker-position markers on a car
// picture. It never keeps channel values of its own: every refresh and every command re-reads the
// selected channel's record. An edit goes into the record through the model's setters (which
// mark it for the device), is copied to the linked channels (model/linked_copy.h) and shown.
//
// The editor talks to the view that owns it through OutputEditorHost, and to its controls through
// numbered messages: the numeric edits and spins send WM_COMMAND, the lists WM_DROPLIST_PICKED,
// the sliders WM_SLIDER_MOVING/RELEASED, the graph its filter messages. UI thread only.
#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "controls/dialog_controls.h"
#include "controls/eq_slider_links.h"
#include "controls/output_editor.h"
#include "model/filter.h"
#include "platform/gui/messages.h"
#include "platform/gui/resources.h"
#include "shell/output_panel_port.h"

struct EqBandColumn;
class CBitButton;
class CBitmapSlider;
class CBtnPng;
class CChangnal_Line;
class CComBoxBtn;
class CDelayDlg;
class CFStatic;
class CFontStatic;
class CKTV_Data;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;
class CStateButton;
class OutputEditorHost;
class QKeyEvent;
class QLabel;
struct FocusMove;

// The output editor's delay display unit: 0 milliseconds, 1 centimetres, 2 inches (the delay
// edit's value kind). Program-wide, 0 at start.
extern int OutputDelayUnit;

class COutputDlg : public MessageTarget, public QWidget, public OutputPanelPort, public OutputEditor,
                   private DialogControls {
public:
    explicit COutputDlg(QWidget* parent = nullptr);
    ~COutputDlg() override;

    // ---- construction and set-up
    // Creates every control of the form and sets each up once; true.
    bool OnInitDialog();
    // Keeps the model and gives it to the graph (output mode, channel 0).
    void BindOutputRoute(CKTV_Data* model);
    void SetOwner(OutputEditorHost* host) { host_ = host; }
    // The same, the editor keeping the host.
    void AdoptOwner(std::unique_ptr<OutputEditorHost> host);
    void FillLanguageLists() override;

    // ---- OutputPanelPort
    QWidget* Widget() override { return this; }
    void ShowEditor(bool show) override;
    bool RefreshAll() override;
    bool RefreshAndMarkPositions() override;
    void RefreshCrossover() override;
    void RefreshEqBands() override;
    void RedrawGraphNoHighlight() override;
    bool FocusFirstBandEdit() override;
    void SetPositionMarkerSelected(int position, bool selected) override;
    void HidePositionMarker(int position) override;
    void ShowPositionMarker(int position, bool selected, int channel) override;
    void SetChannelOutputOn(int channel, int on) override;
    void SetChannelPolarity(int channel, int polarity) override;
    void ReadLinkSourceOutputOn(int direction) override;
    void SetLinkIndicators(bool checked) override;
    // The level the view moves linked channels from: the channel's level as the model holds it.
    int GainCopy(int channel) const override;
    void SetGainCopy(int, int) override {}
    bool MuteChecked() const override;
    void SetMuteChecked(bool checked) override;

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

    // ---- refresh helpers (shared by the commands)
    void ShowBandBypass(int bypassed, int band);
    void RefreshBandThumbs();
    void ApplyEqModeToBands(int mode);
    void ShowInputSourceMark();
    void SetInputSourceMark(int index);
    void MarkBandLabel(int band, bool on);
    void MarkBandLabelAndGraph(int band);
    void HighlightBandEdit(int band, int row, bool on);
    void ClearBandMarks();
    void RefillHighPassSlopeList();
    void ShowPolarityPicture(int inverted);
    void ShowPolarityThumb(int inverted);
    void ReadOutputOnSwitches();
    void MarkAllPositions();

    // ---- band editing
    void ApplyBandFrequency(int band);
    void ApplyBandQ(int band);
    void ApplyBandGain(int band);
    void ApplyBandGainFromSlider(int band);
    void ToggleBandBypass(int band);
    void ShowAllBypassState();
    void ToggleAllBypass();
    void ShowDraggedFilter(int index);
    void OnGraphBandPicked(int index);
    void OnSliderMoving(int id, bool released);

    // ---- crossover, level, delay, switches, EQ mode
    void OnDropListPicked(int listId);
    void OnHighPassTypePicked();
    void OnHighPassSlopePicked();
    void OnLowPassTypePicked();
    void OnLowPassSlopePicked();
    void OnHighPassFrequency();
    void OnLowPassFrequency();
    void PickHighPassFrequency();
    void ToggleEqMode();
    void ResetEq();
    void ApplyChannelGain();
    void ApplyLevelSlider(int id);
    void ApplyDirectGain();
    void ApplyDelayEdit();
    void ApplyDelaySpin();
    void PickDelayUnit();
    void OnDelayUnitPicked(int unit);
    void ApplyDelayInUnit(int spinId);
    void OnSpinStepped(int spinId, int step);
    void ApplySpeakerGroupDelayLink();
    void SetDelayEditsLocked();
    void TogglePolarity();
    void OnOutputOnButton();
    void ApplyLimiterAttack(bool fromSpin);
    void ApplyLimiterRelease(bool fromSpin);

    // ---- navigation, positions, link groups
    void OnPositionMarker(int position);
    void FixSelectionAfterLoad();
    void SelectChannelByMask(int channel);
    void OnEditFocusStep(int id, int dir);
    void OnEditFocusNext(int id);
    void OnApplyLinkGroups(int channel);
    void MuteGroupForCopy(int channel, int mute);
    void CopyEqToGroup(int channel);
    void SyncGroupTiles(int channel, unsigned mask);
    void OnPasteChannel(int source, int target);
    void RequestPageRefresh();

    // ---- routines the running program does not call (kept whole for callers to come)
    // Gives channel c speaker position p (0 none) as the tile's position menu does, without the
    // marker and routing work of the view.
    void AssignSpeakerPosition(int channel, int position);
    void ShowPositionMarkerWindow(int position, bool show);
    // Highlights the tiles and checks the markers of every channel linked with c.
    void MarkLinkedTiles(int channel);
    // Shows the three group statics when the selected channel has link mates, else hides them.
    void ShowGroupStatics(bool show);
    bool HasOtherLinkMembers(int channel) const;
    // The program's own message box, modal; its result (IDOK, IDCANCEL, IDYES, IDNO).
    int ShowMessageBox(const QString& text, unsigned style, const QString& caption);
    void MarkAllBasicDirty();
    void ToggleChannelOutputOn(int channel);
    void SetChannelGainLinked(int channel, int gain);
    // Mix level n (1..6) of channel c: the level kept with StoreMixLevel when on, else 0.
    void SetChannelMixLevel(int n, int channel, int on);
    void SetChannelMixLevel1(int channel, int on) { SetChannelMixLevel(1, channel, on); }
    void SetChannelMixLevel2(int channel, int on) { SetChannelMixLevel(2, channel, on); }
    void SetChannelMixLevel3(int channel, int on) { SetChannelMixLevel(3, channel, on); }
    void SetChannelMixLevel4(int channel, int on) { SetChannelMixLevel(4, channel, on); }
    void SetChannelMixLevel5(int channel, int on) { SetChannelMixLevel(5, channel, on); }
    void SetChannelMixLevel6(int channel, int on) { SetChannelMixLevel(6, channel, on); }
    void StoreMixLevel(int n, int level);
    void DoNothingLoop() {}

    // The member mask of the editor's tile c (bit j: channel j is in c's link group); the
    // link-settings dialog reads and writes them. A new editor gives each tile its own bit.
    unsigned TileLinkMask(int channel) const;
    void SetTileLinkMask(int channel, unsigned mask);

    // ---- what tests and pictures look at
    using DialogControls::BitButton;
    using DialogControls::Edit;
    using DialogControls::Slider;
    using DialogControls::Spin;
    using DialogControls::StateButton;
    CComBoxBtn* List(int id) const;
    CFontStatic* BandLabel(int band) const;
    CBtnPng* Marker(int position) const;
    CFStatic* Graph() const { return graph_; }
    CDelayDlg* DelayPanel() const { return delayPanel_; }
    CChangnal_Line* ChannelLine() const { return channelLine_; }
    QLabel* ChannelNameLabel() const { return channelName_; }
    int MarkedBand() const { return markedBand_; }
    CNumEdit* HighlightedEdit() const { return highlightedEdit_; }
    // The point the pointer is parked at after a keyboard focus step (editor coordinates).
    QPoint PointerParking() const;
    bool GraphicMode() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ShowBands(CKTV_OutData& r);
    CKTV_OutData* Current() const;
    LinkedSlider* BandLink(int band) const;
    EqBandColumn Column(int band) const;
    int Selected() const;
    void MarkEdited();
    bool ShowOn(CNumSpin* spin, int value);
    void OnCommand(int id);
    void CreateControls();
    void SetUpNumericControls();
    void SetUpSliders();
    void SetUpButtons();
    void SetUpLists();
    void SetUpPanels();
    void SkinLanguageButtons();
    void SetBandThumb(int band, bool grey);
    void FocusEdit(int id);
    void ApplyFocusMove(const FocusMove& move);
    void ParkPointer();
    void PlaceCentreMarkers();
    bool KeyFromEdit(QWidget* edit, int key);
    void LimitTyping(int id, int characters);
    bool TypingBeyondLimit(CNumEdit* edit, const QKeyEvent* key) const;

    static constexpr int MaxId = 5700;

    CKTV_Data* model_ = nullptr;
    OutputEditorHost* host_ = nullptr;
    std::unique_ptr<OutputEditorHost> ownHost_;
    std::map<int, int> typingLimits_;  // characters the user may type, by edit

    CFStatic* graph_ = nullptr;
    CChangnal_Line* channelLine_ = nullptr;
    CDelayDlg* delayPanel_ = nullptr;
    QLabel* channelName_ = nullptr;
    std::array<CBtnPng*, 24> markers_{};
    std::array<CFontStatic*, 31> labels_{};
    EqSliderLinks sliderLinks_;
    std::array<int, 12> savedOutputOn_{};
    std::array<std::uint8_t, 6> storedMixLevels_{};

    // Working state: the marked band label, the highlighted edit and the active slider.
    int markedBand_ = -1;
    CNumEdit* highlightedEdit_ = nullptr;
    CBitmapSlider* activeSlider_ = nullptr;
    int allBypassed_ = 0;
    int onState_ = 1;  // the output switch last read for the left/right copy prompt
    HeldBitmap background_;  // in the language shown
};
