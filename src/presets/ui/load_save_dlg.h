#pragma once
// The machine-preset memory dialog (template 1221): six memory buttons, one per machine preset.
// In recall mode a click recalls the preset, in store mode it asks for a name and stores the live
// settings; in both a right press deletes the preset's name. It stays open until its close button.
#include <QDialog>
#include <QString>

#include <array>
#include <string>

#include "platform/gui/messages.h"

class CBitButton;
class MachinePresets;

class CLoadSaveDlg : public MessageTarget, public QDialog {
public:
    static constexpr int TemplateId = 1221;
    static constexpr int FirstMemoryId = 2819;  // button 2818 + k serves preset k

    // Sets the wrap width and opens the memory buttons' right press.
    explicit CLoadSaveDlg(QWidget* parent = nullptr);
    ~CLoadSaveDlg() override;

    void SetLoadMode(int mode) { m_nMode = mode; }

    // Fonts, skins, the six captions (names when synchronised, default names otherwise), the mark.
    bool OnInitDialog();
    // Memory button k (1..6): the action, the mark, the caption when a name was stored.
    void OnMemory(int k);
    // A right press on memory button `id`: the delete, then the default caption and the mark.
    void OnBitButtonRClick(int id);
    // The close button: closes the right press again and ends the dialog.
    void OnOK();
    // Checks the button of the current preset, unchecks the others.
    void UpdateCurrentMark();
    std::string WrapText(const std::string& text) const;
    // OnInitDialog, then the modal run (or the installed runner).
    int DoModal();

    std::intptr_t OnMessage(unsigned msg, std::intptr_t wParam, std::intptr_t lParam) override;

    CBitButton* MemoryButton(int k) const { return memory_[static_cast<std::size_t>(k - 1)]; }
    CBitButton* CloseButton() const { return close_; }
    // The background of the language and mode.
    int BackgroundId() const;

    MachinePresets* m_pView = nullptr;
    int m_nMode = 1;
    int m_nWrapWidth = 13;
    std::string m_strResult;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void reject() override {}

private:
    CBitButton* close_ = nullptr;
    std::array<CBitButton*, 6> memory_{};
};
