#pragma once
// The preset side's way to the device link: the view's transfers and system writes over the
// link's queue.
#include "presets/preset_link_port.h"

class CKTVCommand;
class ParameterTransfers;

class LinkPresetPort : public PresetLinkPort {
public:
    LinkPresetPort(CKTVCommand& command, ParameterTransfers& transfers) : command_(command), transfers_(transfers) {}

    bool DeviceConnected() const override;
    void ReadLiveImage(int slot) override;
    void SendLiveImage(int slot, bool store) override;
    void SendAllPresets() override;
    void ReadAllPresets() override;
    void SendSystemItem(int item, int slot) override;
    void SendPresetNameAndClearCurrent(int slot) override;
    void AppendSystemWrite(int item, int slot) override;

private:
    CKTVCommand& command_;
    ParameterTransfers& transfers_;
};
