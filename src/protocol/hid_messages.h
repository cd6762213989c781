#pragma once
// Messages of the USB HID link to the main view.
#include "protocol/user_messages.h"

// HID interfaces arrived or left; the view calls HidLink::OnHidDeviceChangeMessage, which handles
// every change reported since.
constexpr unsigned WM_HID_DEVICE_CHANGE = WM_USER + 340;
// Drop the HID handles, reopen the device and start the worker (HidLink::OnCloseUsbHandles);
// nothing in the program posts it.
constexpr unsigned WM_CLOSE_USB_HANDLES = WM_USER + 341;
