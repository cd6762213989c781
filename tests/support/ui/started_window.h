#pragma once
// The main window as the program shows it when started with --device against the simulated
// device's own factory setting: no amplifier on USB, the device's module found on loopback, the
// device connected and read, the window as flushed to the screen. The gallery keeps this picture;
// the test of the started program compares the program's own window with it.
#include <QImage>

#include <functional>

class AppRig;

// The system locale that starts the program in each language (0 English, 1 Simplified Chinese,
// 2 Traditional Chinese).
constexpr int StartLocaleOf[3] = {0x409, 0x804, 0x404};

// A null picture when the program did not start or never connected. `look` sees the running
// program after the picture is taken (where its controls are).
QImage StartedWindowPicture(int language, const std::function<void(AppRig&)>& look = {});
