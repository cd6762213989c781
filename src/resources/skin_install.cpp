#include "resources/skin.h"

#include "platform/gui/resources.h"

void InstallChannelLineSkin();
void InstallControlSkin();
void InstallOutputSkin();
void InstallMainWindowSkin();
void InstallSpinSkin();
void InstallTextResources();
void InstallDialogSkin();

void InstallSkin() {
    // Once per store: after ClearResources (tests) it draws everything again.
    if (HasBitmapResource(SkinId::ChannelLineBackground)) return;
    InstallChannelLineSkin();
    InstallControlSkin();
    InstallMainWindowSkin();
    InstallSpinSkin();
    InstallOutputSkin();
    InstallTextResources();
    InstallDialogSkin();
}
