// The reply path: finding and collecting a frame across pieces, checking it, and what each answer
// does to the head item, the images, SystemRows and the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/reset_all.h"
#include "devsim/sim_device.h"
#include "link/ktv_command.h"
#include "link/link_state.h"
#include "model/frame_builders.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "protocol/link_messages.h"
#include "protocol/view_port.h"
#include "support/recording_view_port.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

using Message = PostedMessage;

// A reply frame as the device sends it.
Bytes Reply(int command, int slot, int dataClass, int target, int item, const Bytes& payload) {
    // Lays out a reply frame: three 0x78 sync bytes, the 0xEE start byte, the command, a constant
    // 0x01, slot, data class, target, item, two zero bytes and the payload length in little-endian
    // order. That makes a 14-byte header, so a 296-byte payload has length bytes 0x28 0x01.
    Bytes f = {0x78, 0x78, 0x78, 0xEE, static_cast<std::uint8_t>(command), 0x01,
               static_cast<std::uint8_t>(slot), static_cast<std::uint8_t>(dataClass),
               static_cast<std::uint8_t>(target), static_cast<std::uint8_t>(item), 0, 0,
               static_cast<std::uint8_t>(payload.size() & 0xFF),
               static_cast<std::uint8_t>(payload.size() >> 8)};
    f.insert(f.end(), payload.begin(), payload.end());
    // The check byte is the XOR of every byte from the command (index 4) through the last payload
    // byte; the sync and start bytes are left out. For an empty payload it sits at index 14, which
    // the bad-frame test flips.
    std::uint8_t sum = 0;
    for (std::size_t i = 4; i < f.size(); ++i)
        sum ^= f[i];
    f.push_back(sum);
    // The closing 0xAA makes every frame its payload length plus 16 bytes: 16 for an acknowledge,
    // 312 for a 296-byte row, 403 for 387 payload bytes.
    f.push_back(0xAA);
    return f;
}

// Data replies carry command 0x53; slot, class, target and item decide where the payload is
// stored.
Bytes Data(int slot, int dataClass, int target, int item, const Bytes& payload) {
    return Reply(0x53, slot, dataClass, target, item, payload);
}
// An acknowledge is command 0x51 with no payload, 16 bytes in all; its header fields are fixed and
// are not what the acknowledge tests check.
Bytes AckReply() { return Reply(0x51, 0, 4, 3, 5, {}); }

