/*
 * Watches for hidraw devices being added or removed and reports each one through a callback. Start
 * sets up a udev monitor filtered to the hidraw subsystem and an eventfd, then starts a thread
 * that runs Run. Run polls both descriptors and turns each "add" or "remove" event that has a
 * device node into a callback call. Stop writes to the eventfd so Run returns, joins the thread,
 * then frees everything.
 */
#include "platform/os/udev_monitor.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

UdevHidWatch::~UdevHidWatch() { Stop(); }

bool UdevHidWatch::Start(Callback callback)
{
    // A Start while the thread still runs, or one with an empty callback, is refused before
    // anything is made.
    if (thread_.joinable() || !callback) return false;
    udev_ = udev_new();
    if (!udev_) return false;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (!monitor_ || wakeFd_ < 0 || udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
        // Release frees whatever was made, so a failed Start leaves nothing open and can be tried
        // again.
        Release();
        return false;
    }
    // Set before the thread starts, so the thread reads it without a lock.
    callback_ = std::move(callback);
    thread_ = std::thread([this] { Run(); });
    return true;
}

void UdevHidWatch::Stop()
{
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        // The wake-up cannot fail short of a broken descriptor; the thread then ends on POLLERR.
        [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
        thread_.join();
    }
    // Freed only after the join, so the thread never polls a closed descriptor.
    Release();
}

void UdevHidWatch::Release()
{
    if (monitor_) udev_monitor_unref(monitor_);
    if (udev_) udev_unref(udev_);
    if (wakeFd_ >= 0) ::close(wakeFd_);
    monitor_ = nullptr;
    udev_ = nullptr;
    wakeFd_ = -1;
}

void UdevHidWatch::Run()
{
    pollfd fds[2] = {{udev_monitor_get_fd(monitor_), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    for (;;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Checked before the monitor's events, so a stop wins even while devices are waiting.
        if (fds[1].revents != 0) return;  // Stop
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;
        if (!(fds[0].revents & POLLIN)) continue;
        udev_device* device = udev_monitor_receive_device(monitor_);
        if (!device) continue;
        const char* action = udev_device_get_action(device);
        const char* node = udev_device_get_devnode(device);
        // Other actions, and events without a node, are skipped, but the device is still released.
        if (action && node) {
            if (std::strcmp(action, "add") == 0)
                callback_(HidChange::Arrival, node);
            else if (std::strcmp(action, "remove") == 0)
                callback_(HidChange::Removal, node);
        }
        udev_device_unref(device);
    }
}
