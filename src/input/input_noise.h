#pragma once
// The advanced input settings: the noise-gate switch and the attenuation of the inputs, which live
// in the level and option rows rather than in the parameter image. Three further settings and a
// second-source list are built but stay hidden. Every change says what goes to the device through
// the view. While open it is AdvancedSettingsWnd, which the view's full refresh looks for.
#include <QDialog>
#include <QImage>

#include <array>
#include <cstdint>

#include "platform/gui/messages.h"

class CBitButton;
class CComBoxBtn;
class CKTV_Data;
class CNumEdit;
class CNumSpin;
class DialogViewOps;
class CInputNoise;

// The open advanced input settings, or null.
extern CInputNoise* AdvancedSettingsWnd;

class CInputNoise : public MessageTarget, public QDialog {
public:
    static constexpr int TemplateId = 1189;
    static constexpr int Width = 247, Height = 139;
    enum ControlId : int {
        GateSwitch = 2938,
        LevelEdit = 3581, LevelSpin = 2855,
        AttenuationEdit = 3582, AttenuationSpin = 2853,
        TimeEdit = 3583, TimeSpin = 2854,
        ThresholdEdit = 3584, ThresholdSpin = 2852,
        SourceButton = 2819, SourceList = 1311,
    };
    static constexpr int GateOffBitmap = 1339, GateOnBitmap = 1340;
    // The backgrounds by language: English, Simplified, Traditional Chinese.
    static constexpr std::array<int, 3> Backgrounds{1191, 1190, 1361};

    CInputNoise(DialogViewOps& view, CKTV_Data* model, QWidget* parent = nullptr);
    ~CInputNoise() override;

    // The attenuation edit and the switch from the rows (the view's full refresh).
    void RefreshFromSystemRows();
    // Fills the hidden second-source list for the current source and selects the second source.
    void BuildSourceList();

    void OnCommand(int id);
    void OnSourcePicked(int index);
    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

    CNumEdit* Edit(int id) const;
    CNumSpin* Spin(int id) const;
    CBitButton* Switch() const { return switch_; }
    CComBoxBtn* SourceListButton() const { return sourceButton_; }
    // The source code the last pick of the hidden list stood for (-1 none); nothing keeps it.
    int PickedSource() const { return picked_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();
    void SetUpSetting(int editId, int spinId, int low, int high, double offset, const char* unit, int kind, int limit);
    void ToggleNoiseGate();
    void Apply(int spinId);

    DialogViewOps& view_;
    CKTV_Data* model_;
    CBitButton* switch_ = nullptr;
    CComBoxBtn* sourceButton_ = nullptr;
    QImage background_;
    int picked_ = -1;
};
