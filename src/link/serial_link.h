#pragma once
// The view's serial link (link type 3): opens the chosen port with the device's line settings and
// starts the monitor, and closes it again with the flags and widgets every link close resets.
#include <string>

#include "model/shared_text.h"

class CKTV_Data;
class CSerialPort;

// The port the link-choice dialog remembers (the list's entry "NULL" when it found none); the
// serial link itself opens ComPortName (model/names.h).
extern SharedText RememberedComPort;
inline constexpr const char* NoComPortName = "NULL";

class SerialLink {
public:
    static constexpr int BaudRate = 57600;
    static constexpr char Parity = 'N';
    static constexpr int DataBits = 8;
    static constexpr int StopBits = 1;
    static constexpr unsigned EventMask = 9;  // characters received, clear-to-send changes
    static constexpr int WriteBufferSize = 512;

    SerialLink(CSerialPort& port, CKTV_Data& model);

    // Opens ComPortName and starts the monitor; sets the connected flag. False when the port
    // does not open.
    bool OpenComPort();
    // The same with another port.
    bool OpenComPort(const std::string& portName);
    // Closes the port; clears the connected flag, SyncedFlag and TransferBusy, resets the view's
    // link widgets and the model's dirty state. Answers true.
    bool CloseComPort();

private:
    CSerialPort& port_;
    CKTV_Data& model_;
};
