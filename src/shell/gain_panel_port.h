#pragma once
// What the main view asks of the level panel at the top right (level of the current input
// source 0..66 and the master mute). The panel posts WM_GAIN_CHANGED to the view on every change.
class QWidget;

class GainPanelPort {
public:
    virtual ~GainPanelPort() = default;
    virtual QWidget* Widget() = 0;
    virtual void SetLevel(int level) = 0;
    virtual int Level() const = 0;
    virtual void SetMuteChecked(bool checked) = 0;
    virtual bool MuteChecked() const = 0;
    virtual void SetBackgroundBitmap(int id) = 0;
    virtual void RefreshLanguage() = 0;
};
