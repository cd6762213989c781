// The simulated device's protocol core: replies byte for byte, state, and fault switches.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "devsim/sim_device.h"
#include "support/image_fields.h"
#include "support/model_world.h"
#include "link/link_clock.h"
#include "support/stepped_clock.h"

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

namespace {

// ---- the factory setting

constexpr int SystemRowItems[] = {2, 5, 6, 7, 8};

Bytes Row(SimDevice& d, int item) { return Ask(d, Request(CmdRead, 0, 9, static_cast<std::uint8_t>(item), 0)).payload; }

TEST(SimDevice, StartsWithAFactorySettingOfItsOwn)
{
    ResetModelWorld();  // the program's start-up image and system rows
    SimDevice d;
    const Bytes live = d.Image(0);
    // Every row differs from what the program starts with, so that a read that silently failed
    // cannot pass for one that worked.
    struct Area {
        std::string name;
        int from, size;
    };
    std::vector<Area> areas = {{"preset name", 0, 16}, {"mic row", MicRowOffset, MicRowSize}};
    for (int r = 0; r < InputRowCount; ++r) areas.push_back({"music row " + std::to_string(r), InputRowStart(r), InputRowSize});
    for (int c = 0; c < OutputRowCount; ++c) areas.push_back({"output row " + std::to_string(c), OutputRowStart(c), OutputRowSize});
    for (const Area& a : areas)
        EXPECT_NE(std::memcmp(live.data() + a.from, LiveParameterImage + a.from, static_cast<std::size_t>(a.size)), 0) << a.name;
    const std::map<int, const std::uint8_t*> programRows = {{2, SystemRows.inputRow},
                                                            {5, SystemRows.levelRow},
                                                            {6, SystemRows.speakerRow1},
                                                            {7, SystemRows.speakerRow2},
                                                            {8, SystemRows.optionRow}};
    for (int item : SystemRowItems) {
        const Bytes row = Row(d, item);
        ASSERT_EQ(row.size(), 8u) << item;
        EXPECT_NE(row, Bytes(programRows.at(item), programRows.at(item) + 8)) << "system row " << item;
    }
    // The machine presets hold data of their own, and each slot other data.
    for (int s = 1; s <= 6; ++s) {
        const Bytes preset = d.Image(s);
        EXPECT_NE(std::memcmp(preset.data(), PresetImages + (s - 1) * ImageSize, ImageSize), 0) << "slot " << s;
        EXPECT_NE(preset, d.Image(s == 6 ? 1 : s + 1)) << "slot " << s;
        const Bytes name = Ask(d, Request(CmdRead, static_cast<std::uint8_t>(s), 9, 0, 0)).payload;
        EXPECT_EQ(std::string(name.begin(), name.end()).c_str(), "Preset " + std::to_string(s));
    }
    // The poll mirrors the rows: input source, input levels, master output.
    const Bytes input = Row(d, 2);
    const Bytes poll = Ask(d, Request(CmdRead, 0, 9, 3, 0)).payload;
    ASSERT_EQ(poll.size(), 30u);
    EXPECT_EQ(poll[0], input[0]);
    for (std::size_t i = 2; i < 8; ++i) EXPECT_EQ(poll[i], input[i]) << i;
    EXPECT_EQ(poll[14], Row(d, 5)[6]);
    EXPECT_TRUE(d.Violations().empty());
}

TEST(SimDevice, FactorySettingComesFromItsSeed)
{
    SimDevice a, b;
    for (int s = 0; s <= 6; ++s) EXPECT_EQ(FirstImageDifference(a.Image(s).data(), b.Image(s).data(), ImageSize), "") << "slot " << s;
    for (int item : SystemRowItems) EXPECT_EQ(Row(a, item), Row(b, item)) << item;
    b.LoadDefaults(FactorySeed + 1);
    EXPECT_NE(a.Image(0), b.Image(0));
    b.LoadDefaults();
    EXPECT_EQ(a.Image(0), b.Image(0));
}

// The program reads these images into its model and stores them back before it sends anything;
// every byte the model keeps must come back as it was. The music inputs' names are the model's
// own (it never loads them), so those bytes are left out.
TEST(SimDevice, FactoryImagesSurviveTheModelsLoadAndStore)
{
    auto musicName = [](int offset) {
        return offset >= InputRowOffset && offset < OutputRowOffset && (offset - InputRowOffset) % InputRowSize >= InRow::Name;
    };
    for (std::uint64_t seed : {FactorySeed, FactorySeed + 1, FactorySeed + 2}) {
        const DeviceDefaults factory = BuildDeviceDefaults(seed);
        for (int s = 0; s < SimSlots; ++s) {
            ResetModelWorld();
            std::memcpy(LiveParameterImage, factory.Image(s), ImageSize);
            CKTV_Data model;
            model.LoadFromImage(LiveParameterImage, 0);
            model.StoreToImage();
            EXPECT_EQ(FirstImageDifference(factory.Image(s), LiveParameterImage, ImageSize, musicName), "")
                << "seed " << seed << " slot " << s;
        }
    }
}

struct Range {
    const char* name;
    int at, width, lo, hi;  // row byte, 1 byte or 2 (16-bit signed), lo..hi
};

void CheckRanges(const std::uint8_t* row, const std::vector<Range>& ranges, const std::string& where)
{
    for (const Range& r : ranges) {
        const int v = r.width == 2 ? ReadI16(row + r.at) : row[r.at];
        EXPECT_TRUE(v >= r.lo && v <= r.hi) << where << " " << r.name << " " << v;
    }
}

// Band items as the band editors allow them: 20..20000 Hz, -12..+12 dB, bandwidth index 0..295,
// peaking or a shelf of 6 or 12 dB/oct.
void CheckBands(const std::uint8_t* row, int count, const std::string& where)
{
    for (int j = 0; j < count; ++j) {
        const std::uint8_t* b = row + ItemSize * j;
        const std::string band = where + " band " + std::to_string(j);
        CheckRanges(b, {{"frequency", 0, 2, 20, 20000}, {"gain code", 2, 2, 480, 720}, {"bandwidth", 4, 2, 0, 295},
                        {"kind", 7, 1, 0, 2}},
                    band);
        EXPECT_LE(b[6], b[7] == 0 ? 2 : 1) << band << " slope";
    }
}

// A crossover record: 20..20000 Hz with the high-pass not above the low-pass, type 0..2.
void CheckCrossover(const std::uint8_t* p, int slopeHi, const std::string& where)
{
    CheckRanges(p, {{"high-pass", 0, 2, 20, 20000}, {"high-pass type", 2, 1, 0, 2}, {"high-pass slope", 3, 1, 0, slopeHi},
                    {"low-pass", 4, 2, 20, 20000}, {"low-pass type", 6, 1, 0, 2}, {"low-pass slope", 7, 1, 0, slopeHi}},
                where);
    EXPECT_LE(ReadI16(p), ReadI16(p + 4)) << where << " crossover";
}

TEST(SimDevice, FactoryValuesLieWithinWhatTheEditorsAccept)
{
    const std::vector<Range> output = {{"on", 248, 1, 0, 1},          {"polarity", 249, 1, 0, 1},
                                       {"gain", 250, 2, 0, 600},      {"delay", 252, 2, 0, 1920},
                                       {"eq mode", 254, 1, 0, 1},     {"position", 255, 1, 0, 24},
                                       {"threshold", 280, 2, 0, 420}, {"attack", 282, 2, 20, 200},
                                       {"release", 284, 2, 20, 4950}, {"link group", 287, 1, 0, 11}};
    const std::vector<Range> music = {{"polarity", 249, 1, 0, 1}, {"eq mode", 250, 1, 0, 1}, {"on", 251, 1, 0, 1},
                                      {"delay", 252, 2, 0, 1920}, {"gain", 254, 2, 0, 600},  {"level", 264, 1, 0, 100}};
    const std::vector<Range> mic = {{"polarity", 73, 1, 0, 1}, {"on", 75, 1, 0, 1},    {"delay", 76, 2, 0, 1920},
                                    {"gain", 78, 2, 0, 600},   {"level", 88, 1, 0, 100}};
    const DeviceDefaults factory = BuildDeviceDefaults();
    for (int s = 0; s < SimSlots; ++s) {
        const std::uint8_t* image = factory.Image(s);
        const std::string slot = "slot " + std::to_string(s) + " ";
        EXPECT_EQ(image[PresetNameSize - 1], 0) << slot << "name ends with a zero";
        EXPECT_EQ(image[LockMarkerOffset], 0x20) << slot << "plain data";
        for (int c = 0; c < OutputRowCount; ++c) {
            const std::uint8_t* row = image + OutputRowStart(c);
            const std::string where = slot + "output " + std::to_string(c);
            CheckBands(row, BandItemCount, where);
            CheckRanges(row, output, where);
            CheckCrossover(row + OutRow::Crossover, 8, where);
            for (int k = 0; k < 16; ++k) EXPECT_LE(row[OutRow::MixLow + k], 100) << where << " mix " << k + 1;
        }
        for (int r = 0; r < InputRowCount; ++r) {
            const std::uint8_t* row = image + InputRowStart(r);
            const std::string where = slot + "music " + std::to_string(r);
            CheckBands(row, BandItemCount, where);
            CheckRanges(row, music, where);
            CheckCrossover(row + InRow::Crossover, 2, where);
            EXPECT_EQ(row[InRow::Name + 7], 0) << where << " name ends with a zero";
        }
        CheckBands(image + MicRowOffset, MicBandItemCount, slot + "mic");
        CheckRanges(image + MicRowOffset, mic, slot + "mic");
        CheckCrossover(image + MicRowOffset + 80, 2, slot + "mic");
        CheckBands(image + EffectOffset, 3, slot + "effect");
        CheckCrossover(image + EffectOffset + 120, 2, slot + "effect");
    }

    // System rows: input source and levels, master level, noise gate, second source, settings.
    CheckRanges(factory.inputRow.data(), {{"source", 0, 1, 0, 5}}, "input row");
    for (std::size_t k = 1; k < 8; ++k) EXPECT_LE(factory.inputRow[k], 66) << "input level " << k;
    CheckRanges(factory.levelRow.data(),
                {{"master", 0, 2, 0, 66}, {"level D", 2, 1, 0, 100}, {"noise gate", 3, 1, 0, 80}, {"master on", 6, 1, 0, 1}},
                "level row");
    EXPECT_EQ(factory.levelRow[7], factory.levelRow[3]) << "the noise gate's copy";
    CheckRanges(factory.optionRow.data(),
                {{"stereo", 2, 1, 0, 1}, {"setting A", 5, 1, 0, 120}, {"attenuation", 6, 1, 0, 100}, {"setting C", 7, 1, 2, 30}},
                "option row");
    EXPECT_TRUE(factory.optionRow[4] == 255 || (factory.optionRow[4] <= 6 && factory.optionRow[4] != factory.inputRow[0]))
        << "second source " << int(factory.optionRow[4]);
    // The speaker layout obeys the program's position rules: nothing twice, and no position that
    // a later one rules out.
    ResetModelWorld();
    InitSpeakerPositions();
    for (int c = 0; c < 12; ++c)
        SpeakerAssignment(c) = c < 8 ? factory.speakerRow1[static_cast<std::size_t>(c)] : factory.speakerRow2[static_cast<std::size_t>(c - 8)];
    EXPECT_FALSE(RemoveDuplicatePositions());
    ApplyAssignedSpeakerPositions();
    for (int c = 0; c < 12; ++c) {
        const int p = SpeakerAssignment(c);
        if (p != 0) {
            EXPECT_EQ(SpeakerPositionState[static_cast<std::size_t>(p)], PositionTaken) << "channel " << c + 1 << " position " << p;
        }
    }
    for (std::size_t k = 4; k < 8; ++k) EXPECT_EQ(factory.speakerRow2[k], 0);
}

}  // namespace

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

// The waits are link time: on a stepped clock the frame comes exactly when the other thread sends
// it, and a wait for a frame that never comes ends exactly at its limit.
TEST(SimDevice, WaitsForFramesFromAnotherThread)
{
    SteppedLinkClock clock;
    SimDevice d;
    std::thread t = StartLinkThread([&] {
        LinkSleep(20);
        Send(d, Request(CmdRead, 0, 9, 3, 0));
    });
    EXPECT_TRUE(d.WaitForFrames(1, std::chrono::seconds(5)));
    EXPECT_EQ(clock.NowMs(), 20);
    EXPECT_FALSE(d.WaitForFrames(2, std::chrono::milliseconds(30)));
    EXPECT_EQ(clock.NowMs(), 50);
    t.join();
}
