// Damaged parameter images, as a file or a device may deliver them: the default image with the
// input's bytes written over it at offsets the input chooses. The model loads the image, lays out
// and draws every output curve and stores it back. Nothing may index out of bounds, produce a
// non-finite curve point or touch a byte the model does not own.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/default_image.h"
#include "model/ktv_data.h"
#include "model/parameter_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CKTV_Data model;
    static std::vector<std::uint8_t> presets(PresetSlotCount * ImageSize);
    static std::uint8_t image[ImageSize];
    WriteDefaultImageBytes(image, presets.data());
    // Patches of (offset low, offset high, length, bytes...).
    std::size_t at = 1;
    while (at + 3 <= size) {
        const std::size_t offset = (data[at] | data[at + 1] << 8) % ImageSize;
        std::size_t n = data[at + 2];
        at += 3;
        n = std::min({n, size - at, static_cast<std::size_t>(ImageSize) - offset});
        std::memcpy(image + offset, data + at, n);
        at += n;
    }

    model.LoadFromImage(image, size > 0 ? data[0] % 8 - 1 : -1);
    for (int i = 0; i < OutputRowCount; ++i) {
        CKTV_OutData* out = model.GetOutput(i);
        out->LayoutCurve(GraphRect{40, 10, 640, 250});
        out->UpdateCurve();
        for (const GraphPointF& p : out->GetExactCurvePoints())
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
    }
    std::memcpy(LiveParameterImage, image, sizeof image);
    model.StoreToImage();
    // The reserved bytes belong to nobody.
    if (std::memcmp(LiveParameterImage + ReservedOffset, image + ReservedOffset, 16) != 0) std::abort();
    return 0;
}
