// The simulated device's protocol core: replies byte for byte, state, and fault switches.
#include <gtest/gtest.h>

#include <cstring>

#include "devsim/sim_device.h"
#include "model/default_image.h"

using namespace devsim;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes Request(std::uint8_t cmd, std::uint8_t slot, std::uint8_t cls, std::uint8_t target, std::uint8_t item,
              Bytes payload = Bytes(8, 0))
{
    SimFrame f;
    f.command = cmd;
    f.slot = slot;
    f.dataClass = cls;
    f.target = target;
    f.item = item;
    f.payload = std::move(payload);
    return EncodeFrame(f);
}

std::vector<SimReply> Send(SimDevice& d, const Bytes& b) { return d.Receive(b.data(), b.size()); }

// The one reply to one request, decoded.
SimFrame Ask(SimDevice& d, const Bytes& req)
{
    auto replies = Send(d, req);
    EXPECT_EQ(replies.size(), 1u);
    if (replies.empty()) return {};
    FrameScanner s;
    FrameScanner::Result r;
    s.Feed(replies[0].bytes.data(), replies[0].bytes.size(), r);
    EXPECT_EQ(r.frames.size(), 1u);
    return r.frames.empty() ? SimFrame{} : r.frames[0];
}

Bytes Hex(const char* s)
{
    Bytes out;
    unsigned v;
    int n;
    while (std::sscanf(s, "%x%n", &v, &n) == 1) {
        out.push_back(static_cast<std::uint8_t>(v));
        s += n;
    }
    return out;
}

}  // namespace

TEST(SimDevice, AnswersGoldenRequestsByteForByte)
{
    struct Case {
        const char* name;
        const char* request;
        const char* reply;
    } cases[] = {
        {"handshake", "78 78 78 ee a2 01 00 09 cc 00 00 00 08 00 00 00 00 00 00 00 00 00 6e aa",
         "78 78 78 ee 53 01 00 09 cc 00 00 00 01 00 00 96 aa"},
        {"version", "78 78 78 ee a2 01 00 09 04 00 00 00 08 00 00 00 00 00 00 00 00 00 a6 aa",
         "78 78 78 ee 53 01 00 09 04 00 00 00 0b 00 56 55 52 49 2d 42 56 31 2e 30 30 6a aa"},
        {"current preset", "78 78 78 ee a2 01 00 09 34 00 00 00 08 00 00 00 00 00 00 00 00 00 96 aa",
         "78 78 78 ee 53 01 00 09 34 00 00 00 01 00 00 6e aa"},
    };
    for (const Case& c : cases) {
        SimDevice d;
        auto replies = Send(d, Hex(c.request));
        ASSERT_EQ(replies.size(), 1u) << c.name;
        EXPECT_EQ(replies[0].bytes, Hex(c.reply)) << c.name;
    }
    // An item write (output channel 3, item 5) is acknowledged with its header echoed and N = 0.
    SimDevice d;
    Bytes write = Request(CmdWrite, 0, 4, 3, 5, {1, 2, 3, 4, 5, 6, 7, 8});
    auto replies = Send(d, write);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].bytes, Hex("78 78 78 ee 51 01 00 04 03 05 00 00 00 00 52 aa"));
}

TEST(SimDevice, StartsWithTheProgramsDefaultImageAndRows)
{
    SimDevice d;
    Bytes live(5000), presets(6 * 5000);
    WriteDefaultImageBytes(live.data(), presets.data());
    EXPECT_EQ(d.Image(0), live);
    for (int s = 1; s <= 6; ++s) {
        Bytes name = Ask(d, Request(CmdRead, s, 9, 0, 0)).payload;
        EXPECT_EQ(name, Bytes(15, 0x20)) << s;
    }
    EXPECT_EQ(Ask(d, Request(CmdRead, 0, 9, 6, 0)).payload, (Bytes{22, 23, 6, 12, 14, 17, 13, 16}));
    EXPECT_EQ(Ask(d, Request(CmdRead, 0, 9, 5, 0)).payload, (Bytes{60, 0, 0, 55, 0, 0, 1, 0}));
    // The poll mirrors the rows: input source, input levels, master output.
    Bytes poll = Ask(d, Request(CmdRead, 0, 9, 3, 0)).payload;
    ASSERT_EQ(poll.size(), 30u);
    EXPECT_EQ(poll[0], 1);
    EXPECT_EQ(poll[2], 60);
    EXPECT_EQ(poll[7], 60);
    EXPECT_EQ(poll[14], 1);
    EXPECT_TRUE(d.Violations().empty());
}

