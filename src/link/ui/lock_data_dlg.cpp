/*
 * Keeps one text buffer for data written and one for data read, and mirrors each into a read-only
 * plain-text edit with no line wrap. Each append grows its buffer, rewrites the whole edit from it
 * and scrolls to the end, so the buffer holds the record and the edit only shows a copy. The
 * constructor builds the window from a static template and registers it in DataLogWindow; the
 * destructor releases it. The Clear button empties buffers and edits together.
 */
#include "link/ui/lock_data_dlg.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "link/performance_counter.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/dialog_look.h"

CLockDataDlg* DataLogWindow = nullptr;

namespace {

const DialogTemplate& LogTemplate()
{
    // Built once, on the first call, by the lambda and then reused, so every window shares one
    // template.
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = CLockDataDlg::TemplateId;
        d.dlu = QSize(476, 219);
        d.fontFace = QStringLiteral("MS Sans Serif");
        d.fontPoints = 8;
        d.controls = {
            {-1, QStringLiteral("STATIC"), QStringLiteral("写数据"), QRect(7, 6, 100, 9), 0},
            {CLockDataDlg::WrittenEdit, QStringLiteral("MULTILINE"), QString(), QRect(7, 17, 227, 172), 0},
            {-1, QStringLiteral("STATIC"), QStringLiteral("读数据"), QRect(242, 6, 100, 9), 0},
            {CLockDataDlg::ReadEdit, QStringLiteral("MULTILINE"), QString(), QRect(242, 17, 227, 172), 0},
            {CLockDataDlg::SpareEditA, QStringLiteral("EDIT"), QString(), QRect(7, 197, 110, 14), 0},
            {CLockDataDlg::SpareEditB, QStringLiteral("EDIT"), QString(), QRect(124, 197, 110, 14), 0},
            {CLockDataDlg::ClearButton, QStringLiteral("BUTTON"), QStringLiteral("Clear"), QRect(419, 197, 50, 14), 0},
        };
        return d;
    }();
    return t;
}

}  // namespace

CLockDataDlg::CLockDataDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Lock"));
    // The factory builds only the MULTILINE controls and returns null for every other kind.
    BuildDialog(this, LogTemplate(), [](const DialogControl& c, QWidget* p) -> QWidget* {
        if (c.kind != u"MULTILINE") return nullptr;
        auto* edit = new QPlainTextEdit(p);
        edit->setReadOnly(true);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        return edit;
    });
    ApplyDialogLook(this, LogTemplate().fontPoints);
    writtenEdit_ = static_cast<QPlainTextEdit*>(GetDlgItem(this, WrittenEdit));
    readEdit_ = static_cast<QPlainTextEdit*>(GetDlgItem(this, ReadEdit));
    auto* clear = static_cast<QPushButton*>(GetDlgItem(this, ClearButton));
    clear->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });
    hide();
    // Points at the newest window. The destructor clears it only while it still points here, so
    // deleting an older window leaves a newer one registered.
    DataLogWindow = this;
}

CLockDataDlg::~CLockDataDlg()
{
    if (DataLogWindow == this) DataLogWindow = nullptr;
}

void CLockDataDlg::Append(QString& buffer, QPlainTextEdit* edit, const QString& text, bool stamp, bool lineBreak)
{
    buffer += text;
    if (stamp)
        buffer += QStringLiteral(" (") + QString::fromStdString(FormatElapsedSeconds(ReadPerformanceCounter())) +
                  QStringLiteral(")");
    if (lineBreak) buffer += QStringLiteral("\r\n");
    // The buffer keeps "\r\n" breaks for WrittenText and ReadText, and the edit gets "\n".
    // Example: "AA" with lineBreak on an empty buffer stores "AA\r\n" and shows "AA\n".
    QString shown = buffer;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    edit->setPlainText(shown);
    edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
}

void CLockDataDlg::AppendWritten(const QString& text, bool stamp, bool lineBreak)
{
    Append(written_, writtenEdit_, text, stamp, lineBreak);
}

void CLockDataDlg::AppendRead(const QString& text, bool stamp, bool lineBreak)
{
    Append(read_, readEdit_, text, stamp, lineBreak);
}

void CLockDataDlg::ShowCleared()
{
    OnClear();
    show();
}

void CLockDataDlg::OnClear()
{
    // The buffers must be cleared with the edits, because Append rebuilds an edit from its buffer;
    // a buffer left full would bring the old text back on the next append.
    written_.clear();
    read_.clear();
    writtenEdit_->clear();
    readEdit_->clear();
}
