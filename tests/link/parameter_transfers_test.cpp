// Queue contents of the block transfers, read straight from the send queue.
#include <gtest/gtest.h>

#include <vector>

#include "core/reset_all.h"
#include "link/ktv_command.h"
#include "link/link_state.h"
#include "link/parameter_transfers.h"
#include "model/frame_builders.h"
#include "model/ktv_data.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "support/link_fakes.h"

namespace {

// One queued frame cut down to what these tests check: bytes 4, 6, 7, 8 and 9 of the frame
// (command, slot, data class, target, item), its progress number, and whether it closes a read
// batch or a write batch.
struct Queued {
    int command, slot, dataClass, target, item, progress;
    bool lastRead, lastWrite;
};

class TransfersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shared state is reset and a USB device is marked connected, because transfers queue
        // nothing without a connection (see the not-connected test).
        ResetAll();
        SetLinkHost(&host);
        DeviceConnected = 1;
        LinkType = LinkUsb;
        // The fake host turns each mute request into a queued level-row write, so a mute or
        // restore shows in the queue as a frame whose target is SysLevelRow.
        host.mute = [this](int) { command.PushSendItem(BuildSystemWriteFrame(SysLevelRow, 0)); };
    }
    void TearDown() override
    {
        // Detaching the host keeps later code from calling into this fixture's members once it is
        // destroyed.
        SetLinkHost(nullptr);
    }
    std::vector<Queued> Drain()
    {
        std::vector<Queued> out;
        // Pops until Head returns nothing, so the queue is left empty and the result lists every
        // item in sending order.
        while (SendItemPtr item = command.Head()) {
            const std::uint8_t* f = item->GetFrame();
            out.push_back({f[4], f[6], f[7], f[8], f[9], item->GetProgressNumber(), item->IsLastOfReadBatch(),
                           item->IsLastOfWriteBatch()});
            command.Pop();
        }
        return out;
    }
    RecordingViewPort port;
    RecordingLinkHost host{&port};
    CKTVCommand command;
    CKTV_Data model;
    ParameterTransfers transfers{command, model};
};

TEST_F(TransfersTest, LiveReadQueuesSixteenRowReads)
{
    // Slot 0 reads the live image directly: sixteen block reads, with no mute around them, the
    // first four in the music class and the rest in the output class.
    transfers.ReadLiveImage(0);
    const auto q = Drain();
    ASSERT_EQ(q.size(), 16u);
    for (std::size_t i = 0; i < q.size(); ++i) {
        EXPECT_EQ(q[i].command, FrameCmdRead);
        EXPECT_EQ(q[i].slot, 0);
        EXPECT_EQ(q[i].item, BlockReadItem);
        EXPECT_EQ(q[i].dataClass, i < 4 ? ClassMusic : ClassOutput);
        EXPECT_EQ(q[i].lastRead, i == 15);
    }
    // Progress numbers rise by one per item, so the last read carries the number after the one
    // before it.
    EXPECT_EQ(q[15].progress, q[14].progress + 1);
    EXPECT_EQ(TransferBusy.load(), 1);
}

TEST_F(TransfersTest, PresetRecallIsFramedByMasterMuteAndRestore)
{
    // Recalling slot 3 gives 19 items: a mute, 16 row reads from slot 3, a read of the preset name
    // in the system class, and a restore.
    transfers.ReadLiveImage(3);
    const auto q = Drain();
    ASSERT_EQ(q.size(), 19u);
    EXPECT_EQ(q.front().target, SysLevelRow);
    for (int i = 1; i <= 16; ++i) {
        EXPECT_EQ(q[i].slot, 3);
        EXPECT_EQ(q[i].item, 0);  // the preset lands in the live data
    }
    EXPECT_EQ(q[17].dataClass, ClassSystem);
    EXPECT_EQ(q[17].target, SysPresetName);
    EXPECT_EQ(q[18].target, SysLevelRow);
}

TEST_F(TransfersTest, StoreIntoSlotTwo)
{
    transfers.SendLiveImage(2, false);
    const auto q = Drain();
    // Items 5 to 20 are the sixteen rows written into slot 2, and the last of them closes the
    // write batch.
    ASSERT_EQ(q.size(), 23u);  // mute, 97, name, 6, 7, 16 rows, 97, restore
    EXPECT_EQ(q[0].target, SysLevelRow);
    EXPECT_EQ(q[1].target, SysPresetSelect);
    EXPECT_EQ(q[2].target, SysPresetName);
    EXPECT_EQ(q[2].slot, 2);
    EXPECT_EQ(q[3].target, SysSpeakerTypes1);
    EXPECT_EQ(q[4].target, SysSpeakerTypes2);
    for (int i = 5; i < 21; ++i) EXPECT_EQ(q[i].slot, 2);
    EXPECT_TRUE(q[20].lastWrite);
    EXPECT_EQ(q[21].target, SysPresetSelect);
    EXPECT_EQ(q[22].target, SysLevelRow);
}

TEST_F(TransfersTest, SendAllPresetsCountsHundredEighteenItems)
{
    // A non-default level value that must still be there after the send, which ends with a
    // level-row restore.
    SystemRows.levelRow[6] = 1;
    transfers.SendAllPresets();
    const auto q = Drain();
    int counted = 0;
    // Counts the items whose progress number is not zero.
    for (const auto& e : q) counted += e.progress != 0;
    // The first counted item carries number 0, which the progress step cannot tell from "not
    // counted"; the counter itself must have reached the end of 118 items.
    EXPECT_EQ(counted, 117);
    EXPECT_EQ(host.progressUpper, 117);
    EXPECT_EQ(q[q.size() - 2].target, SysInputRow);
    EXPECT_EQ(q.back().target, SysLevelRow);
    EXPECT_EQ(SystemRows.levelRow[6], 1);
}

TEST_F(TransfersTest, NotConnectedQueuesNothingAndSaysSo)
{
    // Without a connection, none of the three calls queues anything, and only two notices reach
    // the view.
    DeviceConnected = 0;
    LinkType = LinkNone;
    transfers.ReadAllPresets();
    transfers.ReadLiveImage(2);
    transfers.SendAllPresets();
    EXPECT_EQ(command.Count(), 0);
    EXPECT_EQ(port.Notices().size(), 2u);
}

TEST_F(TransfersTest, StartupReads)
{
    transfers.QueueStartupReads(0);
    // Argument 0 raises the handshake-pending flag.
    EXPECT_EQ(StateFlags[StateHandshakePending].load(), 1);
    transfers.QueueStartupReads(1);
    const auto q = Drain();
    ASSERT_EQ(q.size(), 15u);
    EXPECT_EQ(q[0].target, SysHandshake);
    EXPECT_EQ(q[1].target, SysVersion);
    // Expected targets for items 2 to 14, in order, following the handshake and version reads.
    const int order[] = {0, 0, 0, 0, 0, 0, 0, 52, 2, 5, 6, 7, 8};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(q[2 + i].target, order[i]) << i;
    EXPECT_EQ(q[2].slot, 1);
    EXPECT_EQ(q[8].slot, 0);
}

}  // namespace
