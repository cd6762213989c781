#pragma once
// Names the field of the parameter image that a byte belongs to, so that a test comparing two
// images can say "output row 3, byte 250 (gain)" instead of only that they differ.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// "output row 3 byte 250 (gain)", "music row 1 band 4 gain code", "effect area byte 128
// (parameter 1)", ... for an offset 0..4999 of an image.
std::string DescribeImageOffset(int offset);

// The first offset (from `from`, below `size`) where a and b differ and skip() does not hold,
// described with its two values; empty when they agree.
std::string FirstImageDifference(const std::uint8_t* expected, const std::uint8_t* actual, int size,
                                 const std::function<bool(int)>& skip = {}, int from = 0);
