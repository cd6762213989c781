#include "resources/skin.h"

#include "platform/gui/resources.h"

void InstallAppIcons();
void InstallChannelLineSkin();
void InstallControlSkin();
void InstallOutputSkin();
void InstallMainWindowSkin();
void InstallSpinSkin();
void InstallTextResources();
void InstallDialogSkin();
void InstallTileSkin();
void InstallLevelDelaySkin();
void InstallInputSkin();
void InstallInputPanelSkin();

void InstallSkin(ArtDrawing drawing) {
    // Once per store: after ClearResources (tests) it registers everything again.
    if (HasBitmapResource(SkinId::ChannelLineBackground)) return;
    SetArtDrawnAtRegistration(drawing == ArtDrawing::AllNow);
    InstallChannelLineSkin();
    InstallAppIcons();
    InstallControlSkin();
    InstallMainWindowSkin();
    InstallSpinSkin();
    InstallOutputSkin();
    InstallTextResources();
    InstallDialogSkin();
    InstallTileSkin();
    // After the output and tile art: it takes faces and names from them.
    InstallLevelDelaySkin();
    InstallInputSkin();
    InstallInputPanelSkin();
    SetArtDrawnAtRegistration(false);
}
