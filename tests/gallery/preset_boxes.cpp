// Pictures of the preset-file boxes that say why a save failed, in the three languages, into
// dialogs/: the program started on its own start road (the rig's), FILE > Save over a preset file
// that is read-only, and the box the program shows, drawn as the message box draws it.
#include <stdlib.h>
#include <sys/stat.h>

#include <QDir>

#include <filesystem>
#include <fstream>
#include <string>

#include "gallery/dialog_picture.h"
#include "gallery/gallery.h"
#include "presets/ui/preset_view_commands.h"
#include "shell/message_box_dlg.h"
#include "shell/message_box_rules.h"
#include "shell/view_presets.h"
#include "support/ui/app_rig.h"
#include "support/ui/started_window.h"

GALLERY_PAGE("dialogs", PresetFileNotSaved)
{
    std::string top = QDir::tempPath().toStdString() + "/voxa-gallery-XXXXXX";
    if (!page.Check(::mkdtemp(top.data()) != nullptr, "a folder for the preset file")) return;
    const std::string folder = top + "/Presets";
    const std::string file = folder + "/Car.qpjs";
    std::filesystem::create_directories(folder);
    std::ofstream(file) << "an earlier preset file";
    ::chmod(file.c_str(), 0444);
    for (int language = 0; language < 3; ++language) {
        AppRig rig;
        if (!page.Check(rig.Start(StartLocaleOf[language]), "program started")) break;
        PresetViewCommands& presets = static_cast<ViewPresetCommands&>(rig.View().Presets()).Presets();
        presets.fileChooser = [&](int, bool, const std::string&, const std::string&, std::string& path) {
            path = file;
            return true;
        };
        rig.boxes.clear();
        page.Check(presets.OnSavePresetFile() == 0, "the save over a read-only file fails");
        if (!page.Check(rig.boxes.size() == 1, "the failure is told in one box")) break;
        const RecordedBox& told = rig.boxes[0];
        auto box = CMessageBoxDlg::CMessageBoxDlgWithText(QString::fromStdString(told.text), told.style,
                                                          QString::fromUtf8(MessageBoxAppName), told.code);
        box->OnInitDialog();
        page.Save(QStringLiteral("preset-file-not-saved-%1").arg(QString::fromLatin1(LanguageTag(language))), DialogPicture(box.get()));
    }
    std::error_code ignored;
    std::filesystem::remove_all(top, ignored);
}
