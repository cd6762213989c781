#pragma once
// The eight-character password prompt (template 1312). Any eight characters are taken; nothing
// compares them. Nothing in the program shows it.
#include <QDialog>
#include <QString>

class CTransparentStatic;
class QLineEdit;
class QPushButton;

class CMixAdvanceDlg : public QDialog {
public:
    static constexpr int TemplateId = 1312;
    static constexpr int EditId = 2818;
    static constexpr int PromptId = 2931;
    static constexpr int CancelId = 3;

    explicit CMixAdvanceDlg(QWidget* parent = nullptr);
    bool OnInitDialog();
    // Eight characters end the dialog; anything else shows the length message and empties the edit.
    void OnOK();
    void OnCancelButton() { done(2); }
    int DoModal();

    void accept() override { OnOK(); }
    void reject() override { OnCancelButton(); }

    QString m_strPassword;
    int m_bEntered = 0;
    QLineEdit* Edit() const { return edit_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    CTransparentStatic* Prompt() const { return prompt_; }

private:
    void SetEntered() { m_bEntered = m_strPassword.isEmpty() ? 0 : 1; }

    QPushButton* cancel_ = nullptr;
    QPushButton* ok_ = nullptr;
    QLineEdit* edit_ = nullptr;
    CTransparentStatic* prompt_ = nullptr;
};
