// Pictures of the shell's dialogs in the three languages, into dialogs/.
#include <QWidget>

#include "controls/gradient_progress.h"
#include "core/reset_all.h"
#include "gallery/dialog_picture.h"
#include "gallery/gallery.h"
#include "link/link_state.h"
#include "model/shared_state.h"
#include "platform/gui/dialog_results.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "shell/display_dlg.h"
#include "shell/message_box_dlg.h"

namespace {

void PrepareDialogs()
{
    InstallSkin();
    CreateGuiObjects();
    ResetAll();
}

}  // namespace

GALLERY_PAGE("dialogs", MessageBoxes)
{
    PrepareDialogs();
    struct Picture {
        const char* name;
        unsigned style;
        int code;
    };
    const Picture pictures[] = {{"prompt", MB_OK, 2000},
                                {"warning-okcancel", MB_OKCANCEL, 2001},
                                {"question-yesno", MB_YESNO, -2},
                                {"help-quit", MB_QUIT, 0}};
    for (int language = 0; language < 3; ++language) {
        LanguageFlag = language;
        for (const Picture& p : pictures) {
            auto box = CMessageBoxDlg::CMessageBoxDlgWithText(
                language ? QStringLiteral("没有连接可以打开") : QStringLiteral("No connection can be opened"),
                p.style, QStringLiteral("Help"), p.code);
            box->OnInitDialog();
            page.Save(QStringLiteral("message-box-%1-%2").arg(p.name, LanguageTag(language)), DialogPicture(box.get()));
        }
    }
    LanguageFlag = 0;
}

GALLERY_PAGE("dialogs", ProgressWindow)
{
    PrepareDialogs();
    QWidget view;
    for (int language = 0; language < 3; ++language) {
        LanguageFlag = language;
        for (bool factory : {false, true}) {
            CDisplayDlg dialog(&view);
            if (factory) dialog.SetFactoryMode();
            TransferBusy = 1;
            dialog.ShowProgress(CDisplayDlg::OwnerList);
            if (factory) {
                for (int i = 0; i < 60; ++i) dialog.OnProgressTimer();
            } else {
                dialog.Bar()->SetRange(0, 40);
                dialog.Bar()->SetPos(17);
            }
            page.Save(QStringLiteral("progress-%1-%2").arg(factory ? "factory" : "transfer", LanguageTag(language)),
                      DialogPicture(&dialog));
            dialog.HideProgress();
        }
    }
    TransferBusy = 0;
    LanguageFlag = 0;
}
