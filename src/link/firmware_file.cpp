/*
 * Splits a firmware update file into its DSP and MCU images by the markers at offsets 0 and
 * 0x40004 and by the file length, and derives the MCU end checksum and the progress step total.
 * LoadFirmwareFile reads the whole file with FirmwareMaxFileSize as the cap and hands the bytes to
 * ParseFirmwareBytes. The parse builds into a local and moves it into `out` only on Ok, so every
 * failure leaves `out` at its default.
 */
#include "link/firmware_file.h"

#include <cstring>

#include "files/file_bytes.h"

namespace {

bool MarkerAt(const std::uint8_t* data, std::size_t length, std::size_t at, const char* marker)
{
    // Checking the length first means a marker is never compared past the end of a short file.
    return at + 4 <= length && std::memcmp(data + at, marker, 4) == 0;
}

}  // namespace

unsigned FirmwareStepTotalFor(std::size_t length, bool withDsp)
{
    if (withDsp) {
        // Example with a DSP image: length 0x40004 + 96 gives beyond 96, so 96/48 + 5957 + 6 =
        // 5965 steps; without one, a 480-byte file gives 480/48 + 6 = 16.
        const std::size_t beyond = length >= FirmwareDspImageSize + 5 ? length - 5 - FirmwareDspImageSize : 0;
        return static_cast<unsigned>(beyond / 48 + 5957 + 6);
    }
    return static_cast<unsigned>(length / 48 + 6);
}

FirmwareParseResult ParseFirmwareBytes(const std::uint8_t* data, std::size_t length, FirmwareUpdateFile& out)
{
    out = FirmwareUpdateFile{};
    // Null data is refused only with a nonzero length; an empty file goes on and fails the marker
    // check.
    if (length > FirmwareMaxFileSize || (length > 0 && !data)) return FirmwareParseResult::BadLayout;

    FirmwareUpdateFile f;
    f.fileLength = length;
    std::size_t mcuFrom = 0;
    bool withMcu = false;
    if (length < FirmwareDspLayoutSize) {
        if (!MarkerAt(data, length, 0, "WMCU")) return FirmwareParseResult::BadLayout;
        mcuFrom = 4;
        withMcu = true;
    } else {
        // A long file must begin with the DSP marker; one that does not is not an update file.
        if (!MarkerAt(data, length, 0, "WDSP")) return FirmwareParseResult::BadLayout;
        // Safe to copy 0x3FFFF bytes from offset 4, since this branch has length >= 0x40004.
        f.dsp.assign(data + 4, data + 4 + FirmwareDspImageSize);
        if (MarkerAt(data, length, FirmwareMcuMarkerOffset, "WMCU")) {
            mcuFrom = FirmwareMcuMarkerOffset + 4;
            withMcu = true;
        }
    }
    if (withMcu) {
        // Four bytes go out with "HEXStart" and every "HEXData" packet carries at least one.
        if (length - mcuFrom < FirmwareMinMcuImage) return FirmwareParseResult::BadLayout;
        f.mcu.assign(data + mcuFrom, data + length);
        // The checksum skips the first four MCU bytes and starts from the 0x12 seed.
        for (std::size_t i = 4; i < f.mcu.size(); ++i) f.endChecksum ^= f.mcu[i];
    }
    f.stepTotal = FirmwareStepTotalFor(length, f.HasDsp());
    out = std::move(f);
    return FirmwareParseResult::Ok;
}

FirmwareParseResult LoadFirmwareFile(const std::string& path, FirmwareUpdateFile& out)
{
    out = FirmwareUpdateFile{};
    std::vector<std::uint8_t> bytes;
    FileReadError error = FileReadError::None;
    if (!ReadWholeFile(path, bytes, FirmwareMaxFileSize, error))
        return error == FileReadError::TooLarge ? FirmwareParseResult::BadLayout : FirmwareParseResult::CannotOpen;
    return ParseFirmwareBytes(bytes.data(), bytes.size(), out);
}

bool IsFirmwareFileName(const std::string& path)
{
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder name, so "a.bin/fw" is refused.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    return path.compare(dot + 1, std::string::npos, "bin") == 0;
}
