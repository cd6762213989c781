#pragma once
// The preset-name dialog (template 666): the name of machine preset m_nSlot, at most 13 bytes of
// the device's code page. Enter is OK, Esc is Cancel.
#include <QDialog>
#include <QString>

#include <string>

class CChEnEdit;
class QLabel;
class QPushButton;

class CSaveDlg : public QDialog {
public:
    static constexpr int TemplateId = 666;
    static constexpr int EditId = 2726;
    static constexpr int LabelId = 2725;

    explicit CSaveDlg(QWidget* parent = nullptr);

    // Limits the edit to 13 bytes with double-byte characters allowed, then ApplyTexts.
    void OnInitDialog();
    // The preset's current name into the edit (which takes the focus) and the texts by language.
    void ApplyTexts();
    void OnOK();
    void OnCancel() { done(2); }
    // OnInitDialog, then the modal run (or the installed runner); answers IDOK or IDCANCEL.
    int DoModal();

    int m_nSlot = 1;
    std::string m_strName;
    QString m_strLabel;

    CChEnEdit* Edit() const { return edit_; }
    QLabel* Label() const { return label_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

private:
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    CChEnEdit* edit_ = nullptr;
    QLabel* label_ = nullptr;
};
