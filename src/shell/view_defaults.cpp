#include "shell/view_defaults.h"

#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "model/globals.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "platform/gui/gdi.h"

void LockOverlayPlaceholder::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(26, 28, 34));
    p.setPen(QColor(222, 226, 234));
    p.setFont(MakeFont(QStringLiteral("Arial"), 24, 700));
    p.drawText(rect(), Qt::AlignCenter,
               LanguageFlag == 0 ? QStringLiteral("The data are locked")
                                 : QString::fromStdString(UiText("数据已加密")));
}

int DefaultViewDialogs::MessageBox(const std::string& text, const std::string& caption, unsigned style, int code) {
    QMessageBox box(owner_);
    std::string title = caption;
    if (code == 2000 || code == -2 || code == -3) title = LanguageFlag == 0 ? PromptCaptionEn : UiText(PromptCaptionCn);
    if (code == 2001 || code == -4 || code == -5) title = LanguageFlag == 0 ? WarningCaptionEn : UiText(WarningCaptionCn);
    box.setWindowTitle(QString::fromStdString(title));
    box.setText(QString::fromStdString(text));
    const unsigned kind = style & 0xF;
    if (kind == 1) box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    else if (kind == 4) box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    else box.setStandardButtons(QMessageBox::Ok);
    if (code > 0) QTimer::singleShot(code, &box, [&box] { box.done(QMessageBox::Cancel); });
    switch (box.exec()) {
    case QMessageBox::Ok: return 1;
    case QMessageBox::Yes: return 6;
    case QMessageBox::No: return 7;
    default: return kind == 4 ? 7 : 2;
    }
}

bool DefaultViewDialogs::ConfirmFactoryReset() {
    const std::string text = LanguageFlag == 0 ? "Restore factory settings?" : UiText("恢复出厂设置?");
    return MessageBox(text, std::string(), 1, -2) == 1;
}

// ---- settings

namespace {
constexpr const char* DspMcuKey = "DspMcu";
constexpr const char* LineKey = "Line_Set";
constexpr const char* FolderKey = "PC_File";
// The stored language name is at most 14 characters; anything longer is no stored name.
constexpr std::size_t LanguageNameLimit = 14;
}  // namespace

std::string StoreViewSettings::ReadLanguageName() {
    std::string name;
    if (!store_.ReadValue(DspMcuKey, "Language", name) || name.size() > LanguageNameLimit) return {};
    return name;
}

void StoreViewSettings::SaveLanguageName(const std::string& name) {
    store_.CreateKey(DspMcuKey);
    store_.WriteValue(DspMcuKey, "Language", name);
}

void StoreViewSettings::EnsureFolderSettings() {
    if (store_.KeyExists(FolderKey)) return;
    store_.CreateKey(FolderKey);
    for (const char* value : {"File_Path", "AllFile_Path", "Map_Path", "Hex"}) store_.WriteValue(FolderKey, value, documents_);
}

int StoreViewSettings::ReadLineSetting() {
    std::string text;
    if (!store_.ReadValue(LineKey, LineKey, text)) {
        store_.CreateKey(LineKey);
        store_.WriteValue(LineKey, LineKey, "1");
        return 1;
    }
    if (text.empty() || text.size() > 9) return 0;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}
