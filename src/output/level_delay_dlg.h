#pragma once
// The level-and-delay page (form 522): every level of the device and the delays of the output
// channels on one surface. A master level with its on switch; level faders of the input sources
// with the source buttons above them; eight output columns (level, sound-on and polarity switches,
// signal lamp, speaker-position label) for output channels 1 to 8; and a top view of the car on
// which each assigned speaker position shows its channel's delay, with link toggles that tie the
// delays of a speaker group together and three unit buttons.
//
// It edits the model records through their setters (the change scan sends them); the master level
// and its switch go out with the level row (item 5), the input source with the input row (item 2).
// It keeps no channel values of its own: the refresh and every handler read the model.
//
// Output channels 9 to 12 have no column on this form; the music inputs beyond the model's four
// (AUX2, AUX3) have no record, so their level columns stay hidden and nothing reads or writes
// them. UI thread only.
#include <QImage>
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "controls/dialog_controls.h"
#include "model/level_delay_rules.h"
#include "platform/gui/messages.h"
#include "platform/gui/resources.h"
#include "shell/input_source_page.h"

class CBitButton;
class CBitmapSlider;
class CBtnPng;
class CKTV_Data;
class CKTV_OutData;
class CNumEdit;
class CNumSpin;
class CSLamp;
class DialogViewOps;
class QKeyEvent;
class QLabel;

// -> this page: lParam an input source whose buttons are to be marked again. Nothing posts it.
constexpr unsigned WM_LEVEL_SOURCE_REMARK = 1624;

class CLevel_Delay_Dlg;
// The open level-and-delay page (null while none exists); senders post to it only while set.
extern CLevel_Delay_Dlg* LevelDelayDialog;
// The diagram's delay unit: 1 milliseconds, 2 centimetres, 3 inches; 1 at start, kept for the run.
extern int LevelDelayUnit;

class CLevel_Delay_Dlg : public MessageTarget, public QWidget, private DialogControls {
public:
    static constexpr int TemplateId = 522;
    static constexpr int OutputColumns = 8;
    static constexpr int InputColumns = 6;
    static constexpr int DelayPlaces = 15;

    // Control ids.
    enum : int {
        MasterEdit = 2568, MasterSpin = 2569, MasterSlider = 2570, MasterSwitch = 2755, LinkIndicator = 2771,
        InputEdit = 3000, InputSpin = 3010, InputSlider = 3020, SourceButton = 4460,
        OutputEdit = 3030, OutputSpin = 3040, OutputSlider = 3050, SoundOn = 3060, PolaritySwitch = 3070,
        Lamp = 4800, PositionLabel = 2696, BlankLabel = 2791,
        DelayEdit = 6000, DelaySpin = 6020, DelayStepButton = 5800, Icon = 6040, LinkToggleFirst = 6800,
        UnitMs = 2683, UnitCm = 2684, UnitInch = 2685,
    };

    // The page on its model; the view's operations send the system items.
    CLevel_Delay_Dlg(CKTV_Data* model, DialogViewOps& view, QWidget* parent = nullptr);
    ~CLevel_Delay_Dlg() override;

    // The input page this page talks to; without one it takes the existing input page, if any.
    void SetInputPage(InputSourcePage* page) { inputPage_ = page; }

    // ---- the page (levels, switches, sources)
    // Reads every value from the model; false when a value out of range made the user restore the
    // device's data (the refresh stops there).
    bool RefreshAll();
    void OnMasterLevel();
    void OnMasterSlider(bool released);
    void OnMasterSwitch();
    void OnInputLevel(int column, bool fromSlider, bool released);
    void OnOutputLevel(int channel, bool fromSlider, bool released);
    void OnSoundOn(int channel);
    void OnPolarity(int channel);
    void OnInputSource(int source);
    void OnInputSourceSync(int sourceFlag, int source);
    void OnSourceRemark(int source);
    void SelectColumn(int channel, bool evenIfCurrent = true);
    void ClearColumnSelection() { SelectColumn(-1); }
    void ShowLinkMates(int channel);
    void OnEditFocusStep(int id, int direction);
    // The operations nothing on the form calls.
    void ApplyLanguage();
    void UpdateLamps(std::span<const std::uint8_t> pollReply);
    void RelayoutInputs();
    void CopySoundOnToMates(int channel, bool checkIcons = true);
    void RepairFocus();

    // ---- the delay diagram
    bool RefreshDiagram();
    void OnDelay(int place);
    void OnIcon(int iconId);
    void OnLinkToggle(int toggleId);
    void SetUnit(int unit);
    void OnUnitButton(int unit);
    void StepLinkedDelays(int spinId, int delta);

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

    // ---- what tests and pictures look at
    using DialogControls::Edit;
    using DialogControls::Slider;
    using DialogControls::Spin;
    CBitButton* Button(int id) const;
    CBtnPng* Png(int id) const;
    CSLamp* LampOf(int channel) const;
    QLabel* Indicator() const { return indicator_; }
    int CurrentColumn() const { return column_; }
    // The delay place (0..14) that shows channel c, -1 while c has no position or no column.
    int PlaceOfChannel(int channel) const;
    int IconOfChannel(int channel) const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Triple {
        int place = -1;  // delay edit 6000 + place, spin 6020 + place
        int icon = 0;
    };
    void CreateControls();
    void SetUpLevels();
    void SetUpOutputs();
    void SetUpDiagram();
    void SkinSourceButtons();
    void MarkSourceButtons();
    void SetIcon(int channel, bool checked);
    void PlaceChannel(int channel, int position);
    void PlaceCentre();
    void ApplyGroupLock(DiagramGroup group);
    bool ShowValue(CNumSpin* spin, int value);
    void StoreMasterLevel(int level, bool fromSlider, bool released);
    void OnCommand(int id);
    void OnSlider(int id, bool released);
    void OnControlMouseMove(int id);
    void Focus(int id);
    bool IsShown(int id) const;
    CKTV_OutData* Output(int channel) const;
    int MasterLevel() const;

    static constexpr int MaxId = 7000;
    bool TypingBeyondLimit(CNumEdit* edit, const QKeyEvent* key) const;

    CKTV_Data* model_ = nullptr;
    DialogViewOps& view_;
    InputSourcePage* inputPage_ = nullptr;
    QLabel* indicator_ = nullptr;
    std::array<Triple, 12> triples_{};
    // Placements of the centre icons and edits, side by side and alone.
    QRect pairedTweeter_, singleTweeter_, pairedWoofer_, singleWoofer_;
    QRect pairedTweeterEdit_, singleTweeterEdit_, pairedWooferEdit_, singleWooferEdit_;
    std::array<QRect, InputColumns> inputSliderPlaces_{}, inputEditPlaces_{}, inputButtonPlaces_{};
    int column_ = -1;
    int lastOn_ = 1;  // the sound-on flag of the last toggle
    HeldBitmap background_;  // in the language shown
};
