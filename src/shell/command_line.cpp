#include "shell/command_line.h"

#include <arpa/inet.h>
#include <strings.h>

#include <charconv>

#include "link/link_state.h"

namespace {

constexpr const char DeviceOption[] = "--device";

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
        if (strcasecmp(token, "UnregServer") == 0 || strcasecmp(token, "RegServer") == 0) return true;
    }
    return false;
}

// Four decimal octets 0..255 separated by dots, nothing else (inet_pton also takes this form only).
bool IsDottedIpv4(const std::string& text)
{
    in_addr parsed{};
    return !text.empty() && inet_pton(AF_INET, text.c_str(), &parsed) == 1;
}

std::string DeviceUsage(const std::string& what)
{
    return what + "; " + DeviceOption + " takes the device's IPv4 address and port, such as " + DeviceOption +
           " 127.0.0.1:" + std::to_string(DefaultDevicePort);
}

}  // namespace

std::optional<DeviceAddress> ParseDeviceAddress(const std::string& text)
{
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
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535)
        return std::nullopt;
    device.port = static_cast<std::uint16_t>(value);
    return device;
}

CommandLine ReadCommandLine(const std::vector<std::string>& args)
{
    CommandLine result;
    if (IsRegistrationSwitch(args)) {
        result.action = CommandLineAction::EndProgram;
        return result;
    }
    const std::string prefix = std::string(DeviceOption) + "=";
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string value;
        if (args[i] == DeviceOption) {
            if (i + 1 >= args.size()) {
                result.action = CommandLineAction::Error;
                result.error = DeviceUsage(std::string(DeviceOption) + " needs a value");
                return result;
            }
            value = args[++i];
        } else if (args[i].rfind(prefix, 0) == 0) {
            value = args[i].substr(prefix.size());
        } else {
            continue;
        }
        std::optional<DeviceAddress> device = ParseDeviceAddress(value);
        if (!device) {
            result.action = CommandLineAction::Error;
            result.error = DeviceUsage("\"" + value + "\" is not a device address");
            return result;
        }
        result.device = std::move(device);
    }
    return result;
}

CommandLineAction ParseCommandLine(const std::vector<std::string>& args) { return ReadCommandLine(args).action; }
