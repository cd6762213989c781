#pragma once
// What a device fresh from the factory holds. The simulated device has a factory setting of its
// own, not the program's start-up image: a read that silently failed would otherwise leave the
// program at the very values a test expects to read. Every image and system row is made from a
// seed, so a run is reproducible; every value lies within the ranges the program's editors
// accept, so the program can load what it reads and store it back byte for byte.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace devsim {

constexpr std::uint64_t FactorySeed = 218;
constexpr int FactoryImageSize = 5000;
constexpr int FactorySlots = 7;  // 0 the live data, 1..6 the machine presets

struct DeviceDefaults {
    std::vector<std::uint8_t> images;              // FactorySlots * 5000 bytes, slot 0 the live data
    std::array<std::uint8_t, 8> inputRow{};        // system item 2
    std::array<std::uint8_t, 8> levelRow{};        // system item 5
    std::array<std::uint8_t, 8> speakerRow1{};     // system item 6: positions of channels 1..8
    std::array<std::uint8_t, 8> speakerRow2{};     // system item 7: channels 9..12 in bytes 0..3
    std::array<std::uint8_t, 8> optionRow{};       // system item 8
    std::string version;

    const std::uint8_t* Image(int slot) const { return images.data() + slot * FactoryImageSize; }
};

DeviceDefaults BuildDeviceDefaults(std::uint64_t seed = FactorySeed);

}  // namespace devsim
