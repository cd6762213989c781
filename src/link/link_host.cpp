/*
 * Keeps the installed LinkHost behind an atomic pointer that starts at a host doing nothing, so
 * link code can call CurrentLinkHost before the view exists.
 */
#include "link/link_host.h"

#include <atomic>

namespace {
class SilentHost : public LinkHost {
public:
    void MuteMasterDuringTransfer(int) override {}
    void ShowProgress(int) override {}
    void HideProgress() override {}
    void ResetTransferProgress(int, bool) override {}
    // The silent host answers false here and in ConfirmFactoryReset, so callers take the cancelled
    // path: no file is chosen and no reset is confirmed.
    bool ChooseAllPresetsFile() override { return false; }
    void ShowLinkLook(const LinkLook&) override {}
    void ClearLinkWidgets() override {}
    void TrackLinkMenu(const std::vector<LinkMenuItem>&) override {}
    void TrackSettingsMenu() override {}
    void SetFirmwareStatus(const std::string&) override {}
    bool ConfirmFactoryReset() override { return false; }
    void StartViewTimer(int, int) override {}
    void PumpSentMessages() override {}
    void TransferRunningChanged(bool) override {}
};
SilentHost silentHost;
std::atomic<LinkHost*> installedHost{&silentHost};
}  // namespace

LinkHost& CurrentLinkHost() { return *installedHost.load(); }
void SetLinkHost(LinkHost* host) { installedHost = host ? host : &silentHost; }
