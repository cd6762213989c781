#pragma once
// The save prompt (template 719): whether to save the current preset file, answered Yes (6), No
// (7) or Cancel (2). Enter answers Yes, Esc Cancel. Nothing in the program shows it.
#include <QDialog>

class QLabel;
class QPushButton;

class CSaveData_Dlg : public QDialog {
public:
    static constexpr int TemplateId = 719;
    static constexpr int NoId = 2790;
    static constexpr int QuestionId = 2774;

    explicit CSaveData_Dlg(QWidget* parent = nullptr);
    bool OnInitDialog();
    void OnOK();
    void OnNo();
    void OnCancel();
    int DoModal();

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

    int m_nAnswer = 1;
    QPushButton* YesButton() const { return yes_; }
    QPushButton* NoButton() const { return no_; }
    QPushButton* CancelButton() const { return cancel_; }
    QLabel* Question() const { return question_; }

private:
    QPushButton* yes_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* no_ = nullptr;
    QLabel* question_ = nullptr;
};
