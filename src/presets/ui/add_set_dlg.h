#pragma once
// The settings panel (template 874): two pages on one window. Page 0 holds the language toggle,
// the access-code button and the way to page 1; page 1 the numbered preset buttons and the way
// back. A numbered button recalls that machine preset; the connect toggle opens or closes the
// link. Its skins (bitmaps 875..944) do not exist. Nothing in the program opens it.
#include <QDialog>

#include <array>
#include <map>

#include "platform/gui/messages.h"

class CBitButton;
class PresetLinkPort;

// What the panel needs of the main view.
class SettingsPanelHost {
public:
    virtual ~SettingsPanelHost() = default;
    // The view's connect toggle; true when a device is connected afterwards.
    virtual bool ToggleConnectionAndGetState() = 0;
    virtual void ApplyLanguage() = 0;
    // The shared progress window is showing a transfer.
    virtual bool ProgressShown() = 0;
};

class CAddSet_Dlg : public MessageTarget, public QDialog {
public:
    static constexpr int TemplateId = 874;
    static constexpr int ConnectId = 2819, MinimizeId = 2820, CloseId = 2821;
    static constexpr int FirstNumberedId = 2822;  // 2822 + i: numbered button i + 1 (1..10)
    static constexpr int PasswordId = 2832, ToPage1Id = 2833, ToPage0Id = 2834, LanguageId = 2835;

    CAddSet_Dlg(SettingsPanelHost& host, PresetLinkPort& link, QWidget* parent = nullptr);

    bool OnInitDialog();
    void ApplySkins();
    void ShowPage();
    void OnPage1();
    void OnPage0();
    // Numbered button n: a machine preset is recalled when the device is connected. The buttons
    // beyond the sixth name presets the device does not have and do nothing.
    void RecallNumbered(int n);
    void OnConnect();
    void OnPassword();
    void OnLanguage();
    void OnMinimize() { showMinimized(); }
    void OnClose();
    void OnRowsReadDone(int slot);
    void OnLinkFailed();
    int DoModal();

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

    CBitButton* Button(int id) const;

    int m_bUnlocked = 0;
    int m_nNumbered = 0;
    int m_nPage = 0;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void reject() override {}

private:
    void MarkNumbered(int n);
    void UnmarkNumbered();

    SettingsPanelHost& host_;
    PresetLinkPort& link_;
    std::map<int, CBitButton*> buttons_;
};
