// The simulated device's check of a firmware update: order, DSP addresses, end checksum.
#include <gtest/gtest.h>

#include "devsim/sim_device.h"

using namespace devsim;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Gives deterministic test bytes below 251, and a different seed gives a different image.
Bytes Pattern(std::size_t n, unsigned seed)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 31 + seed) % 251);
    return b;
}

// The packets an update of these images consists of, as the device expects them.
std::vector<std::pair<std::uint8_t, Bytes>> Packets(const Bytes& dsp, const Bytes& mcu)
{
    // Packets come in this order: apply, then DSP info and data if there is a DSP image, then MCU
    // start and data if there is an MCU image, then end.
    std::vector<std::pair<std::uint8_t, Bytes>> p;
    p.push_back({CodeApply, Bytes(16, 0)});
    if (!dsp.empty()) {
        p.push_back({CodeDspInfo, Bytes(16, 0)});
        // Each DSP packet is 48 bytes: the image offset in four bytes, low byte first, then up to
        // 44 image bytes, with the last packet zero-padded.
        for (std::size_t a = 0; a < dsp.size(); a += 44) {
            Bytes b(48, 0);
            for (int k = 0; k < 4; ++k) b[k] = static_cast<std::uint8_t>(a >> (8 * k));
            for (std::size_t i = 0; i < 44 && a + i < dsp.size(); ++i) b[4 + i] = dsp[a + i];
            p.push_back({CodeDspData, b});
        }
    }
    // The end checksum starts at 0x12 and XORs in every MCU byte after the first four. A DSP-only
    // update therefore ends with 0x12 itself.
    std::uint8_t sum = 0x12;
    if (!mcu.empty()) {
        // The first four MCU bytes travel in the start packet, and the rest go in 48-byte data
        // packets padded with 0xFF: 996 bytes give 992 / 48, rounded up to 21 packets.
        p.push_back({CodeStart, Bytes(mcu.begin(), mcu.begin() + 4)});
        for (std::size_t i = 4; i < mcu.size(); i += 48) {
            Bytes b(48, 0xFF);
            for (std::size_t k = 0; k < 48 && i + k < mcu.size(); ++k) b[k] = mcu[i + k];
            p.push_back({CodeData, b});
        }
        for (std::size_t i = 4; i < mcu.size(); ++i) sum ^= mcu[i];
    }
    p.push_back({CodeEnd, Bytes{sum}});
    return p;
}

FirmwareReport Deliver(const std::vector<std::pair<std::uint8_t, Bytes>>& packets)
{
    SimDevice d;
    for (const auto& [code, payload] : packets) {
        SimFrame f;
        f.command = CmdWrite;
        f.dataClass = 9;
        f.target = code;
        f.payload = payload;
        Bytes b = EncodeFrame(f);
        // Each frame is padded out to a 64-byte report, so the device must find the frame inside
        // the zero padding.
        Bytes report(64, 0);  // wrapped as a HID report, as the program sends them over TCP too
        std::copy(b.begin(), b.end(), report.begin());
        auto replies = d.Receive(report.data(), report.size());
        EXPECT_EQ(replies.size(), 1u);
        if (!replies.empty()) {
            EXPECT_EQ(replies[0].bytes[8], code);  // the code comes back at frame byte 8
        }
    }
    return d.Firmware();
}

}  // namespace

TEST(SimFirmware, AcceptsWholeUpdatesAndKeepsTheImages)
{
    const Bytes dsp = Pattern(DspImageSize, 3);
    const Bytes mcu = Pattern(996, 7);
    struct Case {
        const char* name;
        Bytes dsp, mcu;
    } cases[] = {{"MCU only", {}, mcu}, {"DSP only", dsp, {}}, {"DSP and MCU", dsp, mcu}};
    for (const Case& c : cases) {
        FirmwareReport r = Deliver(Packets(c.dsp, c.mcu));
        EXPECT_TRUE(r.good) << c.name << (r.errors.empty() ? "" : r.errors.front());
        EXPECT_EQ(r.dsp, c.dsp) << c.name;
        EXPECT_EQ(r.mcu, c.mcu) << c.name;
        EXPECT_EQ(r.applies, 1) << c.name;
    }
    EXPECT_EQ(Deliver(Packets(dsp, {})).dspPackets, 5958);
    EXPECT_EQ(Deliver(Packets({}, mcu)).dataPackets, 21);
}

TEST(SimFirmware, FindsBrokenUpdates)
{
    const Bytes dsp = Pattern(DspImageSize, 1);
    const Bytes mcu = Pattern(300, 2);
    auto good = Packets(dsp, mcu);

    // Index 10 is a DSP data packet, since index 0 is apply and index 1 is DSP info.
    auto skipped = good;  // a DSP packet missing
    skipped.erase(skipped.begin() + 10);
    auto badSum = Packets({}, mcu);
    badSum.back().second[0] ^= 0x40;
    auto staleSum = Packets(dsp, {});  // a DSP-only end carrying some earlier file's checksum
    staleSum.back().second[0] = 0x5C;
    auto noApply = Packets({}, mcu);
    noApply.erase(noApply.begin());
    auto early = Packets(dsp, mcu);  // MCU start in the middle of the DSP image
    // With a 300-byte MCU image there are 7 MCU data packets, so size minus 9 is the MCU start,
    // and swapping it to index 5 puts it among the DSP data.
    std::swap(early[5], early[early.size() - 9]);

    for (auto* packets : {&skipped, &badSum, &staleSum, &noApply, &early}) {
        FirmwareReport r = Deliver(*packets);
        // Every broken update still reaches its end packet, so each must be reported as finished
        // and not good, with at least one error.
        EXPECT_TRUE(r.finished);
        EXPECT_FALSE(r.good);
        EXPECT_FALSE(r.errors.empty());
    }
}

TEST(SimFirmware, ToleratesADspPacketSentAgainAfterALostReply)
{
    const Bytes dsp = Pattern(DspImageSize, 9);
    auto packets = Packets(dsp, {});
    // A copy of packet 19 repeats the same DSP address and data, as a resend after a lost reply
    // would.
    packets.insert(packets.begin() + 20, packets[19]);
    FirmwareReport r = Deliver(packets);
    EXPECT_TRUE(r.good);
    EXPECT_EQ(r.dsp, dsp);
}

TEST(SimFirmware, CountsTheConnectBurst)
{
    SimDevice d;
    Bytes report(64);
    // Reports of alternating 0x43 and 0x11 bytes get no reply. They count as burst reports and
    // never as frames.
    for (std::size_t i = 0; i < 64; ++i) report[i] = i % 2 ? 0x11 : 0x43;
    for (int k = 0; k < 7; ++k) EXPECT_TRUE(d.Receive(report.data(), report.size()).empty());
    EXPECT_EQ(d.Firmware().burstReports, 7);
    EXPECT_EQ(d.Counters().frames, 0);
}
