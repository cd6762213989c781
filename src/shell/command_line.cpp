/*
 * Turns the program's arguments into one CommandLine. ReadCommandLine first tests the whole joined
 * line for a registration switch, which ends the program before any option is read. It then walks
 * the arguments once, taking --help, --version and --device, passing over Qt's own options (and
 * the value of those that take one), and failing on any other dashed word. Fault builds each error
 * result, and ParseDeviceAddress checks the address with inet_pton and the port with from_chars.
 * An error returns at once, while help and version are settled only after the whole list is read,
 * so a later error still wins.
 */
#include "shell/command_line.h"

#include <arpa/inet.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "link/link_state.h"

namespace {

constexpr const char DeviceOption[] = "--device";

// The options Qt takes from the program's command line (QGuiApplication, QApplication and the X11
// platform), written with one dash or two: those that take the next argument as their value, and
// those that stand alone or carry their value after '='.
constexpr std::string_view QtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
    "session",  "display",            "geometry",      "title",  "icon",            "name",        "visual",
    "style",    "stylesheet"};
constexpr std::string_view QtOptionsAlone[] = {"reverse", "dograb", "nograb", "widgetcount", "testability"};
constexpr std::string_view QtOptionsJoined[] = {"style=", "stylesheet=", "qmljsdebugger="};
constexpr std::string_view RegistrationWords[] = {"regserver", "unregserver"};

// Compares whole names only, so "style=x" does not match "style" here; IsQtOption tests the joined
// forms by prefix.
template <std::size_t N>
bool Among(std::string_view name, const std::string_view (&list)[N])
{
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

// The option's name without its one or two dashes.
std::string_view OptionName(const std::string& arg)
{
    std::string_view name(arg);
    // rfind at position 0 is a prefix test: "--style" loses two dashes and "-style" one. The
    // caller has already checked that arg has at least two characters and starts with '-'.
    name.remove_prefix(name.rfind("--", 0) == 0 ? 2 : 1);
    return name;
}

bool IsQtOption(std::string_view name)
{
    if (Among(name, QtOptionsWithValue) || Among(name, QtOptionsAlone)) return true;
    // A name counts as Qt's when it starts with a joined option, so "stylesheet=a.qss" passes even
    // though it is not equal to "stylesheet".
    return std::any_of(std::begin(QtOptionsJoined), std::end(QtOptionsJoined),
                       [name](std::string_view joined) { return name.substr(0, joined.size()) == joined; });
}

bool IsRegistrationWord(std::string_view name)
{
    // Lower-cased first, so "-REGSERVER" in the middle of a line is accepted as a known word
    // rather than reported as unknown.
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return Among(std::string_view(lower), RegistrationWords);
}

bool IsRegistrationSwitch(const std::vector<std::string>& args)
{
    std::string line;
    for (const std::string& a : args) {
        if (!line.empty()) line += ' ';
        line += a;
    }
    // Each '-' or '/' starts a token that is compared with the whole rest of the line; the scan
    // then goes on after that character.
    for (std::size_t at = line.find_first_of("-/"); at != std::string::npos; at = line.find_first_of("-/", at + 1)) {
        const char* token = line.c_str() + at + 1;
        // strcasecmp compares up to the end of the line, so a match needs the switch to close the
        // line: "x /regserver" ends the program, "-RegServer x" does not, and "a/RegServer" does.
        if (strcasecmp(token, "UnregServer") == 0 || strcasecmp(token, "RegServer") == 0) return true;
    }
    return false;
}

// Four decimal octets 0..255 separated by dots, nothing else (inet_pton also takes this form only).
bool IsDottedIpv4(const std::string& text)
{
    in_addr parsed{};
    // inet_pton returns 1 only for a valid address; a malformed text gives 0.
    return !text.empty() && inet_pton(AF_INET, text.c_str(), &parsed) == 1;
}

std::string DeviceUsage(const std::string& what)
{
    return what + "; " + DeviceOption + " takes the device's IPv4 address and port, such as " + DeviceOption +
           " 127.0.0.1:" + std::to_string(DefaultDevicePort);
}

std::string HelpText()
{
    const std::string port = std::to_string(DefaultDevicePort);
    return "Usage: voxa218k [--device ADDRESS[:PORT]]\n"
           "Tunes the VOXA218K amplifier over USB or its WIFI module.\n"
           "\n"
           "Options:\n"
           "  --device ADDRESS[:PORT], --device=ADDRESS[:PORT]\n"
           "        the device's IPv4 address and TCP port (" + port + " when left out) for this run, in place of\n"
           "        the device's own " + std::string(DefaultDeviceIpAddress) + ":" + port + "; it is not stored\n"
           "  -h, --help     print these options and end\n"
           "  --version      print the program's version and end\n"
           "\n"
           "The options of Qt, such as -platform NAME or -style NAME, are taken as by every Qt program.\n";
}

CommandLine Fault(std::string error)
{
    CommandLine result;
    result.action = CommandLineAction::Error;
    result.error = std::move(error);
    return result;
}

}  // namespace

