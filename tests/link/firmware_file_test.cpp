// Reading the firmware update file: layouts, refusals, end checksum and the progress scale.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "link/firmware_file.h"
#include "support/file_cases.h"

using Bytes = std::vector<std::uint8_t>;

namespace {

// Each byte is (i*7+seed) mod 253, so a lost or shifted byte changes the image.
Bytes Pattern(std::size_t n, unsigned seed)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 7 + seed) % 253);
    return b;
}

// Prepends the first four characters of marker, without a terminator, to body.
Bytes WithMarker(const char* marker, const Bytes& body)
{
    Bytes b(marker, marker + 4);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// The expected end checksum is 0x12 XORed with every MCU byte from index 4; the first four bytes
// are left out. For the MCU {1,2,3,4,5} this gives 0x12 ^ 5.
std::uint8_t Checksum(const Bytes& mcu)
{
    std::uint8_t x = 0x12;
    for (std::size_t i = 4; i < mcu.size(); ++i) x ^= mcu[i];
    return x;
}

}  // namespace

TEST(FirmwareFile, ReadsEachLayout)
{
    const Bytes mcu = Pattern(996, 1);
    const Bytes dspBlock = Pattern(0x40000, 2);  // the DSP image and the one byte after it
    Bytes dspOnly = WithMarker("WDSP", dspBlock);
    Bytes both = dspOnly;
    const Bytes mcuPart = WithMarker("WMCU", mcu);
    both.insert(both.end(), mcuPart.begin(), mcuPart.end());

    // Step totals. MCU only: 1000/48 + 6 = 26, where 1000 is the file size. DSP only: 5957 + 6.
    // Both: the part after the DSP image is both.size() - 5 - 0x3FFFF = 1000 bytes, counted as in
    // the MCU-only file, so 20 + 5957 + 6 = 5983.
    struct Case {
        const char* name;
        Bytes file;
        std::size_t dspSize;
        Bytes mcu;
        unsigned steps;
    } cases[] = {
        {"MCU only", WithMarker("WMCU", mcu), 0, mcu, 1000 / 48 + 6},
        {"DSP only", dspOnly, 0x3FFFF, {}, 5957 + 6},
        {"DSP and MCU", both, 0x3FFFF, mcu, static_cast<unsigned>((both.size() - 5 - 0x3FFFF) / 48 + 5957 + 6)},
    };
    for (const Case& c : cases) {
        FirmwareUpdateFile f;
        ASSERT_EQ(ParseFirmwareBytes(c.file.data(), c.file.size(), f), FirmwareParseResult::Ok) << c.name;
        EXPECT_EQ(f.dsp.size(), c.dspSize) << c.name;
        if (c.dspSize) {
            // Only the first 0x3FFFF bytes after WDSP form the DSP image; the block's last byte is
            // not part of it.
            EXPECT_EQ(f.dsp, Bytes(dspBlock.begin(), dspBlock.begin() + 0x3FFFF)) << c.name;
        }
        EXPECT_EQ(f.mcu, c.mcu) << c.name;
        // No MCU image: the end checksum is the seed, never a value left from an earlier file.
        EXPECT_EQ(f.endChecksum, c.mcu.empty() ? 0x12 : Checksum(c.mcu)) << c.name;
        EXPECT_EQ(f.stepTotal, c.steps) << c.name;
    }
}

TEST(FirmwareFile, RefusesFilesThatCannotBeSent)
{
    Bytes big = WithMarker("WDSP", Pattern(0x40000, 3));
    Bytes bigNoMarker = big;
    bigNoMarker[0] = 'X';
    Bytes bigMcuAtFour = WithMarker("WMCU", Pattern(0x40010, 4));  // long file with the short layout
    Bytes dspShortMcu = big;
    for (const char c : std::string("WMCU\x01\x02\x03\x04", 8)) dspShortMcu.push_back(static_cast<std::uint8_t>(c));

    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"no marker", Pattern(100, 5)},
        {"lower-case marker", WithMarker("wmcu", Pattern(100, 5))},
        {"bare WMCU", WithMarker("WMCU", {})},
        {"MCU of 3 bytes", WithMarker("WMCU", {1, 2, 3})},
        {"MCU of 4 bytes", WithMarker("WMCU", {1, 2, 3, 4})},
        {"long file without WDSP", bigNoMarker},
        {"long file with WMCU at 0", bigMcuAtFour},
        {"DSP with an MCU of 4 bytes", dspShortMcu},
    };
    for (const Case& c : cases) {
        FirmwareUpdateFile f;
        EXPECT_EQ(ParseFirmwareBytes(c.file.data(), c.file.size(), f), FirmwareParseResult::BadLayout) << c.name;
        // A refused file leaves the result with neither image, so nothing could be sent from it.
        EXPECT_FALSE(f.HasDsp() || f.HasMcu()) << c.name;
    }
    // Five MCU bytes is the smallest size accepted, since three and four are refused above. Only
    // the fifth byte enters the checksum, giving 0x12 ^ 5.
    FirmwareUpdateFile f;
    const Bytes five = WithMarker("WMCU", {1, 2, 3, 4, 5});
    EXPECT_EQ(ParseFirmwareBytes(five.data(), five.size(), f), FirmwareParseResult::Ok);
    EXPECT_EQ(f.endChecksum, 0x12 ^ 5);
}

TEST(FirmwareFile, LoadsFromDiskAndTellsAMissingFile)
{
    const auto path = std::filesystem::temp_directory_path() / "voxa_firmware_test.bin";
    const Bytes file = WithMarker("WMCU", Pattern(500, 9));
    // Written and closed in one statement, because the temporary stream is destroyed before the
    // load runs.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    FirmwareUpdateFile f;
    EXPECT_EQ(LoadFirmwareFile(path.string(), f), FirmwareParseResult::Ok);
    EXPECT_EQ(f.mcu.size(), 500u);
    std::filesystem::remove(path);
    // The same path now gives CannotOpen, and the result drops the MCU image left by the first
    // load.
    EXPECT_EQ(LoadFirmwareFile(path.string(), f), FirmwareParseResult::CannotOpen);
    EXPECT_FALSE(f.HasMcu());
}

// A pipe chosen in the file dialog used to hold the dialog for ever; a device or a folder is no
// update file either.
TEST(FirmwareFile, RefusesWhatIsNoFileAtOnce)
{
    // The shared helper hands the reader each odd path. The lambda requires an immediate
    // CannotOpen with no image, then reports whether the file was taken.
    ExpectReaderRefusesOddFiles([](const std::string& path) {
        FirmwareUpdateFile f;
        const FirmwareParseResult r = LoadFirmwareFile(path, f);
        EXPECT_EQ(r, FirmwareParseResult::CannotOpen);
        EXPECT_FALSE(f.HasDsp() || f.HasMcu());
        return r == FirmwareParseResult::Ok;
    });
}

TEST(FirmwareFile, TakesOnlyTheBinExtension)
{
    struct Case {
        const char* path;
        bool taken;
    } cases[] = {{"/home/a/fw.bin", true},   {"fw.BIN", false},   {"fw.bin.txt", false},
                 {"/home/a.bin/fw", false}, {"fw.binx", false},  {"fw", false}};
    // Only a lower-case .bin at the very end of the path is taken. Upper case, a suffix after
    // .bin, a folder named .bin and no extension are all refused.
    for (const Case& c : cases) EXPECT_EQ(IsFirmwareFileName(c.path), c.taken) << c.path;
}
