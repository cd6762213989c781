#pragma once
// The level panel at the top right of the main view: step-down and step-up buttons, a numeric
// edit with its spin, a horizontal slider, the master mute and a unit list. It shows the level of
// the current input source (0..66: -60 dB, "off" at 0, to +6 dB) and posts WM_GAIN_CHANGED (own
// id, level) to its parent on every change; the view stores and sends it. The mute writes the
// master-output byte of the level row itself and asks the view to send that row.
#include <QWidget>

#include "platform/gui/messages.h"
#include "shell/gain_panel_port.h"

class CBitButton;
class CBitmapSlider;
class CComBoxBtn;
class CNumEdit;
class CNumSpin;
class DialogViewOps;

class CGainDlg : public MessageTarget, public QWidget, public GainPanelPort {
public:
    static constexpr int TemplateId = 737;
    static constexpr int PanelId = 737;  // the panel's own control id in its messages
    enum ControlId { StepDown = 2817, StepUp = 2818, Mute = 2819, LevelEdit = 2812, LevelSpin = 2814, Slider = 2816, UnitList = 2815 };
    static constexpr int MaxLevel = 66;
    static constexpr int Width = 350, Height = 31;
    // The output editor's edits the keyboard moves to (left and right of the panel).
    static constexpr int OutputEditLeft = 2817, OutputEditRight = 1004;

    explicit CGainDlg(DialogViewOps& view, QWidget* parent = nullptr);
    ~CGainDlg() override;

    int GetValue();
    void SetValue(int v);
    void SetRange(int minimum, int maximum, bool redraw);
    void SetSliderChannelBitmaps(int channelId, int activeId, bool transparent, std::uint32_t colour, int x, int y);
    void SetSliderThumbBitmaps(int thumbId, int activeId, bool transparent, std::uint32_t colour, int x, int y);
    void SetUnitBitmaps(int normalId, int hoverId);
    void AddUnit(const QString& text);
    void SetUnit(int index);

    // GainPanelPort
    QWidget* Widget() override { return this; }
    void SetLevel(int level) override { SetValue(level); }
    int Level() const override;
    void SetMuteChecked(bool checked) override;
    bool MuteChecked() const override;
    void SetBackgroundBitmap(int id) override;
    void RefreshLanguage() override;

    // The handlers, as the controls reach them.
    void OnLevelCommitted();
    void OnSliderMoved(bool released);
    void OnStep(int delta);
    void OnMute();
    void OnUnitPicked(int index);

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

    CNumEdit* Edit() const { return edit_; }
    CNumSpin* Spin() const { return spin_; }
    CBitmapSlider* SliderControl() const { return slider_; }
    CBitButton* MuteButton() const { return mute_; }
    CBitButton* StepDownButton() const { return down_; }
    CBitButton* StepUpButton() const { return up_; }
    CComBoxBtn* Units() const { return units_; }
    int BackgroundBitmap() const { return background_; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    // The unit entries of the current language, `selected` chosen.
    void FillUnits(int selected);
    void Post(int level);
    // Shows level in the spin; false (the slot echo queued) when the user chose to restore the
    // device's values instead.
    bool ShowInSpin(int level);

    DialogViewOps& view_;
    CBitButton* down_ = nullptr;
    CBitButton* up_ = nullptr;
    CBitButton* mute_ = nullptr;
    CNumEdit* edit_ = nullptr;
    CNumSpin* spin_ = nullptr;
    CBitmapSlider* slider_ = nullptr;
    CComBoxBtn* units_ = nullptr;
    int background_ = 0;
    int lastValue_ = 0;
};
