#pragma once
// The one question every journey asks after each step: does the simulated device hold exactly what
// the program believes it holds? The live image, the six preset images and the system rows are
// compared byte for byte with the program's own copies, and a difference is named by its field.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "devsim/sim_device.h"

struct OracleScope {
    // The six preset images: their names (read at every connect) or whole, once the program has
    // read or written the presets.
    enum class Presets { Names, Whole } presets = Presets::Names;
    bool rows = true;     // the system rows and the mode table
    // Bytes of an image (slot 0 live, 1..6 presets) the step knows to differ; empty: none.
    std::function<bool(int slot, int offset)> skip;
};

// The program exchanges the name and the input and output rows of an image with the device; the
// reserved bytes, the effect area and the microphone row stay the device's own and are not
// compared.
// Empty when the device and the program agree; else the first difference of each kind, e.g.
// "live image: output row 3 byte 250 (gain): expected 12, actual 10" or "system row 5 byte 6:
// program 1, device 0".
std::string DeviceDifference(const devsim::SimDevice& device, const OracleScope& scope = {});

// What a request is, for counting: "poll", "write output ch3 item 31", "read system item 52", ...
std::string FrameKind(const devsim::SimFrame& f);
bool IsPoll(const devsim::SimFrame& f);
// "write output ch3 item 31 x2, write system item 0 x40" (in order of first appearance).
std::string KindCounts(const std::vector<devsim::SimFrame>& frames);
