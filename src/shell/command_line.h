#pragma once
// The command line. The registration switches end the program: a '-' or '/' followed by
// "RegServer" or "UnregServer" (any letter case) that runs to the end of the line ends it before
// any window opens. "--device ADDRESS[:PORT]" (or "--device=ADDRESS[:PORT]") names the device's
// network address for this run, a dotted IPv4 address and a port 1..65535 (8899 when left out);
// a value that is missing or not of that form is an error, and the program ends without a
// window. Everything else, file names included, is ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class CommandLineAction { Run, EndProgram, Error };

struct DeviceAddress {
    std::string address;  // dotted IPv4
    std::uint16_t port = 0;
};

struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    std::optional<DeviceAddress> device;  // set by --device
    std::string error;                    // what was wrong, for the user (Error only)
};

// args: the arguments after the program name.
CommandLine ReadCommandLine(const std::vector<std::string>& args);

// The action alone (the registration switches and errors).
CommandLineAction ParseCommandLine(const std::vector<std::string>& args);

// "ADDRESS" or "ADDRESS:PORT"; nothing when it is not a dotted IPv4 address with a port in range.
std::optional<DeviceAddress> ParseDeviceAddress(const std::string& text);
