#pragma once
// The traffic log: a hidden window that can list the data written to the device and the data
// read from it, each append optionally stamped with the counter time. The view creates it hidden
// and nothing shows it or appends to it yet.
#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;
class CLockDataDlg;

// The view's one log window (null until created).
extern CLockDataDlg* DataLogWindow;

class CLockDataDlg : public QDialog {
public:
    static constexpr int TemplateId = 109;
    enum ControlId { WrittenEdit = 1221, ReadEdit = 1024, ClearButton = 1222, SpareEditA = 1884, SpareEditB = 1885 };

    // Created hidden; sets DataLogWindow.
    explicit CLockDataDlg(QWidget* parent = nullptr);
    ~CLockDataDlg() override;

    void AppendWritten(const QString& text, bool stamp, bool lineBreak);
    void AppendRead(const QString& text, bool stamp, bool lineBreak);
    // Empties both lists and shows the window.
    void ShowCleared();
    void OnClear();

    // Each list's whole text, line breaks as appended ("\r\n").
    const QString& WrittenText() const { return written_; }
    const QString& ReadText() const { return read_; }
    QPlainTextEdit* Written() const { return writtenEdit_; }
    QPlainTextEdit* Read() const { return readEdit_; }

private:
    static void Append(QString& buffer, QPlainTextEdit* edit, const QString& text, bool stamp, bool lineBreak);

    QPlainTextEdit* writtenEdit_ = nullptr;
    QPlainTextEdit* readEdit_ = nullptr;
    QString written_;
    QString read_;
};
