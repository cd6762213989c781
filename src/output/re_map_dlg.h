#pragma once
// The output-map reset prompt: empty the output map, restore its defaults, or cancel. The main
// view does the work with the answer.
#include <QDialog>

class QLabel;
class QPushButton;

class CReMap_Dlg : public QDialog {
public:
    static constexpr int TemplateId = 711;
    static constexpr int PromptId = 2769, DefaultId = 2768;
    // The answers.
    static constexpr int Cancelled = 0, EmptyMap = 1, DefaultMap = 2;

    explicit CReMap_Dlg(QWidget* parent = nullptr);
    int Result() const { return result_; }

    QLabel* Prompt() const { return prompt_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* DefaultButton() const { return default_; }
    QPushButton* CancelButton() const { return cancel_; }

    void OnOK();
    void OnDefault();
    void OnCancel();

protected:
    void reject() override;

private:
    void OnInitDialog();

    QLabel* prompt_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* default_ = nullptr;
    int result_ = Cancelled;
};
