#pragma once
// Arrival and removal of hidraw interfaces, watched with libudev on a thread of its own. The
// callback runs on that thread with the device node's path (the path the HID access opens).
#include <atomic>
#include <thread>

#include "link/hid_backend.h"

struct udev;
struct udev_monitor;

class UdevHidWatch : public HidWatch {
public:
    UdevHidWatch() = default;
    ~UdevHidWatch() override;
    UdevHidWatch(const UdevHidWatch&) = delete;
    UdevHidWatch& operator=(const UdevHidWatch&) = delete;

    bool Start(Callback callback) override;
    void Stop() override;

private:
    void Run();
    void Release();

    Callback callback_;
    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    int wakeFd_ = -1;
    std::thread thread_;
};
