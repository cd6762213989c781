// The send queue: HID pieces of the head frame, pop and clear, and the item in flight surviving a
// clear without its late answer touching newer items.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "core/reset_all.h"
#include "link/ktv_command.h"
#include "model/shared_state.h"
#include "protocol/device_frame.h"
#include "protocol/send_data.h"

namespace {

SendItemPtr ItemOfLength(int length, std::uint8_t seed = 1) {
    auto item = std::make_shared<CSendData>();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(seed + i);
    EXPECT_TRUE(item->SetFrame(bytes.data(), length));
    return item;
}

// An acknowledgement as the device sends it: request header echoed, no payload.
std::vector<std::uint8_t> Ack() {
    std::vector<std::uint8_t> f = {0x78, 0x78, 0x78, 0xEE, 0x51, 0x01, 0x00, 0x04,
                                   0x03, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0xAA};
    std::uint8_t sum = 0;
    for (int i = 4; i <= 13; ++i)
        sum ^= f[static_cast<std::size_t>(i)];
    f[14] = sum;
    return f;
}

TEST(SendDataTest, ShortFrameTravelsInOneReport) {
    SendItemPtr item = ItemOfLength(24);
    std::array<std::uint8_t, HidReportSize> report;
    report.fill(0xCC);
    ASSERT_TRUE(item->NextHidPiece(report.data()));
    EXPECT_EQ(report[0], 0);
    EXPECT_EQ(0, std::memcmp(report.data() + 1, item->GetFrame(), 24));
    for (int i = 25; i < HidReportSize; ++i)
        EXPECT_EQ(report[static_cast<std::size_t>(i)], 0) << i;
    report.fill(0xCC);
    EXPECT_FALSE(item->NextHidPiece(report.data()));
    EXPECT_EQ(report[1], 0xCC);  // untouched once the frame has gone
}

TEST(SendDataTest, OutputRowTravelsInFivePieces) {
    SendItemPtr item = ItemOfLength(312, 7);
    std::array<std::uint8_t, HidReportSize> report{};
    const int sizes[] = {64, 64, 64, 64, 56};
    int offset = 0;
    for (int piece = 0; piece < 5; ++piece) {
        SCOPED_TRACE(piece);
        ASSERT_TRUE(item->NextHidPiece(report.data()));
        EXPECT_EQ(0, std::memcmp(report.data() + 1, item->GetFrame() + offset,
                                 static_cast<std::size_t>(sizes[piece])));
        for (int i = 1 + sizes[piece]; i < HidReportSize; ++i)
            EXPECT_EQ(report[static_cast<std::size_t>(i)], 0);
        offset += sizes[piece];
    }
    EXPECT_FALSE(item->NextHidPiece(report.data()));
}

TEST(SendDataTest, RewindAfterTwoPiecesStartsAgainAtFrameByteZero) {
    SendItemPtr item = ItemOfLength(312, 7);
    std::array<std::uint8_t, HidReportSize> report{};
    ASSERT_TRUE(item->NextHidPiece(report.data()));
    ASSERT_TRUE(item->NextHidPiece(report.data()));
    EXPECT_EQ(report[1], item->GetFrame()[64]);
    item->Rewind();
    ASSERT_TRUE(item->NextHidPiece(report.data()));
    EXPECT_EQ(0, std::memcmp(report.data() + 1, item->GetFrame(), 64));
    EXPECT_EQ(item->GetSendPosition(), 64);
}

TEST(SendDataTest, FramesLargerThanTheItemAreRefused) {
    CSendData item;
    std::vector<std::uint8_t> big(CSendData::MaxFrameSize + 1, 1);
    EXPECT_FALSE(item.SetFrame(big.data(), static_cast<int>(big.size())));
    EXPECT_EQ(item.GetLength(), 0);
    EXPECT_FALSE(item.SetLength(-1));
    EXPECT_FALSE(item.SetFrame(nullptr, 5));
    EXPECT_TRUE(item.SetFrame(big.data(), CSendData::MaxFrameSize));
}

class SendQueueTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    CKTVCommand cmd;
};

TEST_F(SendQueueTest, FirstInFirstOutAndPopOfEmptyDoesNothing) {
    cmd.Pop();
    EXPECT_EQ(cmd.Count(), 0);
    EXPECT_FALSE(cmd.Head());
    cmd.PushSendItem(nullptr);
    EXPECT_EQ(cmd.Count(), 0);

    SendItemPtr a = ItemOfLength(24, 1), b = ItemOfLength(24, 2), c = ItemOfLength(24, 3);
    cmd.PushSendItem(a);
    cmd.PushSendItem(b);
    cmd.PushSendItem(c);
    EXPECT_EQ(cmd.Count(), 3);
    EXPECT_EQ(cmd.Head(), a);
    cmd.Pop();
    EXPECT_TRUE(a->IsRetired());
    EXPECT_FALSE(b->IsRetired());
    EXPECT_EQ(cmd.Head(), b);
    EXPECT_EQ(cmd.Count(), 2);
}

