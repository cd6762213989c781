#pragma once
// The whole program's rig with the simulated device on one wire: plugged into the fake HID bus,
// or only reachable as the WIFI module on loopback.
#include "support/link_rig.h"
#include "support/ui/app_rig.h"

inline AppRig::Options RigOptionsFor(Wire wire) {
    AppRig::Options options;
    if (wire == Wire::Tcp) {
        options.usbPlugged = false;
        options.networkReachable = true;
    }
    return options;
}
