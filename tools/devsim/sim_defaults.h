#pragma once
// What a device fresh from the factory holds.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace devsim {

struct DeviceDefaults {
    std::vector<std::uint8_t> live;               // 5000 bytes
    std::array<std::uint8_t, 16> presetName{};    // the name of every machine preset
    std::array<std::uint8_t, 8> inputRow{};
    std::array<std::uint8_t, 8> levelRow{};
    std::array<std::uint8_t, 8> speakerRow1{};
    std::array<std::uint8_t, 8> speakerRow2{};
    std::array<std::uint8_t, 8> optionRow{};
    std::string version;
};

DeviceDefaults BuildDeviceDefaults();

}  // namespace devsim
