/*
 * Storage for the live parameter image and the six preset images.
 */
#include "model/parameter_image.h"

std::uint8_t LiveParameterImage[ImageSize];
std::uint8_t PresetImages[PresetSlotCount * ImageSize];
