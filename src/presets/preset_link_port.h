#pragma once
// What the preset side needs of the device link: the view's block transfers and system writes.
// The main view implements it over the link's transfers; tests install a fake.
class PresetLinkPort {
public:
    virtual ~PresetLinkPort() = default;

    // The view's connected flag: a link is open and the worker carries its traffic.
    virtual bool DeviceConnected() const = 0;
    // Recalls machine preset slot 1..6 into the live data (slot 0 reads the live image again).
    virtual void ReadLiveImage(int slot) = 0;
    // Writes the live image to the live data (slot 0) or into machine preset 1..6; with store the
    // model goes into the image first, without it the master output is muted around the rows.
    virtual void SendLiveImage(int slot, bool store) = 0;
    // Writes the live image and the six machine presets.
    virtual void SendAllPresets() = 0;
    // Reads all six machine presets for a complete file (asks for the file first).
    virtual void ReadAllPresets() = 0;
    // When connected, under SendLock, appends the write of system item `item` for `slot`.
    virtual void SendSystemItem(int item, int slot) = 0;
    // When connected, under SendLock: the name write of `slot`, then the current preset becomes 0
    // and its write follows.
    virtual void SendPresetNameAndClearCurrent(int slot) = 0;
    // Appends the write of system item `item` for `slot` at once: no lock of its own beyond the
    // queue's, no connection check.
    virtual void AppendSystemWrite(int item, int slot) = 0;
};
