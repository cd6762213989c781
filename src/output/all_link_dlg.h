#pragma once
// The L/R-link prompt: before the left/right link goes on, the user says which side's data the
// other side takes (0 left onto right, 1 right onto left).
#include <QDialog>

class CButtonRadio;
class CTransparentStatic;
class QPushButton;

class CAll_Link_Dlg : public QDialog {
public:
    static constexpr int TemplateId = 369;
    static constexpr int MessageId = 2754, LeftToRightId = 2251, RightToLeftId = 2252;

    explicit CAll_Link_Dlg(QWidget* parent = nullptr);
    // The checked radio button: 0 left to right, 1 right to left.
    int Direction() const { return direction_; }

    CTransparentStatic* Message() const { return message_; }
    CButtonRadio* Radio(int index) const { return index == 0 ? leftToRight_ : rightToLeft_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

private:
    void OnInitDialog();
    // Reads the radio group back into the direction.
    void UpdateData();

    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    CTransparentStatic* message_ = nullptr;
    CButtonRadio* leftToRight_ = nullptr;
    CButtonRadio* rightToLeft_ = nullptr;
    int direction_ = 0;
};

// The prompt as the main view runs it: -1 cancelled, else the direction.
int RunLrLinkPrompt(QWidget* parent);
