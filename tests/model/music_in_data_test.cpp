/*
 * Checks the music input records against the shared LiveParameterImage, using the InputRecords
 * fixture and the model it provides. Storing a row must write only inside that input's row, and an
 * overlong name is cut to fit instead of refused. A level frame must carry the row's neighbouring
 * bytes unchanged. Crossover edits are marked dirty but reach the image only through the whole-row
 * store. A gain of zero goes out as plain zero, and bypassing all bands leaves the crossover
 * alone. Frames are taken from model->NextCommand() and read back through FrameView.
 */
#include <gtest/gtest.h>

#include "protocol/device_frame.h"
#include "support/input_records.h"
#include "support/model_world.h"

namespace {

TEST_F(InputRecords, Music4StoreStaysInsideItsRow)
{
    // A snapshot of output row 0's first eight bytes, taken before the store. The final memcmp
    // uses it to show that storing input 3 does not spill into that row.
    const std::vector<std::uint8_t> out0(LiveParameterImage + OutputRowStart(0), LiveParameterImage + OutputRowStart(0) + 8);
    // Fills the name field with 0xEE, so the checks below prove the store rewrote every one of the
    // eight bytes, including the terminating zero at byte 7.
    std::memset(LiveParameterImage + InputRowStart(3) + InRow::Name, 0xEE, 8);
    model->GetMusicInput(3)->StoreToImage();
    EXPECT_EQ(FieldToString(LiveParameterImage + InputRowStart(3) + InRow::Name, 8), "Music 4");
    EXPECT_EQ(LiveParameterImage[InputRowStart(3) + InRow::Name + 7], 0);
    EXPECT_EQ(0, std::memcmp(out0.data(), LiveParameterImage + OutputRowStart(0), 8));
}

TEST_F(InputRecords, TooLongMusicNameIsCutNotRefused)
{
    RecordingViewPort view;
    model->GetMusicInput(1)->SetName("Subwoofer left");
    model->GetMusicInput(1)->StoreToImage();
    // "Subwoofer left" is 14 characters long. An 8-byte field holds 7 of them plus a zero, which
    // gives "Subwoof", and no notice is raised.
    EXPECT_EQ(FieldToString(LiveParameterImage + InputRowStart(1) + InRow::Name, 8), "Subwoof");
    EXPECT_TRUE(view.Notices().empty());
}

TEST_F(InputRecords, LevelItemLeavesItsForeignBytes)
{
    std::uint8_t* row = LiveParameterImage + InputRowStart(2);
    // Each byte from row offset 265 to 271 is set to its own offset, so after the uint8_t cast
    // they read 9 to 15. Payload byte i maps to row byte 264 + i: byte 0 is the new level and
    // bytes 1 to 7 must come back unchanged.
    for (int i = 265; i < 272; ++i) row[i] = static_cast<std::uint8_t>(i);
    model->GetMusicInput(2)->SetLevelDbu(100);
    SendItemPtr item = model->NextCommand();
    FrameView f(item);
    EXPECT_EQ(f.Class(), ClassMusic);
    EXPECT_EQ(f.Target(), 2);
    EXPECT_EQ(f.Item(), 33);
    EXPECT_EQ(f.Payload()[0], 100);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(f.Payload()[i], static_cast<std::uint8_t>(264 + i)) << i;
}

TEST_F(InputRecords, MusicCrossoverIsMarkedButNeverScanned)
{
    model->GetMusicInput(0)->GetLowPass()->SetFreq(15000, true);
    EXPECT_TRUE(model->GetMusicInput(0)->GetLowPass()->IsDirty());
    // The dirty low pass does not make NextCommand build a frame. The queue yields only the idle
    // poll.
    EXPECT_TRUE(FrameView(model->NextCommand()).IsIdlePoll());
    // The whole-row path carries it, with the frequency the user set, not a lagging step.
    model->GetMusicInput(0)->GetHighPass()->SetFreq(2000, true);  // 100 times its 20 Hz
    model->GetMusicInput(0)->StoreToImage();
    // The crossover field holds the high-pass frequency as a 16-bit value at offset 0 and the
    // low-pass frequency at offset 4.
    EXPECT_EQ(ReadI16(LiveParameterImage + InputRowStart(0) + InRow::Crossover), 2000);
    EXPECT_EQ(ReadI16(LiveParameterImage + InputRowStart(0) + InRow::Crossover + 4), 15000);
}

TEST_F(InputRecords, MusicGainZeroIsSentAsZeroWithoutTheOffFlag)
{
    model->GetMusicInput(0)->SetGain(0);
    // Setting the gain to 0 sets the basic dirty flag to exactly 1, and the next frame is item 31.
    EXPECT_EQ(model->GetMusicInput(0)->IsBasicDirty(), 1);
    FrameView f(model->NextCommand());
    EXPECT_EQ(f.Item(), 31);
    EXPECT_EQ(f.PayloadI16(6), 0);  // row bytes 254..255
}

TEST_F(InputRecords, BypassAllBandsLeavesTheCrossover)
{
    CMusic_InData* in = model->GetMusicInput(1);
    // Both the high pass and band 3 get the same gain, yet only band 3 is bypassed. After that,
    // UpdateAllBypassed reports 1.
    in->GetHighPass()->SetGainSteps(250);  // a crossover with a gain: not bypassed
    in->GetBand(3)->SetGainSteps(250);
    in->BypassAllBands(1);
    EXPECT_TRUE(in->GetBand(3)->IsBypassed());
    EXPECT_FALSE(in->GetHighPass()->IsBypassed());
    EXPECT_EQ(in->UpdateAllBypassed(), 1);
}

}  // namespace
