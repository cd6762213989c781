#pragma once
// The password dialog of the data lock (template 1133). Mode 0 asks for a new password, mode 1 for
// the password that unlocks; in mode 1 its second button is the reset, which, while the data is
// locked, asks the view to restore the default output rows instead.
#include <QDialog>

#include <string>

#include "presets/data_lock.h"

class QLineEdit;
class QPushButton;
class CTransparentStatic;
class PresetViewOps;

class CUnEncryption : public QDialog {
public:
    static constexpr int TemplateId = 1133;
    static constexpr int PromptId = 2846;
    static constexpr int EditId = 2818;
    static constexpr int ResetOrCancelId = 3;

    explicit CUnEncryption(QWidget* parent = nullptr, PresetViewOps* view = nullptr);

    // Set by the caller before the dialog runs: PasswordModeLock or PasswordModeUnlock.
    void SetMode(int mode) { mode_ = mode; }
    int Mode() const { return mode_; }

    // Texts by mode and language, the edit limited to six characters and emptied, flags cleared.
    void OnInitDialog();
    // Takes six characters (a new password also printable ASCII without blanks); otherwise the
    // format message, an empty edit and the focus back in it.
    void OnOK();
    // Button 3: reset while locked after a lock command, else cancel.
    void OnResetOrCancel();
    // The close box: a cancel.
    void OnClose() { reject(); }

    // Runs it (the modal runner may answer instead) and reports what the user chose.
    PasswordDialogResult Run();

    const std::string& Typed() const { return typed_; }
    bool ResetRequested() const { return reset_; }
    bool EmptyTextNoted() const { return emptyText_; }
    QLineEdit* Edit() const { return edit_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* ResetOrCancelButton() const { return button3_; }
    CTransparentStatic* Prompt() const { return prompt_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void NoteEmptyText() { emptyText_ = typed_.empty(); }

    PresetViewOps* view_;
    QPushButton* button3_ = nullptr;
    QPushButton* ok_ = nullptr;
    QLineEdit* edit_ = nullptr;
    CTransparentStatic* prompt_ = nullptr;
    std::string typed_;
    bool emptyText_ = false;
    bool reset_ = false;
    int mode_ = PasswordModeLock;
};
