/*
 * Builds the link-choice dialog's state from a port scan and passes the user's choices on to
 * RememberedComPort and LinkType.
 */
#include "link/serial_connect_choice.h"

#include "link/link_state.h"
#include "link/serial_link.h"
#include "model/ui_text.h"

void SerialConnectChoice::Init(int linkType, const std::vector<SerialPortEntry>& ports,
                               const std::string& rememberedPort)
{
    // Types outside 1 to 3 become 0, so no choice starts selected.
    chosen_ = (linkType >= 1 && linkType <= 3) ? linkType : 0;
    names_.clear();
    selected_ = -1;
    int firstUsb = -1;
    for (const SerialPortEntry& port : ports) {
        const int index = static_cast<int>(names_.size());
        // The first port whose name equals the remembered one is selected; an empty remembered
        // name never matches.
        if (selected_ < 0 && !rememberedPort.empty() && port.name == rememberedPort) selected_ = index;
        if (firstUsb < 0 && port.usb) firstUsb = index;
        names_.push_back(port.name);
    }
    // With no ports, the list holds the single entry "NULL", and that entry is selected.
    if (names_.empty()) {
        names_.push_back(NoComPortName);
        selected_ = 0;
        return;
    }
    // Without a remembered match, the first USB port is selected, or else the first port. Example:
    // ports COM1 and COM3 (USB) with nothing remembered select index 1.
    if (selected_ < 0) selected_ = firstUsb >= 0 ? firstUsb : 0;
}

void SerialConnectChoice::Choose(int linkType)
{
    if (linkType >= 1 && linkType <= 3) chosen_ = linkType;
}

void SerialConnectChoice::PickPort(int index)
{
    // An index outside the list changes neither the selection nor the remembered port.
    if (index < 0 || index >= static_cast<int>(names_.size())) return;
    selected_ = index;
    RememberedComPort = names_[static_cast<std::size_t>(index)];
}

int SerialConnectChoice::Accept()
{
    // LinkType is written even when chosen_ is still 0.
    LinkType = chosen_;
    return chosen_;
}

std::string SerialConnectChoice::Caption(int language) { return language == 0 ? "Link" : UiText("联机"); }

std::vector<std::string> SerialConnectChoice::ChoiceTexts(int language)
{
    if (language == 0)
        return {"Use the USB connect to the device", "Use the WIFI connect to the device",
                "Use the COM connect to the device"};
    return {UiText("使用USB连接到设备"), UiText("使用WIFI无线连接到设备"), UiText("使用COM连接到设备")};
}
