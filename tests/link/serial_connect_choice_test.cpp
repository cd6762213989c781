// The link-choice dialog's decisions: which choice and port start selected, the port list's
// enabled state, and what OK stores.
#include <gtest/gtest.h>

#include "core/reset_all.h"
#include "link/link_state.h"
#include "link/serial_connect_choice.h"
#include "link/serial_link.h"

namespace {

// Builds a port entry from its name and whether it is a USB port.
SerialPortEntry Entry(const char* name, bool usb)
{
    SerialPortEntry e;
    e.name = name;
    e.usb = usb;
    return e;
}

TEST(SerialConnectChoice, StartingPort)
{
    const std::vector<SerialPortEntry> ports{Entry("ttyS0", false), Entry("ttyUSB0", true), Entry("ttyUSB1", true)};
    struct Case {
        std::vector<SerialPortEntry> ports;
        const char* remembered;
        std::vector<std::string> names;
        int selected;
    };
    // Each case gives the found ports, the remembered name, the names the list shows and the index
    // selected. The remembered port wins, then the first USB port, then the first port. An empty
    // list shows a single "NULL" entry at index 0.
    const Case cases[] = {
        {ports, "ttyUSB1", {"ttyS0", "ttyUSB0", "ttyUSB1"}, 2},  // the remembered port
        {ports, "ttyACM9", {"ttyS0", "ttyUSB0", "ttyUSB1"}, 1},  // else the first USB port
        {{Entry("ttyS0", false), Entry("ttyS1", false)}, "", {"ttyS0", "ttyS1"}, 0},  // else the first
        {{}, "ttyS0", {"NULL"}, 0},                               // nothing found
    };
    for (const Case& c : cases) {
        SerialConnectChoice choice;
        choice.Init(LinkUsb, c.ports, c.remembered);
        EXPECT_EQ(choice.PortNames(), c.names) << c.remembered;
        EXPECT_EQ(choice.SelectedPort(), c.selected) << c.remembered;
    }
}

TEST(SerialConnectChoice, ChoicesEnableTheListAndOkStoresTheLinkType)
{
    ResetAll();
    SerialConnectChoice choice;
    // With the network choice the port list is disabled. The serial choice enables it, and the USB
    // choice disables it again.
    choice.Init(LinkNetwork, {Entry("ttyUSB0", true)}, "");
    EXPECT_EQ(choice.Chosen(), LinkNetwork);
    EXPECT_FALSE(choice.PortListEnabled());
    choice.Choose(LinkSerial);
    EXPECT_TRUE(choice.PortListEnabled());
    // Picking a port stores its name as the remembered port at once, before OK.
    choice.PickPort(0);
    EXPECT_EQ(RememberedComPort.Get(), "ttyUSB0");
    choice.PickPort(5);  // outside the list: nothing changes
    EXPECT_EQ(choice.SelectedPort(), 0);
    choice.Choose(LinkUsb);
    EXPECT_FALSE(choice.PortListEnabled());
    EXPECT_EQ(choice.Accept(), LinkUsb);
    EXPECT_EQ(LinkType.load(), LinkUsb);
    EXPECT_EQ(SerialConnectChoice::Caption(0), "Link");
    EXPECT_EQ(SerialConnectChoice::ChoiceTexts(0)[2], "Use the COM connect to the device");
    // Restores the remembered port and shared state so later tests start from defaults.
    RememberedComPort = NoComPortName;
    ResetAll();
}

}  // namespace
