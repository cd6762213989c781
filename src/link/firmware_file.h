#pragma once
// The firmware update file: "WDSP" + a DSP image of 0x3FFFF bytes (files of 0x40004 bytes or
// more), optionally followed at 0x40004 by "WMCU" and the microcontroller image to the end of
// the file; or, in a shorter file, "WMCU" at 0 and the MCU image after it. Only the markers and
// the length decide; no version is compared.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::size_t FirmwareDspLayoutSize = 0x40004;  // a file this long or longer carries a DSP image
constexpr std::size_t FirmwareDspImageSize = 0x3FFFF;
constexpr std::size_t FirmwareMcuMarkerOffset = 0x40004;
constexpr std::size_t FirmwareMinMcuImage = 5;           // "HEXStart" takes 4 bytes, "HEXData" at least 1
// Far beyond any image the device's flash can hold; a larger file is not read into memory.
constexpr std::size_t FirmwareMaxFileSize = 64u << 20;
constexpr std::uint8_t FirmwareChecksumSeed = 0x12;

enum class FirmwareParseResult {
    Ok,
    CannotOpen,  // the file could not be opened or read
    BadLayout,   // no valid marker layout, an MCU image too short to send, or a file far too large
};

struct FirmwareUpdateFile {
    std::vector<std::uint8_t> dsp;  // empty when the file has no DSP part
    std::vector<std::uint8_t> mcu;  // empty when the file has no MCU part
    // 0x12 XOR every MCU byte from index 4 on; 0x12 when there is no MCU image.
    std::uint8_t endChecksum = FirmwareChecksumSeed;
    std::size_t fileLength = 0;
    // Progress steps the dialog's bar is scaled to (FirmwareStepTotal).
    unsigned stepTotal = 0;

    bool HasDsp() const { return !dsp.empty(); }
    bool HasMcu() const { return !mcu.empty(); }
};

// Parses the bytes of a whole file. On anything but Ok, `out` is left empty (no image, checksum
// at the seed), so that nothing can be sent from it.
FirmwareParseResult ParseFirmwareBytes(const std::uint8_t* data, std::size_t length, FirmwareUpdateFile& out);
// Reads and parses the file at path.
FirmwareParseResult LoadFirmwareFile(const std::string& path, FirmwareUpdateFile& out);

// FirmwareStepTotal for a file of length bytes with or without a DSP image.
unsigned FirmwareStepTotalFor(std::size_t length, bool withDsp);

// True when path ends in ".bin" exactly (the open-file dialog takes nothing else; "BIN" neither).
bool IsFirmwareFileName(const std::string& path);