std::optional<DeviceAddress> ParseDeviceAddress(const std::string& text)
{
    // Only the first colon splits. With no colon, substr(0, npos) takes the whole text as the
    // address, and a second colon lands in the port and fails there.
    const std::size_t colon = text.find(':');
    DeviceAddress device;
    device.address = text.substr(0, colon);
    if (!IsDottedIpv4(device.address)) return std::nullopt;
    if (colon == std::string::npos) {
        device.port = static_cast<std::uint16_t>(DefaultDevicePort);
        return device;
    }
    const std::string port = text.substr(colon + 1);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars must use every character: "80x" stops early, "" fails on empty, "0" and "70000"
    // fail the range, and "8080" passes.
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535)
        return std::nullopt;
    device.port = static_cast<std::uint16_t>(value);
    return device;
}

CommandLine ReadCommandLine(const std::vector<std::string>& args)
{
    CommandLine result;
    // Tested before any option, so the switch wins even over an unknown option or a bad --device.
    if (IsRegistrationSwitch(args)) {
        result.action = CommandLineAction::EndProgram;
        return result;
    }
    const std::string prefix = std::string(DeviceOption) + "=";
    bool help = false, version = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Arguments after "--" are never read, so "-- --device x" leaves the device unset.
        if (arg == "--") break;
        if (arg.size() < 2 || arg[0] != '-') continue;  // a name, or "-"
        if (arg == "--help" || arg == "-h") {
            help = true;
            continue;
        }
        if (arg == "--version") {
            version = true;
            continue;
        }
        std::string value;
        if (arg == DeviceOption) {
            if (i + 1 >= args.size()) return Fault(DeviceUsage(std::string(DeviceOption) + " needs a value"));
            // The next argument is taken whatever it holds, even a word starting with '-'; ++i
            // keeps the loop from reading it again.
            value = args[++i];
        } else if (arg.rfind(prefix, 0) == 0) {
            value = arg.substr(prefix.size());
        } else {
            const std::string_view name = OptionName(arg);
            // Skipping the value keeps "-platform -x" from failing on "-x". When the option is
            // last, i passes the end and the loop stops.
            if (Among(name, QtOptionsWithValue)) ++i;  // Qt takes its value too
            else if (!IsQtOption(name) && !IsRegistrationWord(name))
                return Fault("unknown option " + arg + "; voxa218k --help lists the options");
            continue;
        }
        std::optional<DeviceAddress> device = ParseDeviceAddress(value);
        if (!device) return Fault(DeviceUsage("\"" + value + "\" is not a device address"));
        // A later --device replaces an earlier one.
        result.device = std::move(device);
    }
    // Help is chosen over version when both appear, and neither clears a device already read.
    if (help) {
        result.action = CommandLineAction::ShowHelp;
        result.output = HelpText();
    } else if (version) {
        result.action = CommandLineAction::ShowVersion;
        result.output = std::string("voxa218k ") + VOXA_VERSION + "\n";
    }
    return result;
}

int CommandLineExitCode(CommandLineAction action) { return action == CommandLineAction::Error ? 2 : 0; }

// Drops the device, error text and output; a caller that needs them uses ReadCommandLine.
CommandLineAction ParseCommandLine(const std::vector<std::string>& args) { return ReadCommandLine(args).action; }
