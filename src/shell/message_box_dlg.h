#pragma once
// The program's one message box: every box, its own and the framework's, is this skinned dialog.
// Its buttons speak the current language, its caption comes from a small code, and it can close
// itself after a given number of milliseconds (timer 300, on the window layer's clock).
#include <QDialog>
#include <QString>

#include <memory>

#include "platform/gui/timers.h"
#include "shell/message_box_rules.h"

class QLabel;
class QPushButton;

class CMessageBoxDlg : public QDialog {
public:
    static constexpr int TemplateId = 115;
    static constexpr int TextId = 1001;
    static constexpr unsigned CloseTimerId = 300;

    explicit CMessageBoxDlg(QWidget* parent = nullptr);
    ~CMessageBoxDlg() override;

    // A box without parent (the framework's road, the help command, the output editor).
    static std::unique_ptr<CMessageBoxDlg> CMessageBoxDlgWithText(const QString& text, unsigned style, const QString& caption,
                                                  int msOrKind);
    // The input page's road: the caption argument is not used; the box shows the model name.
    void SetContent(const QString& text, unsigned style, const QString& caption, int msOrKind);

    // Shows the box modally and answers IDOK, IDCANCEL, IDYES or IDNO.
    int DoModal();
    // The answer so far (IDCANCEL until something closes the box).
    int Result() const { return result_; }

    // What the box shows once it has been set up (for the gallery and for tests).
    const MessageBoxPlan& Plan() const { return plan_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    QLabel* TextStatic() const { return text_; }

    // Sets the box up as its initialisation does (DoModal calls it; tests may call it to look).
    void OnInitDialog();
    // The three ways of closing.
    void OnOK();
    void OnCancel();
    void OnCloseTimer();

    void reject() override { OnCancel(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Finish(int result);
    // Places the text within the box's margins and sizes the box to it (from the template's
    // geometry each time, so that setting the box up again gives the same box).
    void FitText();

    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* text_ = nullptr;
    // The template's geometry, before any text widened or lengthened the box.
    QSize templateSize_;
    QRect templateText_, templateOk_, templateCancel_;
    QString content_;
    unsigned style_ = 0;
    QString caption_;
    int msOrKind_ = 0;
    int result_;
    MessageBoxPlan plan_;
    WindowTimers timers_;
};

// The framework's message-box road: the caption is the application's name unless the code picks
// one (promptId is the caption code). Shows the box modally and answers its result.
int DoMessageBox(const QString& text, unsigned style, int promptId);

// The program's message-box function. owner, caption and language are not used: the caption
// comes from msOrKind, or the application's name for 0. Answers the box's result.
int TimedMessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style, int language,
                    int msOrKind);