TEST(SimDevice, FindsFramesInAnySegmentationAndSkipsNoise)
{
    const Bytes a = Request(CmdRead, 0, 9, 204, 0);
    const Bytes b = Request(CmdWrite, 0, 3, 1, 7, {9, 9, 9, 9, 9, 9, 9, 9});
    Bytes bad = Request(CmdRead, 0, 9, 4, 0);
    bad[bad.size() - 2] ^= 1;
    Bytes stream = {0x00, 0x43, 0x11, 0x78, 0x78, 0x78, 0x78, 0xEE, 0x12};  // four 78s then EE: noise
    stream.insert(stream.end(), a.begin(), a.end());
    stream.insert(stream.end(), 40, 0x00);  // padding of a HID report
    stream.insert(stream.end(), bad.begin(), bad.end());
    stream.insert(stream.end(), b.begin(), b.end());
    // Cut the stream into pieces of every size from 1 to the whole.
    for (std::size_t piece = 1; piece <= stream.size(); piece += (piece < 20 ? 1 : 17)) {
        SimDevice d;
        std::size_t replies = 0;
        for (std::size_t i = 0; i < stream.size(); i += piece)
            replies += d.Receive(stream.data() + i, std::min(piece, stream.size() - i)).size();
        EXPECT_EQ(replies, 2u) << piece;
        EXPECT_EQ(d.Counters().badFrames, 1) << piece;
        EXPECT_EQ(d.Counters().frames, 2) << piece;
        EXPECT_EQ(d.Image(0)[296 + 288 + 7 * 8], 9) << piece;
    }
}

TEST(SimDevice, AFrameCutShortDoesNotSwallowTheNextOne)
{
    SimDevice d;
    Bytes block = Request(CmdWrite, 0, 4, 0, 0, Bytes(296, 5));
    block.resize(100);  // the sender gave up part way through a row
    Send(d, block);
    auto replies = Send(d, Request(CmdRead, 0, 9, 3, 0));
    EXPECT_EQ(replies.size(), 1u);
    EXPECT_EQ(d.Counters().polls, 1);
    EXPECT_NE(d.Image(0)[1448], 5);  // the broken row was not stored
}

