#pragma once
// A small ready-made message window: one text and one button that closes it (IDOK). The opener
// sets the text before showing it.
#include <QDialog>
#include <QString>

class CTransparentStatic;
class QPushButton;

class CWarnDlg : public QDialog {
public:
    static constexpr int TemplateId = 676;
    static constexpr int MessageId = 2753;

    explicit CWarnDlg(QWidget* parent = nullptr);
    // The text shown by the next run.
    void SetMessage(const QString& text) { message_ = text; }
    int DoModal();

    // Sets the window up as its initialisation does (DoModal calls it).
    void OnInitDialog();
    CTransparentStatic* MessageStatic() const { return static_; }
    QPushButton* CloseButton() const { return button_; }

    // Escape and closing the window answer IDCANCEL.
    void reject() override { done(2); }

private:
    QString message_;
    CTransparentStatic* static_ = nullptr;
    QPushButton* button_ = nullptr;
};
