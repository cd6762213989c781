#pragma once
// The input mixer (form 965): for the selected output channel, sixteen rows, one per input, each
// with the channel's mix level 0..100 of that input. The rows of the current input source are
// editable (level edit, slider, on/off switch); the others show their level read-only (value
// label, compact slider, indicator). A level change runs the row's steps in the order of its way
// (model/mix_row_flow.h), stores the level in the shown channel's record (which marks it for the
// device), then, by a posted message, in the live image and in a report to the view, which marks
// the row on the channel's output tile.
//
// The rows always write the record of the channel they show, and the image byte and tile mark
// name that same channel; the view refreshes the mixer on every change of the selected channel,
// and showing the mixer catches up with a selection it missed. UI thread only.
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

#include "input/mix_route_com.h"
#include "model/mix_editor_state.h"
#include "model/mix_row_flow.h"
#include "platform/gui/messages.h"
#include "platform/gui/resources.h"
#include "shell/mix_panel_port.h"

class CBitButton;
class CBitmapSlider;
class CKTV_Data;
class CNumEdit;
class CNumSpin;
class QLabel;

class CMixInPutCom : public MessageTarget, public QWidget, public MixPanelPort, private MixRowSteps {
public:
    explicit CMixInPutCom(CKTV_Data& model, QWidget* parent = nullptr);
    ~CMixInPutCom() override;

    // The view: receives WM_MIX_LEVEL_CHANGED and WM_MIX_SELECT_CHANNEL, and queues the slot
    // echo after a refused level.
    void SetOwner(MessageTarget* owner, std::function<void()> queueSlotEcho);

    // ---- MixPanelPort
    QWidget* Widget() override { return this; }
    void InitControls() override;
    bool RefreshFromOutput() override;
    void ApplyLanguageToTiles() override;
    void ShowRowsForSource(int source) override;
    void ApplyDefaultRouting(int channel, int position) override;
    void InvalidateChannel(int channel) override;
    void OutputSelected() override;
    void LoadLevelsFromImage(int channel) override;

    // ---- the rows
    void ToggleRow(int row);
    void OnRowEdit(int row);
    void OnRowSpin(int row);
    void OnRowStepDown(int row);
    void OnRowStepUp(int row);
    void OnRowSlider(int row);
    void FocusNextRowEdit(int editId);
    void FocusPreviousRowEdit(int editId);
    // Moves both faces of rows 1-6 and 11-16 to the fixed pixel layout of the model variant
    // (nothing in the program calls it).
    void ApplyRowLayoutForVariant();

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

    // ---- what tests and the gallery look at
    CNumEdit* Edit(int row) const;
    CNumSpin* Spin(int row) const;
    CBitmapSlider* Slider(int row) const;
    CBitmapSlider* CompactSlider(int row) const;
    QLabel* ValueLabel(int row) const;
    CBitButton* OnOff(int row) const;
    CBitButton* Indicator(int row) const;
    CBitButton* Minus(int row) const;
    CBitButton* Plus(int row) const;
    CBitButton* Spare(int row) const;
    const MixEditorState& State() const { return state_; }
    CRouteMixCom& Tile(int j) { return tiles_.at(static_cast<std::size_t>(j)); }
    int IndicatorBitmap(int row) const;
    // The background id the next paint uses.
    int BackgroundId() const;
    // How often the strip left of the rows was repainted for an edit commit.
    int MeterRedraws() const { return meterRedraws_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        CNumEdit* edit = nullptr;
        CNumSpin* spin = nullptr;
        CBitmapSlider* slider = nullptr;
        CBitmapSlider* compact = nullptr;
        QLabel* label = nullptr;
        CBitButton *minus = nullptr, *plus = nullptr, *onOff = nullptr, *indicator = nullptr, *spare = nullptr;
        int indicatorBitmap = 0;
    };
    Row* RowAt(int row);
    const Row* RowAt(int row) const;
    void CreateControls();
    void SetUpControls();
    void SetIndicator(Row& r, int level);
    // Every control of the row shows level (refresh and default routing).
    void ShowLevel(int row, int level);
    void Change(MixWay way, int row, int level);
    void OnCommand(int id);
    void OnMixLevelEdited(std::intptr_t record, int level);
    void OnEditFocusStep(int editId, int direction);
    void SlotEcho();

    // MixRowSteps
    void Run(MixStep step, int row, int level) override;
    bool SetSpin(int row, int level) override;
    void OnSpinRefused(int row) override;

    CKTV_Data& model_;
    MixEditorState state_;
    MessageTarget* owner_ = nullptr;
    std::function<void()> queueSlotEcho_;
    std::array<Row, 16> rows_{};
    HeldBitmap background_;  // in the language shown
    std::array<QRect, 3> rowOneRects_{};  // slider, edit, on/off button of row 1 after the set-up
    std::array<CRouteMixCom, 12> tiles_{};
    bool controlsMade_ = false;
    int meterRedraws_ = 0;
};