TEST_F(SendQueueTest, RewindAndRefusedActOnTheHeadOnly) {
    cmd.RewindHead();
    cmd.MarkHeadRefused();  // empty: nothing happens
    SendItemPtr a = ItemOfLength(100), b = ItemOfLength(100);
    cmd.PushSendItem(a);
    cmd.PushSendItem(b);
    std::array<std::uint8_t, HidReportSize> report{};
    a->NextHidPiece(report.data());
    b->NextHidPiece(report.data());
    cmd.RewindHead();
    cmd.MarkHeadRefused();
    EXPECT_EQ(a->GetSendPosition(), 0);
    EXPECT_TRUE(a->IsRefused());
    EXPECT_EQ(b->GetSendPosition(), 64);
    EXPECT_FALSE(b->IsRefused());
}

TEST_F(SendQueueTest, ClearRetiresEveryItemAndRestartsTheReplySearch) {
    SendItemPtr a = ItemOfLength(24), b = ItemOfLength(24);
    cmd.PushSendItem(a);
    cmd.PushSendItem(b);
    // Half a frame arrives, then the queue is cleared.
    const std::vector<std::uint8_t> ack = Ack();
    EXPECT_FALSE(cmd.Assemble(ack.data(), 8));
    cmd.ClearSendQueue();
    EXPECT_EQ(cmd.Count(), 0);
    EXPECT_TRUE(a->IsRetired());
    EXPECT_TRUE(b->IsRetired());
    // The rest of the old frame is not taken as a frame; a whole new one is.
    EXPECT_FALSE(cmd.Assemble(ack.data() + 8, static_cast<int>(ack.size()) - 8));
    SendItemPtr c = ItemOfLength(24);
    cmd.PushSendItem(c);
    EXPECT_TRUE(cmd.Assemble(ack.data(), static_cast<int>(ack.size())));
    EXPECT_EQ(cmd.Count(), 0);
    EXPECT_TRUE(c->IsRetired());
}

// The UI clears the queue and appends new frames while the worker waits for the answer to the
// item it sent: the late answer must not complete a frame that was never sent.
TEST_F(SendQueueTest, LateAnswerAfterClearLeavesNewItemsQueued) {
    SendItemPtr sent = ItemOfLength(24, 1);
    cmd.PushSendItem(sent);
    SendItemPtr inFlight = cmd.BeginTransaction();
    ASSERT_EQ(inFlight, sent);

    cmd.ClearSendQueue();
    SendItemPtr fresh = ItemOfLength(24, 2);
    cmd.PushSendItem(fresh);

    const std::vector<std::uint8_t> ack = Ack();
    cmd.Assemble(ack.data(), static_cast<int>(ack.size()));
    EXPECT_EQ(cmd.LastOutcome(), ReplyOutcome::Acknowledged);
    cmd.EndTransaction();

    EXPECT_EQ(cmd.Count(), 1);
    EXPECT_EQ(cmd.Head(), fresh);
    EXPECT_FALSE(fresh->IsRetired());
    EXPECT_TRUE(inFlight->IsRetired());  // the worker must not send it again
    EXPECT_EQ(inFlight->GetLength(), 24);  // and it is still valid to look at

    // The next transaction carries the new item as usual.
    EXPECT_EQ(cmd.BeginTransaction(), fresh);
    EXPECT_TRUE(cmd.Assemble(ack.data(), static_cast<int>(ack.size())));
    cmd.EndTransaction();
    EXPECT_EQ(cmd.Count(), 0);
}

// The UI appends groups of frames under SendLock while the worker runs its turns (count, append
// when empty, take the head, pop). A group is never split by a worker item.
TEST_F(SendQueueTest, GroupsHeldUnderTheLockStayTogether) {
    constexpr int Groups = 200;
    constexpr int GroupSize = 5;
    std::atomic<bool> done{false};
    std::vector<int> order;  // seeds in sending order; worker items are 0

    std::thread worker([&] {
        while (!done.load() || cmd.Count() > 0) {
            if (cmd.Count() == 0)
                cmd.PushSendItem(ItemOfLength(24, 0));
            SendItemPtr item = cmd.BeginTransaction();
            if (item)
                order.push_back(item->GetFrame()[0]);
            cmd.Pop();
            cmd.EndTransaction();
        }
    });
    for (int g = 0; g < Groups; ++g) {
        std::lock_guard<std::recursive_mutex> hold(SendLock);
        for (int k = 0; k < GroupSize; ++k)
            cmd.PushSendItem(ItemOfLength(24, static_cast<std::uint8_t>(1 + k)));
    }
    done.store(true);
    worker.join();

    int groups = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] != 1)
            continue;
        ASSERT_LE(i + GroupSize, order.size());
        for (int k = 0; k < GroupSize; ++k)
            ASSERT_EQ(order[i + static_cast<std::size_t>(k)], 1 + k) << "group split at " << i;
        ++groups;
    }
    EXPECT_EQ(groups, Groups);
}

}  // namespace
