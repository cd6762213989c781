/*
 * Answers the view's dialog requests with a plain Qt message box and keeps the view's settings in
 * a RegistrySettings. The language name and the preset-name flag live in shared globals.
 */
#include "shell/view_defaults.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "model/ktv_data.h"
#include "model/shared_state.h"
#include "model/ui_text.h"

int DefaultViewDialogs::MessageBox(const std::string& text, const std::string& caption, unsigned style, int code) {
    QMessageBox box(owner_);
    std::string title = caption;
    // The code chooses the caption: 2000, -2 and -3 give the prompt caption, and 2001, -4 and -5
    // give the warning caption, both by language. Any other code keeps the caption passed in.
    if (code == 2000 || code == -2 || code == -3) title = LanguageFlag == 0 ? PromptCaptionEn : UiText(PromptCaptionCn);
    if (code == 2001 || code == -4 || code == -5) title = LanguageFlag == 0 ? WarningCaptionEn : UiText(WarningCaptionCn);
    box.setWindowTitle(QString::fromStdString(title));
    box.setText(QString::fromStdString(text));
    // Only the low four bits choose the buttons: 1 gives OK/Cancel, 4 gives Yes/No, and any other
    // value gives OK alone.
    const unsigned kind = style & 0xF;
    if (kind == 1) box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    else if (kind == 4) box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    else box.setStandardButtons(QMessageBox::Ok);
    // A positive code closes the box after that many ms as a Cancel. The box is the timer's
    // context object, so the timer never fires after the box is gone. With code 2000 and style 0,
    // an unanswered box returns 2 after two seconds.
    if (code > 0) QTimer::singleShot(code, &box, [&box] { box.done(QMessageBox::Cancel); });
    switch (box.exec()) {
    case QMessageBox::Ok: return 1;
    case QMessageBox::Yes: return 6;
    case QMessageBox::No: return 7;
    // Escape or the timer returns 7 (No) for a Yes/No box and 2 (Cancel) for any other box.
    default: return kind == 4 ? 7 : 2;
    }
}

bool DefaultViewDialogs::ConfirmFactoryReset() {
    const std::string text = LanguageFlag == 0 ? "Restore factory settings?" : UiText("恢复出厂设置?");
    // Returns true only for OK, in an OK/Cancel box with the prompt caption.
    return MessageBox(text, std::string(), 1, -2) == 1;
}

// ---- settings

std::string StoreViewSettings::ReadLanguageName() {
    // The name is cleared before the read, so an earlier value comes back only if the read stores
    // it again.
    LanguageName.Set(std::string());
    settings_.ReadDspMcuSettings();
    return LanguageName.Get();
}

void StoreViewSettings::SaveLanguageName(const std::string& name) {
    LanguageName.Set(name);
    settings_.SaveDspMcuSettings();
}

void StoreViewSettings::EnsureFolderSettings() { settings_.WriteFolderSetting(FolderDefaultsOnly); }

std::string StoreViewSettings::ReadFolder(int kind) {
    settings_.ReadFolderSetting(kind);
    const std::string* folder = settings_.Folder(kind);
    // A missing or empty folder falls back to the documents folder.
    return folder != nullptr && !folder->empty() ? *folder : settings_.DocumentsFolder();
}

void StoreViewSettings::WriteFolder(int kind, const std::string& folder) {
    // A kind with no stored folder is ignored.
    if (std::string* stored = settings_.Folder(kind)) {
        *stored = folder;
        settings_.WriteFolderSetting(kind);
    }
}

int StoreViewSettings::ReadLineSetting() {
    settings_.ReadLineSetting();
    return settings_.LineSetting;
}

// Only raises the send-pending flag.
void NoPresetCommands::OnPresetNameChanged() { PresetNameSendPending = 1; }
