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
//
// The view starts hidden on the output page, so the program's mixer builds its rows only when it
// is first shown or first reached (PrepareControls): until then it keeps what the rows would show
// (shown channel, saved and shown levels, the last source's faces) and builds them from that. A
// stored level the rows would refuse builds them at once, so the restore question comes as before.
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
    // Builds the rows now and fills them.
    void InitControls() override;
    // The same, the rows built at the first show or first access to a row.
    void PrepareControls() override;
    // Whether the rows exist.
    bool ControlsBuilt() const { return controlsMade_; }
    void setVisible(bool visible) override;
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
    CNumEdit* Edit(int row);
    CNumSpin* Spin(int row);
    CBitmapSlider* Slider(int row);
    CBitmapSlider* CompactSlider(int row);
    QLabel* ValueLabel(int row);
    CBitButton* OnOff(int row);
    CBitButton* Indicator(int row);
    CBitButton* Minus(int row);
    CBitButton* Plus(int row);
    CBitButton* Spare(int row);
    const MixEditorState& State() const { return state_; }
    CRouteMixCom& Tile(int j) { return tiles_.at(static_cast<std::size_t>(j)); }
    int IndicatorBitmap(int row);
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
    // The row, built first when the rows wait for their first use; null outside 1..16 or unbuilt.
    Row* RowAt(int row);
    void SetUpWindow();
    void BuildControls();
    void CreateControls();
    void SetUpControls();
    void SetIndicator(Row& r, int level);
    // The faces of source under variant (rows built).
    void ShowFaces(int source, int variant);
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
    bool controlsWaiting_ = false;  // prepared, rows not yet built
    // While the rows wait: the language and model variant of the set-up (tooltips keep them), the
    // source whose faces they show (-1 none yet) and the level each row shows.
    int setUpLanguage_ = 0, setUpVariant_ = 0;
    int facesSource_ = -1, facesVariant_ = 0;
    std::array<int, 16> shownLevels_{};
    int meterRedraws_ = 0;
};
