#pragma once
// The one modeless progress window of the program. Block transfers show it, the reply path moves
// its bar, and it hides itself at the first tick (timer 8, every 200 ms) that finds no transfer
// busy. In its factory mode (the device restoring its WIFI module) it fills its bar by itself and
// lingers about 2.4 s after the end. Enter, Escape and closing the window do not close it; only
// a stop signal's close does.
#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>

#include "platform/gui/timers.h"

class CFontStatic;
class CGradientProgressCtrl;
class CDisplayDlg;

// The view's progress window and its bar (null until the view creates the window).
extern CDisplayDlg* ProgressDialog;
extern CGradientProgressCtrl* ProgressDialogBar;

class CDisplayDlg : public QDialog {
public:
    static constexpr int TemplateId = 104;
    static constexpr int TextId = 1433;
    static constexpr int BarId = 2777;
    static constexpr unsigned ProgressTimerId = 8;
    static constexpr int ProgressTimerMs = 200;
    static constexpr int FactoryUpper = 110;
    // Text colours of the blink (0x00BBGGRR): dark blue and red.
    static constexpr std::uint32_t DarkBlue = 0x800000;
    static constexpr std::uint32_t Red = 0x0000FF;

    // Owner modes: 0 disables the owner (the view) while shown, 1 the preset list (or, in factory
    // mode, the advanced-settings dialog).
    enum OwnerMode { OwnerView = 0, OwnerList = 1 };

    // Created hidden; sets ProgressDialog and ProgressDialogBar.
    explicit CDisplayDlg(QWidget* owner);
    ~CDisplayDlg() override;

    // Where owner mode 1 finds the window to disable: the preset list dialog when one is open,
    // and the advanced-settings dialog in factory mode. Either may answer null.
    using WindowSource = std::function<QWidget*()>;
    void SetPresetListSource(WindowSource source) { presetList_ = std::move(source); }
    void SetAdvancedSource(WindowSource source) { advanced_ = std::move(source); }

    void ShowProgress(int ownerMode);
    void HideProgress();
    // Factory mode: the bar runs 0..110 from 0. Set before ShowProgress.
    void SetFactoryMode();
    // Stops the timer and closes the window for good (shut-down).
    void DestroyProgress();
    void OnProgressTimer();

    int OwnerModeValue() const { return ownerMode_; }
    bool FactoryMode() const { return factoryMode_ != 0; }
    int TickPosition() const { return tickPosition_; }
    int BlinkPhase() const { return blinkPhase_; }
    CGradientProgressCtrl* Bar() const { return bar_; }
    CFontStatic* TextStatic() const { return text_; }

    void reject() override;  // Escape does not close the window

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* WindowToDisable() const;

    QWidget* owner_;
    CGradientProgressCtrl* bar_ = nullptr;
    CFontStatic* text_ = nullptr;
    QString chineseText_;
    QString englishText_;
    int blinkPhase_ = 0;
    int ownerMode_ = 0;
    int factoryMode_ = 0;
    int tickPosition_ = 0;
    bool destroyed_ = false;
    QPointer<QWidget> disabled_;
    WindowSource presetList_;
    WindowSource advanced_;
    WindowTimers timers_;
};
