/*
 * Checks the microphone record of a CKTV_Data model. Loading a mic row from the live parameter
 * image and storing it back must reproduce every byte, and must leave no band dirty. Band and
 * whole-row frames must address the mic class, and a band index past the filters yields no frame.
 */
#include <gtest/gtest.h>

#include "protocol/device_frame.h"
#include "support/input_records.h"
#include "support/model_world.h"

namespace {

TEST_F(InputRecords, MicRowRoundTripIsByteExact)
{
    std::uint8_t* row = LiveParameterImage + MicRowOffset;
    // Nine 8-byte band records fill bytes 0..71; the 40-byte tail then fills bytes 72..111.
    for (int j = 0; j < 9; ++j) BandRecord{static_cast<std::int16_t>(200 + 100 * j), 610, static_cast<std::int16_t>(20 + j), 2, 0}.Write(row + 8 * j);
    const std::uint8_t tail[40] = {3, 1, 1, 1, 0x10, 0x00, 0x90, 0x01, 0x32, 0x00, 0x02, 0x01, 0x20, 0x4E, 0x02, 0x01,
                                   80, 9, 9, 9, 9, 9, 9, 9, 0xF4, 0x01, 7, 8, 5, 5, 5, 5, 'M', 'i', 'c', 'r', 'o', 'p', 'h', 'o'};
    std::memcpy(row + 72, tail, 40);
    const std::vector<std::uint8_t> before(row, row + MicRowSize);
    CMIC_InData* mic = model->GetMicInput(0);
    mic->LoadFromRow(row);
    EXPECT_EQ(mic->GetName(), "Micropho");
    EXPECT_EQ(mic->GetSettingC(), 8);
    for (int i = 0; i < MicFilterCount; ++i) EXPECT_FALSE(mic->GetBand(i)->IsDirty()) << i;
    mic->StoreToImage();
    for (int i = 0; i < MicRowSize; ++i) EXPECT_EQ(row[i], before[static_cast<std::size_t>(i)]) << "mic byte " << i;
}

TEST_F(InputRecords, MicFramesAddressTheMicClass)
{
    CMIC_InData* mic = model->GetMicInput(0);
    FrameView band(mic->StoreBandItem(2, 2));
    EXPECT_EQ(band.Class(), ClassMic);
    EXPECT_EQ(band.Item(), 2);
    // Band 9 is past the filters, so no frame is built.
    EXPECT_EQ(mic->StoreBandItem(9, 9), nullptr);
    FrameView whole(mic->SendWholeRow());
    EXPECT_EQ(whole.length, 128);
}

}  // namespace
