/*
 * Opens and closes the serial link through CSerialPort and sets the shared link state to match.
 */
#include "link/serial_link.h"

#include "link/link_close.h"
#include "link/link_state.h"
#include "link/serial_port.h"
#include "model/ktv_data.h"
#include "model/names.h"
#include "model/shared_state.h"

SharedText RememberedComPort{NoComPortName};

SerialLink::SerialLink(CSerialPort& port, CKTV_Data& model) : port_(port), model_(model) {}

bool SerialLink::OpenComPort() { return OpenComPort(ComPortName); }

bool SerialLink::OpenComPort(const std::string& portName)
{
    // The null owner sends the port's error notices to the main view.
    if (!port_.OpenPort(nullptr, portName, BaudRate, Parity, DataBits, StopBits, EventMask,
                        WriteBufferSize))
        return false;
    // If the monitor cannot start, the port is closed again, so a false answer leaves nothing open
    // and DeviceConnected unchanged.
    if (!port_.StartCommThread()) {
        port_.ClosePort();
        return false;
    }
    DeviceConnected = 1;
    return true;
}

bool SerialLink::CloseComPort()
{
    port_.ClosePort();
    ResetLinkOnClose(model_);
    return true;
}
