#pragma once
// The small delay-unit panel (template 103): three mutually exclusive unit buttons (milliseconds,
// centimetres, inches) whose click posts WM_DELAY_UNIT_PICKED (wParam the panel's own control id,
// 0 when it has none; lParam 1, 2 or 3) to the parent, and three skinned buttons that do nothing.
// The output editor keeps one, hidden, and re-skins it with the language; its own unit list is
// what the user works with.
#include <QImage>
#include <QWidget>
#include <array>

#include "platform/gui/messages.h"
#include "platform/gui/resources.h"

class CBitButton;

class CDelayDlg : public MessageTarget, public QWidget {
public:
    static constexpr int TemplateId = 103;
    static constexpr int Width = 130, Height = 211;
    enum Id : int { ResetButton = 2851, LinkButton = 2824, LockButton = 2823, MsButton = 2819, CmButton = 2820,
                    InchButton = 2821 };

    explicit CDelayDlg(QWidget* parent = nullptr);
    ~CDelayDlg() override;

    // Builds the buttons, loads the two backgrounds and shows the stored unit states; true.
    bool OnInitDialog();

    void SetMsState(int on);
    void SetCmState(int on);
    void SetInchState(int on);
    // The three states, then the inert buttons' skins for the language (the language refill).
    void SetUnitStates(int ms, int cm, int inch);
    int MsState() const { return ms_; }
    int CmState() const { return cm_; }
    int InchState() const { return inch_; }

    void OnMs();
    void OnCm();
    void OnInch();

    CBitButton* Button(int id) const;
    std::intptr_t OnMessage(unsigned, std::intptr_t, std::intptr_t) override { return 0; }

    // The bitmap base of a unit button (1 ms, 2 cm, 3 inch) for the current language.
    static int UnitBitmapBase(int unit);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetUnitLook(CBitButton* button, int unit, int on);
    void SkinInertButtons();
    void Picked(int unit);

    std::array<CBitButton*, 6> buttons_{};
    int ms_ = 0, cm_ = 0, inch_ = 0;
    HeldBitmap background_;  // in the language shown
};
