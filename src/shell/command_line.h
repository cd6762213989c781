#pragma once
// The command line, read before any window opens.
// - The registration switches end the program: a '-' or '/' followed by "RegServer" or
//   "UnregServer" (any letter case) that runs to the end of the line ends it at once, exit code 0,
//   whatever else the line holds.
// - "--device ADDRESS[:PORT]" (or "--device=ADDRESS[:PORT]") names the device's network address
//   for this run, a dotted IPv4 address and a port 1..65535 (8899 when left out); a value that is
//   missing or not of that form is an error.
// - "--help" (or "-h") prints the options and "--version" the program's version, and the program
//   ends with exit code 0.
// - Any other argument that starts with '-' is an unknown option, an error, except the options
//   Qt itself takes from the same line (with one dash or two, such as "-platform offscreen" or
//   "--style=fusion") and the registration switches' words where they do not end the line (they
//   ran the program before and still do). "-" alone is no option, and "--" ends the options.
// - Everything else, file names included, is ignored.
// An error ends the program with a one-line message on standard error and exit code 2; any error
// outranks --help and --version.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class CommandLineAction { Run, EndProgram, Error, ShowHelp, ShowVersion };

struct DeviceAddress {
    std::string address;  // dotted IPv4
    std::uint16_t port = 0;
};

struct CommandLine {
    CommandLineAction action = CommandLineAction::Run;
    std::optional<DeviceAddress> device;  // set by --device
    std::string error;                    // what was wrong, one line for the user (Error only)
    std::string output;                   // what to print on standard output (ShowHelp, ShowVersion)
};

// args: the arguments after the program name.
CommandLine ReadCommandLine(const std::vector<std::string>& args);

// The exit code of a program that ends with the action (Run: none, 0 here).
int CommandLineExitCode(CommandLineAction action);

// The action alone (the registration switches and errors).
CommandLineAction ParseCommandLine(const std::vector<std::string>& args);

// "ADDRESS" or "ADDRESS:PORT"; nothing when it is not a dotted IPv4 address with a port in range.
std::optional<DeviceAddress> ParseDeviceAddress(const std::string& text);
