#pragma once
// The System dialog: for output channels 1 to 8 side by side, the limiter (level, attack,
// release) and the compressor (level, ratio, attack, release) with each channel's dynamics curve,
// and above them the noise gate (the level of the first music input). It edits the model only;
// the device receives the changes through the model's dirty marks. Within a link group the other
// shown channels re-show what the model then holds.
#include <QDialog>

#include <array>

#include "platform/gui/messages.h"

class CCOM_EXT_LIMStatic;
class CKTV_Data;
class CNumEdit;
class CNumSpin;

class CCurSYSDlg : public MessageTarget, public QDialog {
public:
    static constexpr int TemplateId = 108;
    static constexpr int Channels = 8;
    // Control ids by row (edit, spin) for channel n: base + n.
    enum Row { LimiterLevel, LimiterAttack, LimiterRelease, CompressorLevel, CompressorAttack, CompressorRelease, Ratio, RowCount };
    static constexpr int EditBase[RowCount] = {5620, 5630, 5700, 9500, 9520, 9530, 9510};
    static constexpr int SpinBase[RowCount] = {5650, 5660, 5710, 9540, 9560, 9570, 9550};
    static constexpr int NoiseGateEdit = 2059, NoiseGateSpin = 2060, SourceList = 2063;
    static constexpr int CurveBase = 2513;
    static constexpr int HiddenListA = 9130, HiddenListB = 5640;

    CCurSYSDlg(CKTV_Data* model, QWidget* parent = nullptr);

    // The change handlers: row `row` of channel n changed in its edit or spin.
    void OnRowChanged(Row row, int channel);
    void OnNoiseGateChanged();
    // Hidden list 9130 + n picked index s.
    void OnChannelInputPicked(int channel, int index);

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

    CNumEdit* Edit(Row row, int channel) const;
    CNumSpin* Spin(Row row, int channel) const;
    CCOM_EXT_LIMStatic* Curve(int channel) const;
    CNumSpin* NoiseGate() const;
    // The working value last read for a row (the ratio shown when a group refresh copies it).
    int Working(Row row) const { return working_[row]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();
    void GroupRefresh(Row row, int channel);
    // The value the model holds for a row of a channel, in the units the row shows.
    int ModelValue(Row row, int channel) const;

    CKTV_Data* model_;
    std::array<int, RowCount> working_{};
};
