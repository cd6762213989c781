#include "shell/device_link.h"

#include "link/link_clock.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "model/ktv_data.h"

DeviceLink::DeviceLink(const LinkEnvironment& env, CKTV_Data& m)
    : model(m),
      peer(command, [this] { return model.NextCommand(); }),
      devices(*env.hid, *env.marks),
      net(*env.socket, *env.adapters, *env.pinger),
      watch_(env.watch) {
    worker.SetHidTransport(&devices);
    worker.SetNetTransport(&net);
    worker.SetFirmwareRunner(&firmware);
    worker.SetStartPing([this] { net.StartPing(); });
    // The ping and the TCP connect wait for seconds on a silent device: never on the UI thread.
    conn.RunConnectsInBackground(true);
    // A firmware reconnect attempt left by its dialog still opens and closes the device or the
    // socket on its own thread: no road of the view opens a link beside it.
    conn.SetOtherOpener([this] { return firmware.RetryAttemptsRunning() > 0; });
    usb.SetOpeningRefused([this] { return conn.OpeningRefused(); });
    command.SetFirmwareProgressHandler([this](const CSendData& packet) { firmware.OnPacketAnswered(packet); });
}

DeviceLink::~DeviceLink() {
    Shutdown();
    command.SetFirmwareProgressHandler({});
}

void DeviceLink::RegisterHidNotification() {
    if (watch_) usb.RegisterHidNotification(*watch_);
}

void DeviceLink::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // Nothing below may wait for the device. The worker's stop cuts its own waits (a reconnect's
    // ping among them) and joins it; only then does the abort close the socket, so that it is not
    // pulled away under the worker's wait. The abort ends the pings and connects of the other
    // threads, which the shut-down joins next.
    worker.StopTransfer(StopMode::Full);
    net.Abort();
    // Queued here and saved beside the window; the link's end (HidDevices) waits until it is on
    // disk, so the mark is never left behind.
    devices.DeleteUsbPathValue();
    conn.EndNetConnect();
    net.StopPing(0);
    JoinLeftLinkThreads();
    net.Close();
}

bool DeviceLink::OpenFirstHidDevice() { return devices.IsOpen() || devices.OpenFirstHidDevice(); }
bool DeviceLink::DeleteUsbPathValue() { return devices.DeleteUsbPathValue(); }
bool DeviceLink::ReopenHidDevice() { return devices.ReopenHidDevice(); }
bool DeviceLink::IsNetReachable() { return net.IsReachable(); }
bool DeviceLink::NetConnect() { return net.Connect(); }
void DeviceLink::ClearSendQueue() { command.ClearSendQueue(); }
// The view's transfer start: the link counts as connected from here, so that a failure of an
// update started by a retry reaches the failure handling.
bool DeviceLink::StartTransfer() {
    DeviceConnected = 1;
    return worker.StartTransfer();
}
void DeviceLink::ShowLinkFailure() { transfers.ShowLinkFailure(); }
void DeviceLink::SetViewProgressRange(int upper) { CurrentLinkHost().ResetTransferProgress(upper, true); }
bool DeviceLink::DialogOpen() { return true; }
void DeviceLink::CloseUnusedLink(int linkType) {
    if (linkType == LinkNetwork) {
        net.Close();
        return;
    }
    devices.CloseDevice();
    devices.DeleteUsbPathValue();
}