// Gives repeatable, non-constant bytes (seed + 7i, kept to 8 bits), so a misplaced or shifted copy
// shows. For example, Pattern(3, 1) is 1, 8, 15; different seeds keep rows from different cases
// apart.
Bytes Pattern(int n, int seed) {
    Bytes b(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(seed + i * 7);
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

class KtvCommandTest : public ::testing::Test {
protected:
    // The images are filled with 0x11 (live) and 0x22 (presets) after the reset, so any byte a
    // reply writes stands out from the background and the edges of a copy can be checked. SetOwner
    // routes posted messages to the recording port.
    void SetUp() override {
        ResetAll();
        std::memset(LiveParameterImage, 0x11, ImageSize);
        std::memset(PresetImages, 0x22, sizeof PresetImages);
        cmd.SetOwner(&port);
    }
    // The images, SystemRows and state flags are shared globals, so they are reset again to keep
    // one test's writes out of the next.
    void TearDown() override { ResetAll(); }

    // Queues a system read of SysPoll as the item a reply acts on. The item is returned so tests
    // can compare it with Head() and check its retired, refused and send-position state.
    SendItemPtr QueueHead() {
        SendItemPtr item = BuildSystemReadFrame(SysPoll, 0);
        cmd.PushSendItem(item);
        return item;
    }
    // Hands the whole buffer to the assembler as a single piece.
    bool Feed(const Bytes& b) { return cmd.Assemble(b.data(), static_cast<int>(b.size())); }
    // Feeds b in pieces of the given sizes; returns the result of the last piece.
    bool FeedSplit(const Bytes& b, std::initializer_list<int> sizes) {
        std::size_t at = 0;
        bool result = false;
        for (int n : sizes) {
            result = cmd.Assemble(b.data() + at, n);
            at += static_cast<std::size_t>(n);
        }
        return result;
    }

    RecordingViewPort port;
    CKTVCommand cmd;
};

// ---------------------------------------------------------------------------------------------
// Assembly

TEST_F(KtvCommandTest, AssemblerFindsFramesAcrossPiecesAndSkipsNoise) {
    // Each case feeds a stream in consecutive slices and checks what Assemble returns for each
    // slice. True means a complete frame was taken from that slice.
    const Bytes ack = AckReply();
    const Bytes row = Data(0, 4, 2, 0x77, Pattern(296, 3));
    struct Case {
        const char* name;
        Bytes stream;
        std::vector<int> pieces;
        std::vector<bool> results;   // per piece
        ReplyOutcome outcome;         // after the last piece
    };
    // The row case is 312 bytes, sent as four 64-byte reports and a final 56. The garbage case is
    // 6 noise bytes plus the 16-byte acknowledge, so 22. In the four-sync case, a 0x78 ahead of
    // the acknowledge's own three makes the assembler take no frame and leaves the outcome at
    // Waiting.
    const Case cases[] = {
        {"whole ack in one piece", ack, {16}, {true}, ReplyOutcome::Acknowledged},
        {"sync split 78 78 | 78 EE", ack, {2, 14}, {false, true}, ReplyOutcome::Acknowledged},
        {"start split 78 78 78 | EE", ack, {3, 13}, {false, true}, ReplyOutcome::Acknowledged},
        {"header split before the length", ack, {10, 6}, {false, true},
         ReplyOutcome::Acknowledged},
        {"garbage before the start", Concat({{0x01, 0x78, 0xEE, 0x78, 0x78, 0xAA}, ack}), {22},
         {true}, ReplyOutcome::Acknowledged},
        {"four sync bytes are not a start", Concat({{0x78}, ack}), {17}, {false},
         ReplyOutcome::Waiting},
        {"output row over five reports", row, {64, 64, 64, 64, 56},
         {false, false, false, false, true}, ReplyOutcome::DataStored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty queue and one fresh head, so the outcome belongs to this
        // stream alone.
        cmd.ClearSendQueue();
        QueueHead();
        std::size_t at = 0;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            const int n = c.pieces[i];
            EXPECT_EQ(cmd.Assemble(c.stream.data() + at, n), c.results[i]) << "piece " << i;
            at += static_cast<std::size_t>(n);
        }
        EXPECT_EQ(cmd.LastOutcome(), c.outcome);
    }
}

// Corrupts the acknowledge in two ways: one bit of the check byte at index 14 is flipped, and the
// 0xAA at index 15 becomes 0xAB. In both cases the frame is rejected, the head stays queued, and a
// good acknowledge fed straight afterwards is found and pops it.
TEST_F(KtvCommandTest, BadFramesKeepTheHeadAndTheSearchGoesOn) {
    Bytes badSum = AckReply();
    badSum[14] ^= 0x01;
    Bytes badEnd = AckReply();
    badEnd[15] = 0xAB;
    for (const Bytes& bad : {badSum, badEnd}) {
        cmd.ClearSendQueue();
        SendItemPtr head = QueueHead();
        EXPECT_FALSE(Feed(bad));
        EXPECT_EQ(cmd.LastOutcome(), ReplyOutcome::BadFrame);
        EXPECT_EQ(cmd.Head(), head);
        EXPECT_TRUE(Feed(AckReply()));
        EXPECT_EQ(cmd.Count(), 0);
    }
}

// Two acknowledges arrive in one 32-byte piece, but only one queued item is popped. The second
// frame's bytes in that piece are not dispatched.
TEST_F(KtvCommandTest, OnlyOneFramePerPiece) {
    QueueHead();
    QueueHead();
    const Bytes two = Concat({AckReply(), AckReply()});
    EXPECT_TRUE(Feed(two));
    EXPECT_EQ(cmd.Count(), 1);
}

// The 1000-byte payload declares a 1016-byte frame. Neither 400-byte piece may complete it or
// touch the head, and the first piece already reports Oversize.
TEST_F(KtvCommandTest, OversizeLengthsNeverWritePastTheFrameBuffer) {
    // A declared payload of 1000 bytes, fed as full 400-byte pieces.
    Bytes huge = Reply(0x53, 0, 4, 0, 0x77, Bytes(1000, 0x55));
    SendItemPtr head = QueueHead();
    EXPECT_FALSE(cmd.Assemble(huge.data(), 400));
    EXPECT_EQ(cmd.LastOutcome(), ReplyOutcome::Oversize);
    EXPECT_FALSE(cmd.Assemble(huge.data() + 400, 400));
    EXPECT_EQ(cmd.Head(), head);
    // The longest frame that fits (387 payload bytes) is taken; the search resumed before it.
    const Bytes largest = Data(0, 9, 99, 0, Pattern(387, 5));
    ASSERT_EQ(largest.size(), 403u);
    // Only the three sync bytes come first. The start must then be found across the piece
    // boundary, and 3 + 400 = 403 bytes finish the largest frame exactly.
    EXPECT_FALSE(cmd.Assemble(largest.data(), 3));
    EXPECT_TRUE(cmd.Assemble(largest.data() + 3, 400));
    EXPECT_EQ(cmd.Count(), 0);
}

// Leaves 300 bytes of a 312-byte frame buffered. A full 400-byte piece then follows: its first 12
// bytes end the frame and the other 388 are filler. The row must still arrive intact at
// OutputRowStart(1), copied from the payload, which starts at frame index 14.
TEST_F(KtvCommandTest, FullPieceAfterAPartialFrameStaysInBounds) {
    const Bytes row = Data(0, 4, 1, 0x77, Pattern(296, 9));
    QueueHead();
    EXPECT_FALSE(cmd.Assemble(row.data(), 300));
    Bytes rest(400, 0x5A);
    std::memcpy(rest.data(), row.data() + 300, row.size() - 300);
    EXPECT_TRUE(cmd.Assemble(rest.data(), 400));
    EXPECT_EQ(0, std::memcmp(LiveParameterImage + OutputRowStart(1), row.data() + 14, 296));
}

// Byte 0 of each HID report is not frame data, so the acknowledge is copied from index 1. After
// the feed, every byte from index 1 on must read zero, which shows the consumed bytes were cleared
// out of the caller's report.
TEST_F(KtvCommandTest, FeedsTakeTheirBytesOutOfTheSourceBuffers) {
    const Bytes ack = AckReply();
    QueueHead();
    std::uint8_t report[HidReportSize] = {};
    std::memcpy(report + 1, ack.data(), ack.size());
    EXPECT_TRUE(cmd.FeedUsbReport(report, HidReportSize));
    for (int i = 1; i < HidReportSize; ++i)
        EXPECT_EQ(report[i], 0);
    // A null report and a zero-length report are both expected to return true.
    EXPECT_TRUE(cmd.FeedUsbReport(nullptr, 65));   // read handle not open
    EXPECT_TRUE(cmd.FeedUsbReport(report, 0));

    QueueHead();
    // The network path reads from the shared NetReceiveBuffer and is given only a count. Its first
    // byte reads zero afterwards, so the bytes were taken out of that buffer.
    std::memcpy(NetReceiveBuffer.data(), ack.data(), ack.size());
    EXPECT_TRUE(cmd.FeedNetworkBytes(static_cast<int>(ack.size())));
    EXPECT_EQ(NetReceiveBuffer[0], 0);
    EXPECT_EQ(cmd.Count(), 0);

    QueueHead();
    bool last = false;
    // Serial input arrives one byte at a time; only the final 0xAA completes the frame, so the
    // last call's result is the one checked.
    for (std::uint8_t b : ack)
        last = cmd.FeedSerialByte(b);
    EXPECT_TRUE(last);
    EXPECT_EQ(cmd.Count(), 0);
}

// ---------------------------------------------------------------------------------------------
// Dispatch

TEST_F(KtvCommandTest, AnswersCompleteRepeatOrKeepTheHead) {
    // popped means the head was retired and removed. refused is the head's own refused flag.
    // rewound applies only to a kept head: its send position returns to 0 so the whole frame goes
    // out again, instead of staying at 24 where one piece left it.
    struct Case {
        const char* name;
        Bytes reply;
        bool result;
        ReplyOutcome outcome;
        bool popped;
        bool refused;
        bool rewound;
    };
    // Per the cases: a refusal returns false and rewinds; an unknown command or a class 5 data
    // reply keeps and rewinds the head; an empty data reply keeps it without rewinding. Stored
    // class 1 and 2 data, an unknown system item and item 204 outside the handshake all complete
    // it.
    const Case cases[] = {
        {"acknowledge", AckReply(), true, ReplyOutcome::Acknowledged, true, false, false},
        {"refused", Reply(0x52, 0, 4, 3, 5, {}), false, ReplyOutcome::Refused, false, true, true},
        {"unknown command", Reply(0x54, 0, 4, 3, 5, {}), true, ReplyOutcome::UnknownCommand,
         false, false, true},
        {"data of class 1", Data(0, 1, 0, 0x77, Pattern(112, 1)), true,
         ReplyOutcome::DataStored, true, false, false},
        {"data of class 2", Data(0, 2, 0, 0x77, Pattern(96, 1)), true, ReplyOutcome::DataStored,
         true, false, false},
        {"data of class 5", Data(0, 5, 0, 0x77, Pattern(8, 1)), true, ReplyOutcome::DataKept,
         false, false, true},
        {"data without payload", Data(0, 4, 0, 0x77, {}), true, ReplyOutcome::EmptyReply, false,
         false, false},
        {"unknown system item", Data(0, 9, 99, 0, Pattern(8, 1)), true,
         ReplyOutcome::DataStored, true, false, false},
        {"item 204 outside the handshake", Data(0, 9, 204, 0, {0}), true,
         ReplyOutcome::DataStored, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cmd.ClearSendQueue();
        SendItemPtr head = QueueHead();
        std::uint8_t report[HidReportSize];
        // Takes one HID piece from the head, as a send would. Its send position then reads 24, and
        // a rewind shows as 0.
        head->NextHidPiece(report);   // sent once
        const Bytes before(LiveParameterImage, LiveParameterImage + ImageSize);
        EXPECT_EQ(Feed(c.reply), c.result);
        EXPECT_EQ(cmd.LastOutcome(), c.outcome);
        EXPECT_EQ(cmd.Count(), c.popped ? 0 : 1);
        EXPECT_EQ(head->IsRetired(), c.popped);
        EXPECT_EQ(head->IsRefused(), c.refused);
        if (!c.popped) {
            EXPECT_EQ(head->GetSendPosition(), c.rewound ? 0 : 24);
        }
        // No case alters the live image, so class 1 and 2 payloads and the unknown system item are
        // stored elsewhere or not at all.
        EXPECT_TRUE(std::equal(before.begin(), before.end(), LiveParameterImage));
        // The search restarted: the next answer is found.
        cmd.ClearSendQueue();
        QueueHead();
        EXPECT_TRUE(Feed(AckReply()));
    }
}

// A class 9 reply for item 4 with no payload sets EmptyReplySeen to 1 and posts WM_EMPTY_REPLY
// with zero parameters.
TEST_F(KtvCommandTest, EmptyReplyStopsParameterSteps) {
    QueueHead();
    Feed(Data(0, 9, 4, 0, {}));
    EXPECT_EQ(EmptyReplySeen.load(), 1);
    EXPECT_EQ(port.Posted(), (std::vector<Message>{{WM_EMPTY_REPLY, 0, 0, false}}));
}

TEST_F(KtvCommandTest, RowRepliesLandInTheImageTheReadAskedFor) {
    struct Case {
        const char* name;
        int slot, dataClass, channel, item;
        std::uint8_t* image;   // where the row goes
        std::vector<Message> messages;
    };
    // Slot 0 writes the live image, and slot s with item 0x77 writes preset image s - 1. Item 0x00
    // sends a preset's row into the live image and posts WM_ROWS_READ_DONE with the slot as its
    // first parameter. In these cases only output row 11 posts anything: live and item 0x00 post
    // read-done, and preset 6 posts WM_PRESETS_READ_DONE 6.
    const Case cases[] = {
        {"live output row 11", 0, 4, 11, 0x77, LiveParameterImage,
         {{WM_ROWS_READ_DONE, 0, 0, false}}},
        {"preset 3 output row 11", 3, 4, 11, 0x77, PresetImages + 2 * ImageSize, {}},
        {"preset 3 into live, row 11", 3, 4, 11, 0x00, LiveParameterImage,
         {{WM_ROWS_READ_DONE, 3, 0, false}}},
        {"preset 6 output row 11", 6, 4, 11, 0x77, PresetImages + 5 * ImageSize,
         {{WM_PRESETS_READ_DONE, 6, 0, false}}},
        {"preset 1 output row 5", 1, 4, 5, 0x77, PresetImages, {}},
        {"live music row 3", 0, 3, 3, 0x77, LiveParameterImage, {}},
        {"preset 2 music row 0", 2, 3, 0, 0x77, PresetImages + ImageSize, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.Clear();
        std::memset(LiveParameterImage, 0x11, ImageSize);
        std::memset(PresetImages, 0x22, sizeof PresetImages);
        // Output rows (class 4) are 296 bytes at OutputRowStart, and music rows (class 3) are 288
        // bytes at InputRowStart.
        const int size = c.dataClass == 4 ? 296 : 288;
        const int at = c.dataClass == 4 ? OutputRowStart(c.channel) : InputRowStart(c.channel);
        // Seeding with channel + 1 gives each row distinct content, so a row written at the wrong
        // channel would not match.
        const Bytes row = Pattern(size, c.channel + 1);
        QueueHead();
        EXPECT_TRUE(Feed(Data(c.slot, c.dataClass, c.channel, c.item, row)));
        EXPECT_EQ(cmd.Count(), 0);
        EXPECT_EQ(0, std::memcmp(c.image + at, row.data(), static_cast<std::size_t>(size)));
        // Nothing around the row changed.
        EXPECT_EQ(c.image[at - 1], c.image == LiveParameterImage ? 0x11 : 0x22);
        // A row may end on the image's last byte; in that case there is no following byte to
        // inspect.
        if (at + size < ImageSize) {
            EXPECT_EQ(c.image[at + size], c.image == LiveParameterImage ? 0x11 : 0x22);
        }
        EXPECT_EQ(port.Posted(), c.messages);
    }
}

// A payload shorter than the row copies only its own bytes: after 20 bytes, byte 20 keeps 0x11. A
// 300-byte payload into a 288-byte music row is cut to the row, so the first byte at
// InputRowStart(1) stays 0x11.
TEST_F(KtvCommandTest, RowCopiesTakeThePayloadLengthUpToTheRowSize) {
    QueueHead();
    Feed(Data(0, 3, 0, 0x77, Pattern(20, 1)));
    EXPECT_EQ(LiveParameterImage[InputRowStart(0) + 19], Pattern(20, 1)[19]);
    EXPECT_EQ(LiveParameterImage[InputRowStart(0) + 20], 0x11);
    QueueHead();
    Feed(Data(0, 3, 0, 0x77, Pattern(300, 2)));   // longer than the row
    EXPECT_EQ(LiveParameterImage[InputRowStart(1)], 0x11);
}

TEST_F(KtvCommandTest, DeviceIndexesOutsideTheTablesWriteNothing) {
    const Bytes liveBefore(LiveParameterImage, LiveParameterImage + ImageSize);
    const Bytes presetsBefore(PresetImages, PresetImages + sizeof PresetImages);
    // A current preset of 2 is set first, so an out-of-range preset reply that wrote anyway would
    // change it.
    SystemRows.currentPreset = 2;
    struct Case {
        const char* name;
        Bytes reply;
    };
    // Each case carries an index beyond its table: output channel 12 or 255, music channel 4, a
    // name for slot 7, current preset 9. The head is still retired, yet no image byte and no
    // current preset changes.
    const Case cases[] = {
        {"output channel 12", Data(6, 4, 12, 0x77, Pattern(296, 1))},
        {"output channel 255 live", Data(0, 4, 255, 0, Pattern(296, 1))},
        {"music channel 4", Data(0, 3, 4, 0x77, Pattern(288, 1))},
        {"preset name of slot 7", Data(7, 9, 0, 0, Pattern(15, 'A'))},
        {"current preset 9", Data(0, 9, 52, 0, {9})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendItemPtr head = QueueHead();
        EXPECT_TRUE(Feed(c.reply));
        EXPECT_TRUE(head->IsRetired());   // answered: the request is complete
    }
    EXPECT_TRUE(std::equal(liveBefore.begin(), liveBefore.end(), LiveParameterImage));
    EXPECT_TRUE(std::equal(presetsBefore.begin(), presetsBefore.end(), PresetImages));
    EXPECT_EQ(SystemRows.currentPreset, 2);

    // Free-length system items store at most what their tables hold.
    SystemRowSet rowsBefore = SystemRows;
    QueueHead();
    // Item 3 with 100 bytes keeps 30 of them in PollStatusBlock: index 29 matches, and the posted
    // WM_SYSTEM_BLOCK_RECEIVED carries 30 as its second parameter.
    Feed(Data(0, 9, 3, 0, Pattern(100, 1)));
    EXPECT_EQ(PollStatusBlock[29], Pattern(100, 1)[29]);
    EXPECT_EQ(port.Posted().back(), (Message{WM_SYSTEM_BLOCK_RECEIVED, 0, 30, false}));
    QueueHead();
    // The 200-byte mode table reply stores ModeTableSize bytes and leaves inputRow as it was. A
    // 40-byte version then fills VersionTextSize bytes and leaves the mode table unchanged.
    Feed(Data(0, 9, 64, 0, Pattern(200, 3)));
    EXPECT_EQ(0, std::memcmp(SystemRows.modeTable, Pattern(200, 3).data(), ModeTableSize));
    EXPECT_EQ(0, std::memcmp(SystemRows.inputRow, rowsBefore.inputRow, SystemRowSize));
    QueueHead();
    Feed(Data(0, 9, 4, 0, Pattern(40, 'a')));
    EXPECT_EQ(0, std::memcmp(SystemRows.versionText, Pattern(40, 'a').data(), VersionTextSize));
    EXPECT_EQ(0, std::memcmp(SystemRows.modeTable, Pattern(200, 3).data(), ModeTableSize));
}

TEST_F(KtvCommandTest, SystemItemRepliesFillSystemRows) {
    struct Case {
        int item;
        std::uint8_t* row;
        int size;
        std::vector<Message> messages;
    };
    // The input, level and option rows take 8 bytes and post nothing. Each speaker-type row posts
    // WM_SYSTEM_ROWS_CHANGED with 0 or 1 and the flag set. The 98-byte mode table posts it with 0
    // and the flag clear.
    const Case cases[] = {
        {SysInputRow, SystemRows.inputRow, 8, {}},
        {SysLevelRow, SystemRows.levelRow, 8, {}},
        {SysOptionRow, SystemRows.optionRow, 8, {}},
        {SysSpeakerTypes1, SystemRows.speakerRow1, 8, {{WM_SYSTEM_ROWS_CHANGED, 0, 0, true}}},
        {SysSpeakerTypes2, SystemRows.speakerRow2, 8, {{WM_SYSTEM_ROWS_CHANGED, 1, 0, true}}},
        {SysModeTable, SystemRows.modeTable, 98, {{WM_SYSTEM_ROWS_CHANGED, 0, 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        port.Clear();
        // Seeding with the item number gives each row its own bytes.
        const Bytes payload = Pattern(c.size, c.item);
        QueueHead();
        EXPECT_TRUE(Feed(Data(0, 9, c.item, 0, payload)));
        EXPECT_EQ(cmd.Count(), 0);
        EXPECT_EQ(0, std::memcmp(c.row, payload.data(), static_cast<std::size_t>(c.size)));
        EXPECT_EQ(port.Posted(), c.messages);
    }
}

TEST_F(KtvCommandTest, VersionReplyIsStoredAndReported) {
    const std::string version = "VURI-BV1.00";
    // The version text is pre-filled with spaces, so the zero expected at index 11 shows a
    // terminator written right after the 11 received characters.
    std::memset(SystemRows.versionText, ' ', VersionTextSize);
    QueueHead();
    EXPECT_TRUE(Feed(Data(0, 9, 4, 0, Bytes(version.begin(), version.end()))));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(SystemRows.versionText), 11), version);
    EXPECT_EQ(SystemRows.versionText[11], 0);
    EXPECT_EQ(port.Posted(), (std::vector<Message>{{WM_VERSION_RECEIVED, 0, 0, false}}));
}

// A name for slot 2 goes to the start of preset image 1. Of the 15 bytes sent, 13 are kept, bytes
// 13 and 14 are set to zero, and byte 15 keeps its 'x'.
TEST_F(KtvCommandTest, PresetNameReplyKeepsThirteenBytesAndClearsTwo) {
    std::memset(PresetImages + ImageSize, 'x', 16);
    QueueHead();
    EXPECT_TRUE(Feed(Data(2, 9, 0, 0, Bytes(15, 'N'))));
    const std::uint8_t* name = PresetImages + ImageSize;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name), 13), std::string(13, 'N'));
    EXPECT_EQ(name[13], 0);
    EXPECT_EQ(name[14], 0);
    EXPECT_EQ(name[15], 'x');
    // Slot 0 names the live image.
    QueueHead();
    Feed(Data(0, 9, 0, 0, Bytes(15, 'L')));
    EXPECT_EQ(LiveParameterImage[0], 'L');
    EXPECT_EQ(LiveParameterImage[13], 0);
}

// Current preset 4 copies the name from preset image 3 into the live image: 15 bytes are copied,
// so the live image's 16th byte '!' survives. A value of 0 sets the current preset to 0 and leaves
// the live name as it was.
TEST_F(KtvCommandTest, CurrentPresetReplyCopiesThatPresetsName) {
    std::memcpy(PresetImages + 3 * ImageSize, "Preset four name", 16);
    std::memcpy(LiveParameterImage, "Live name here!!", 16);
    QueueHead();
    Feed(Data(0, 9, 52, 0, {4}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(LiveParameterImage), 16),
              std::string("Preset four nam!"));
    EXPECT_EQ(SystemRows.currentPreset, 4);
    QueueHead();
    Feed(Data(0, 9, 52, 0, {0}));
    EXPECT_EQ(SystemRows.currentPreset, 0);
    EXPECT_EQ(LiveParameterImage[0], 'P');
}

TEST_F(KtvCommandTest, HandshakeAcceptsOnlyItsOwnAnswer) {
    struct Case {
        const char* name;
        Bytes reply;
        bool popped;
        int pendingAfter;
    };
    // While the handshake flag is set, only a class 9 item 204 reply with exactly one zero byte
    // retires the head and clears the flag. Any other handshake reply and a version reply keep
    // both. An acknowledge pops the head but leaves the flag at 1, and no case posts a message.
    const Case cases[] = {
        {"handshake answer", Data(0, 9, 204, 0, {0}), true, 0},
        {"handshake with byte 1", Data(0, 9, 204, 0, {1}), false, 1},
        {"handshake with two bytes", Data(0, 9, 204, 0, {0, 0}), false, 1},
        {"version before the handshake", Data(0, 9, 4, 0, Pattern(11, 'V')), false, 1},
        {"acknowledge", AckReply(), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cmd.ClearSendQueue();
        port.Clear();
        // The flag is set before each case, because an accepted answer clears it.
        StateFlags[StateHandshakePending].store(1);
        SendItemPtr head = QueueHead();
        EXPECT_TRUE(Feed(c.reply));
        EXPECT_EQ(head->IsRetired(), c.popped);
        EXPECT_EQ(StateFlags[StateHandshakePending].load(), c.pendingAfter);
        EXPECT_TRUE(port.Posted().empty());
    }
}

TEST_F(KtvCommandTest, ProgressStepRunsBeforeTheCommandIsLookedAt) {
    struct Case {
        const char* name;
        int progress;
        bool lastWrite, lastRead;
        Bytes reply;
        std::vector<Message> messages;
    };
    // A progress number other than 0 posts WM_TRANSFER_PROGRESS with that number; 0 posts nothing,
    // even as the last of a write batch. The end of a write batch posts WM_TRANSFER_STEP 0, 1 and
    // the end of a read batch 0, 0. Both come before the reply's own message, and the write step
    // is posted even when the reply is a refusal.
    const Case cases[] = {
        {"uncounted", 0, true, false, AckReply(), {}},
        {"counted", 7, false, false, AckReply(), {{WM_TRANSFER_PROGRESS, 7, 0, false}}},
        {"last of a write batch, refused", 12, true, false, Reply(0x52, 0, 4, 0, 0, {}),
         {{WM_TRANSFER_PROGRESS, 12, 0, false}, {WM_TRANSFER_STEP, 0, 1, false}}},
        {"last of a read batch", 28, false, true, Data(0, 4, 11, 0x77, Pattern(296, 1)),
         {{WM_TRANSFER_PROGRESS, 28, 0, false},
          {WM_TRANSFER_STEP, 0, 0, false},
          {WM_ROWS_READ_DONE, 0, 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cmd.ClearSendQueue();
        port.Clear();
        SendItemPtr head = QueueHead();
        head->SetProgressNumber(c.progress);
        head->SetLastOfWriteBatch(c.lastWrite);
        head->SetLastOfReadBatch(c.lastRead);
        Feed(c.reply);
        EXPECT_EQ(port.Posted(), c.messages);
    }
}

TEST_F(KtvCommandTest, FirmwarePacketsReportThroughTheirOwnHandler) {
    int calls = 0;
    int code = 0;
    // With a firmware step set, the progress report goes to this handler once, with the packet
    // itself. The port receives nothing, even though the progress number is 3.
    cmd.SetFirmwareProgressHandler([&](const CSendData& packet) {
        ++calls;
        code = packet.GetFirmwareStep();
    });
    SendItemPtr head = QueueHead();
    head->SetProgressNumber(3);
    head->SetFirmwareStep(';');
    Feed(AckReply());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(code, ';');
    EXPECT_TRUE(port.Posted().empty());
}

// The speaker rows are sent to the view and waited for; the handler queues frames under SendLock
// (here from another thread, as the UI would), so the worker must hold no lock meanwhile, and the
// head is removed only after the handler returned.
TEST_F(KtvCommandTest, SpeakerRowsHandlerRunsWithoutTheLockBeforeThePop) {
    SendItemPtr head = QueueHead();
    bool lockFree = false;
    bool headStillQueued = false;
    port.OnSend([&] {
        std::thread ui([&] {
            // try_to_lock keeps the helper thread from blocking: owns_lock is false exactly when
            // another thread holds SendLock. A recursive mutex held by the worker would still
            // refuse this separate thread.
            std::unique_lock<std::recursive_mutex> hold(SendLock, std::try_to_lock);
            lockFree = hold.owns_lock();
            if (lockFree)
                cmd.PushSendItem(BuildSystemWriteFrame(SysPresetName, 0));
        });
        // The helper is joined inside the send callback, so the lock check and the push are done
        // before the handler returns and before the head is popped.
        ui.join();
        headStillQueued = cmd.Head() == head;
    });
    EXPECT_TRUE(Feed(Data(0, 9, SysSpeakerTypes1, 0, Pattern(8, 1))));
    EXPECT_TRUE(lockFree);
    EXPECT_TRUE(headStillQueued);
    EXPECT_TRUE(head->IsRetired());
    ASSERT_EQ(cmd.Count(), 1);
    // The frame queued from the helper thread is the only one left. System frames carry their item
    // at index 8, the same place Data puts a class 9 item.
    EXPECT_EQ(cmd.Head()->GetFrame()[8], SysPresetName);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Against the simulated device: what the builders send, it understands, and what it answers, the
// reply path takes.

namespace {

class WithSimulatedDevice : public KtvCommandTest {
protected:
    // Sends the head to the device and feeds its answer back as HID reports would carry it.
    ReplyOutcome Exchange() {
        // BeginTransaction hands out the head for sending. With nothing queued, the exchange ends
        // at Waiting and feeds nothing.
        SendItemPtr item = cmd.BeginTransaction();
        EXPECT_TRUE(item);
        if (!item)
            return ReplyOutcome::Waiting;
        // The simulated device parses the exact bytes sent and returns zero or more replies.
        std::vector<devsim::SimReply> replies = device.Receive(item->GetFrame(),
                                                               static_cast<std::size_t>(item->GetLength()));
        for (const devsim::SimReply& r : replies) {
            // Each reply is cut into HidPieceSize chunks, each copied from index 1 of a zeroed
            // report. Feeding that reply stops at the first report that completes a frame.
            for (std::size_t off = 0; off < r.bytes.size(); off += HidPieceSize) {
                std::uint8_t report[HidReportSize] = {};
                const std::size_t n = std::min<std::size_t>(HidPieceSize, r.bytes.size() - off);
                std::memcpy(report + 1, r.bytes.data() + off, n);
                if (cmd.FeedUsbReport(report, HidReportSize))
                    break;
            }
        }
        cmd.EndTransaction();
        return cmd.LastOutcome();
    }
    devsim::SimDevice device;
};

TEST_F(WithSimulatedDevice, RowsWrittenAndReadBackMatchByteForByte) {
    // Gives every live byte a position-dependent value, (i * 13 + 1) % 256: byte 0 is 1 and byte
    // 20 is 5. Any shifted or swapped row then fails the comparison.
    for (int i = 0; i < ImageSize; ++i)
        LiveParameterImage[i] = static_cast<std::uint8_t>((i * 13 + 1) % 256);
    const Bytes written(LiveParameterImage, LiveParameterImage + ImageSize);
    struct Row {
        int dataClass, channel;
    };
    std::vector<Row> rows;
    for (int c = 0; c < InputRowCount; ++c)
        rows.push_back({ClassMusic, c});
    for (int c = 0; c < OutputRowCount; ++c)
        rows.push_back({ClassOutput, c});

    // Writes every music and output row of slot 0; each write must be acknowledged.
    for (const Row& r : rows) {
        cmd.PushSendItem(BuildBlockWriteFrame(0, r.dataClass, r.channel, true));
        EXPECT_EQ(Exchange(), ReplyOutcome::Acknowledged);
    }
    // Zeroes everything from InputRowOffset on, so the values checked after the reads can only
    // come from the device's answers.
    std::memset(LiveParameterImage + InputRowOffset, 0, ImageSize - InputRowOffset);
    for (const Row& r : rows) {
        cmd.PushSendItem(BuildBlockReadFrame(0, r.dataClass, r.channel, false));
        EXPECT_EQ(Exchange(), ReplyOutcome::DataStored);
    }
    EXPECT_EQ(cmd.Count(), 0);
    EXPECT_TRUE(std::equal(written.begin() + InputRowOffset, written.end(),
                           LiveParameterImage + InputRowOffset));
    // The last read posts WM_ROWS_READ_DONE 0. An empty Violations list means the device accepted
    // every frame the builders produced.
    EXPECT_EQ(port.Posted().back(), (Message{WM_ROWS_READ_DONE, 0, 0, false}));
    EXPECT_TRUE(device.Violations().empty());
}

TEST_F(WithSimulatedDevice, HandshakeVersionAndRefusal) {
    StateFlags[StateHandshakePending].store(1);
    cmd.PushSendItem(BuildSystemReadFrame(SysHandshake, 0));
    // The handshake read completes as stored data and clears the pending flag the test set
    // beforehand.
    EXPECT_EQ(Exchange(), ReplyOutcome::DataStored);
    EXPECT_EQ(StateFlags[StateHandshakePending].load(), 0);

    cmd.PushSendItem(BuildSystemReadFrame(SysVersion, 0));
    EXPECT_EQ(Exchange(), ReplyOutcome::DataStored);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(SystemRows.versionText), 6), "VURI-B");

    // The device refuses the next frame once. The write stays at the head, marked refused, and the
    // second exchange resends it and gets an acknowledge.
    device.RefuseNext(1);
    SendItemPtr write = BuildItemWriteFrame(ClassOutput, 3, 5);
    cmd.PushSendItem(write);
    EXPECT_EQ(Exchange(), ReplyOutcome::Refused);
    EXPECT_TRUE(write->IsRefused());
    EXPECT_EQ(cmd.Head(), write);
    EXPECT_EQ(Exchange(), ReplyOutcome::Acknowledged);
    EXPECT_EQ(cmd.Count(), 0);
    EXPECT_TRUE(device.Violations().empty());
}

}  // namespace
