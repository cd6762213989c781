/*
 * Clears the shared link flags and the view's link widgets when a link closes. FinishLinkClose
 * runs that reset first, then hides progress, shows the not-connected look and marks no link open.
 */
#include "link/link_close.h"

#include "link/connection.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "model/ktv_data.h"
#include "model/shared_state.h"

void ResetLinkOnClose(CKTV_Data& model)
{
    DeviceConnected = 0;
    TransferBusy = 0;
    SyncedFlag = 0;
    CurrentLinkHost().ClearLinkWidgets();
    model.SetAllDirty(0);
}

void FinishLinkClose(CKTV_Data& model)
{
    ResetLinkOnClose(model);
    CurrentLinkHost().HideProgress();
    ShowConnectedLook(false);
    LinkType = LinkNone;
}

void ShowConnectedLook(bool connected)
{
    CurrentLinkHost().ShowLinkLook(ConnectionManager::LinkStateLook(LanguageFlag, connected));
}
