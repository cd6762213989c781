#pragma once
// The factory-reset confirmation: the device will restart and return to its factory state. OK
// answers IDOK, Cancel and Escape IDCANCEL; the caller starts the reset on OK.
#include <QDialog>

class QLabel;
class QPushButton;

class CINIT : public QDialog {
public:
    static constexpr int TemplateId = 1276;
    enum ControlId { MessageText = 2884, WarningText = 2885 };
    static constexpr std::uint32_t WarningColour = 0x0000FF;  // red

    explicit CINIT(QWidget* parent = nullptr);
    int DoModal() { return exec(); }

    QLabel* Message() const { return message_; }
    QLabel* Warning() const { return warning_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    // Escape and closing the window answer IDCANCEL.
    void reject() override { done(2); }

private:
    void OnInitDialog();
    QLabel* message_ = nullptr;
    QLabel* warning_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