TEST(SimDevice, WritesLandInTheAddressedImageAndReadsReturnThem)
{
    SimDevice d;
    // Single item of output channel 2, item 36, into the live image.
    Send(d, Request(CmdWrite, 0, 4, 2, 36, {'A', 'B', 'C', 0, 0, 0, 0, 0}));
    Bytes row = Ask(d, Request(CmdRead, 0, 4, 2, 0x77)).payload;
    ASSERT_EQ(row.size(), 296u);
    EXPECT_EQ(row[288], 'A');
    // A whole input row into preset 4, inside its preset-select brackets.
    Send(d, Request(CmdWrite, 0, 9, 97, 0, {1, 4, 0, 0, 0, 0, 0, 0}));
    Send(d, Request(CmdWrite, 4, 3, 3, 0, Bytes(288, 0x44)));
    Send(d, Request(CmdWrite, 0, 9, 97, 0, {0, 4, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(d.Image(4)[296 + 3 * 288], 0x44);
    EXPECT_EQ(Ask(d, Request(CmdRead, 4, 3, 3, 0x77)).payload, Bytes(288, 0x44));
    EXPECT_NE(d.Image(0)[296 + 3 * 288], 0x44);
    // The preset name of slot 4, and the name read gives its first 15 bytes.
    Bytes name = {'S', 't', 'a', 'g', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Send(d, Request(CmdWrite, 4, 9, 0, 0, name));
    EXPECT_EQ(Ask(d, Request(CmdRead, 4, 9, 0, 0)).payload, Bytes(name.begin(), name.begin() + 15));
    // System rows and the current preset.
    Send(d, Request(CmdWrite, 0, 9, 5, 0, {1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(d.Row(5), (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 6, 7, 8}));
    Send(d, Request(CmdWrite, 0, 9, 52, 0, {3}));
    EXPECT_EQ(d.CurrentPreset(), 3);
    Send(d, Request(CmdWrite, 0, 9, 64, 0, Bytes(98, 7)));
    EXPECT_EQ(d.ModeTable(), Bytes(98, 7));
    EXPECT_TRUE(d.Violations().empty());
}

TEST(SimDevice, ReadingAPresetIntoTheLiveDataRecallsIt)
{
    SimDevice d;
    Bytes preset = d.Image(2);
    std::memset(preset.data() + 1448 + 11 * 296, 0x5A, 296);
    d.SetImage(2, preset);
    Bytes row = Ask(d, Request(CmdRead, 2, 4, 11, 0)).payload;
    EXPECT_EQ(row, Bytes(296, 0x5A));
    EXPECT_EQ(d.Image(0)[1448 + 11 * 296], 0x5A);
    EXPECT_EQ(d.CurrentPreset(), 2);
}

TEST(SimDevice, RecordsRequestsNoCorrectProgramSends)
{
    struct Case {
        const char* name;
        Bytes request;
    } cases[] = {
        {"preset row outside brackets", Request(CmdWrite, 2, 4, 0, 0, Bytes(296, 1))},
        {"channel 12", Request(CmdWrite, 0, 4, 12, 3)},
        {"music channel 4", Request(CmdRead, 0, 3, 4, 0x77)},
        {"item beyond the row", Request(CmdWrite, 0, 3, 0, 36)},
        {"odd length", Request(CmdWrite, 0, 4, 0, 0, Bytes(100, 0))},
        {"slot 7 name", Request(CmdRead, 7, 9, 0, 0)},
        {"end without begin", Request(CmdWrite, 0, 9, 97, 0, {0, 3, 0, 0, 0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        SimDevice d;
        const Bytes before = d.Image(0);
        Send(d, c.request);
        EXPECT_EQ(d.Violations().size(), 1u) << c.name;
        EXPECT_EQ(d.Image(0), before) << c.name;
    }
    SimDevice d;
    EXPECT_TRUE(Send(d, Request(0x99, 0, 9, 3, 0)).empty());  // an unknown command gets no answer
    EXPECT_EQ(Ask(d, Request(CmdRead, 0, 9, 150, 0)).payload, Bytes{0});  // unknown item: one zero byte
}

// The preset-select bracket is the device's, not the connection's: a transfer resumed on a new
// connection ends the bracket it began, and a begin after a broken connection is no fault, but two
// begins on one connection are.
TEST(SimDevice, PresetSelectBracketOutlivesAConnection)
{
    const Bytes begin3 = Request(CmdWrite, 0, 9, 97, 0, {1, 3, 0, 0, 0, 0, 0, 0});
    const Bytes end3 = Request(CmdWrite, 0, 9, 97, 0, {0, 3, 0, 0, 0, 0, 0, 0});
    const Bytes begin5 = Request(CmdWrite, 0, 9, 97, 0, {1, 5, 0, 0, 0, 0, 0, 0});
    const Bytes row3 = Request(CmdWrite, 3, 4, 0, 0, Bytes(296, 0x33));
    struct Case {
        const char* name;
        std::vector<Bytes> before;  // on the first connection
        bool reconnect;
        std::vector<Bytes> after;
        std::size_t violations;
    } cases[] = {
        {"resumed after a reconnect", {begin3}, true, {row3, end3}, 0},
        {"begun again after a broken connection", {begin3}, true, {begin5}, 0},
        {"begun twice on one connection", {begin3}, false, {begin5}, 1},
        {"ended twice across a reconnect", {begin3, end3}, true, {end3}, 1},
    };
    for (const Case& c : cases) {
        SimDevice d;
        for (const Bytes& b : c.before) Send(d, b);
        if (c.reconnect) d.LinkReset();
        for (const Bytes& b : c.after) Send(d, b);
        EXPECT_EQ(d.Violations().size(), c.violations) << c.name;
    }
}

TEST(SimDevice, CountedFaultsHitOnlyMatchingRequests)
{
    const Bytes write = Request(CmdWrite, 0, 4, 1, 2, Bytes(8, 0xAB));
    const Bytes poll = Request(CmdRead, 0, 9, 3, 0);
    const int at = 1448 + 296 + 16;

    {  // refused: no change to the image, then the next one goes through
        SimDevice d;
        d.RefuseNext(1, FrameMatch{.dataClass = 4});
        EXPECT_EQ(Ask(d, poll).command, ReplyData);
        EXPECT_EQ(Ask(d, write).command, ReplyRefused);
        EXPECT_NE(d.Image(0)[at], 0xAB);
        EXPECT_EQ(Ask(d, write).command, ReplyAck);
        EXPECT_EQ(d.Image(0)[at], 0xAB);
        EXPECT_EQ(d.Counters().refused, 1);
    }
    {  // dropped: acted on, not answered
        SimDevice d;
        d.DropNext(1);
        EXPECT_TRUE(Send(d, write).empty());
        EXPECT_EQ(d.Image(0)[at], 0xAB);
        EXPECT_EQ(Send(d, poll).size(), 1u);
    }
    {  // corrupted checksum
        SimDevice d;
        d.CorruptNext(1);
        auto r = Send(d, poll);
        ASSERT_EQ(r.size(), 1u);
        Bytes b = r[0].bytes;
        EXPECT_NE(b[b.size() - 2], FrameChecksum(b.data(), b.size()));
        FrameScanner s;
        FrameScanner::Result res;
        s.Feed(b.data(), b.size(), res);
        EXPECT_EQ(res.badFrames, 1);
    }
    {  // a data reply without payload
        SimDevice d;
        d.EmptyNext(1);
        EXPECT_TRUE(Ask(d, poll).payload.empty());
        EXPECT_EQ(Ask(d, poll).payload.size(), 30u);
    }
    {  // stalled: seen and logged, neither acted on nor answered
        SimDevice d;
        d.SetStall(true);
        EXPECT_TRUE(Send(d, write).empty());
        EXPECT_NE(d.Image(0)[at], 0xAB);
        EXPECT_EQ(d.Log().size(), 1u);
        d.SetStall(false);
        EXPECT_EQ(Send(d, write).size(), 1u);
    }
    {  // cut in the middle of a row: the reply breaks off and the link closes
        SimDevice d;
        d.CutNext(1, 100, FrameMatch{.command = CmdRead, .dataClass = 4});
        auto r = Send(d, Request(CmdRead, 0, 4, 5, 0x77));
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].bytes.size(), 100u);
        EXPECT_TRUE(r[0].closeAfter);
        d.CutNext(1, 0);
        r = Send(d, write);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_TRUE(r[0].bytes.empty());
        EXPECT_NE(d.Image(0)[at], 0xAB);  // the row never arrived whole
    }
    {  // delay and splits travel with the reply for the front end
        SimDevice d;
        d.SetDelay(250);
        d.SetSplit({1, 5});
        auto r = Send(d, poll);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].delayMs, 250);
        EXPECT_EQ(r[0].splitAt, (std::vector<std::size_t>{1, 5}));
        d.ClearFaults();
        EXPECT_EQ(Send(d, poll)[0].delayMs, 0);
    }
}

TEST(SimDevice, WrongVersionHandshakeAndOversizedPollOnRequest)
{
    SimDevice d;
    d.SetVersion({'V', 'U', 'R', 'I', '-', 'X', 'V', '1', '.', '0', '0'});
    d.SetHandshakeReply({1});
    d.SetPollLength(100);
    EXPECT_EQ(Ask(d, Request(CmdRead, 0, 9, 4, 0)).payload[5], 'X');
    EXPECT_EQ(Ask(d, Request(CmdRead, 0, 9, 204, 0)).payload, Bytes{1});
    EXPECT_EQ(Ask(d, Request(CmdRead, 0, 9, 3, 0)).payload.size(), 100u);
    d.SetMangle([](const SimFrame&, SimFrame& reply) { reply.target = 12; });
    EXPECT_EQ(Ask(d, Request(CmdRead, 0, 4, 0, 0x77)).target, 12);
}

TEST(SimDevice, WaitsForFramesFromAnotherThread)
{
    SimDevice d;
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        Send(d, Request(CmdRead, 0, 9, 3, 0));
    });
    EXPECT_TRUE(d.WaitForFrames(1, std::chrono::seconds(5)));
    EXPECT_FALSE(d.WaitForFrames(2, std::chrono::milliseconds(30)));
    t.join();
}
