#include "devsim/sim_defaults.h"

#include <algorithm>

#include "model/default_image.h"

namespace devsim {

DeviceDefaults BuildDeviceDefaults()
{
    DeviceDefaults d;
    // The device leaves the factory with the image the program starts with.
    d.live.assign(ImageSize, 0);
    std::vector<std::uint8_t> presets(static_cast<std::size_t>(PresetSlotCount) * ImageSize, 0);
    WriteDefaultImageBytes(d.live.data(), presets.data());
    std::copy_n(presets.begin(), d.presetName.size(), d.presetName.begin());
    d.inputRow = {1, 0, 60, 60, 60, 60, 60, 60};
    d.levelRow = {60, 0, 0, 55, 0, 0, 1, 0};
    d.speakerRow1 = {22, 23, 6, 12, 14, 17, 13, 16};
    d.speakerRow2 = {21, 0, 0, 0, 0, 0, 0, 0};
    d.optionRow = {0, 1, 0, 0, 6, 0, 0, 2};
    d.version = "VURI-BV1.00";
    return d;
}

}  // namespace devsim
