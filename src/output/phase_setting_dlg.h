#pragma once
// The phase-settings panel of an output tile: two sliders over the channel's phase codes and a
// polarity button on the panel's own background. The tile keeps one; nothing opens it in the
// program, and its sliders and button change nothing.
#include <QDialog>
#include <QImage>

#include "platform/gui/messages.h"
#include "platform/gui/resources.h"

class CBitButton;
class CBitmapSlider;
class CKTV_OutData;

class CPhaseSettingDlg : public MessageTarget, public QDialog {
public:
    static constexpr int TemplateId = 1137;
    static constexpr int AngleSliderId = 2850, FrequencySliderId = 2854, PolarityId = 2819;
    static constexpr std::uint32_t TextColour = 0x00292929;  // RGB(41, 41, 41)

    explicit CPhaseSettingDlg(QWidget* parent = nullptr);

    void SetChannel(int channel, CKTV_OutData* record);
    void SetCaptionText(const QString& text) { captionText_ = text; }
    const QString& CaptionText() const { return captionText_; }
    // Re-reads the record: the polarity button's look, the sliders from the two phase codes.
    void RefreshFromRecord();

    CBitmapSlider* AngleSlider() const { return angle_; }
    CBitmapSlider* FrequencySlider() const { return frequency_; }
    CBitButton* PolarityButton() const { return polarity_; }

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void OnInitDialog();
    void ShowPolarity();

    CBitmapSlider* frequency_ = nullptr;
    CBitmapSlider* angle_ = nullptr;
    CBitButton* polarity_ = nullptr;
    HeldBitmap background_;  // in the language shown
    QString captionText_;
    int channel_ = 0;
    CKTV_OutData* record_ = nullptr;
};
