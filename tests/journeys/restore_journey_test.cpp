// Bad input from the device: a mix level past the mixer's range in the device's live image makes
// the mixer's spin ask whether to restore the default data when the connect shows it. Yes sends
// the slot echo once and stops the mixer's refresh at that row; No sends nothing. Either way the
// window shows the value clamped, the program's record keeps the device's byte (so the device and
// the program still agree byte for byte) and the link goes back to idle polling.
#include <algorithm>
#include <optional>
#include <vector>

#include "controls/control_prompt.h"
#include "platform/gui/dialog_results.h"
#include "controls/num_edit.h"
#include "input/mix_in_put_com.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/mix_row_flow.h"
#include "model/shared_state.h"
#include "model/view_selection.h"
#include "protocol/device_frame.h"
#include "shell/tuner_view.h"
#include "support/ui/journey.h"

namespace {

constexpr int Channel = 0, BadRow = 2, LaterRow = 16;
constexpr std::uint8_t BadLevel = 150, LaterLevel = 77;

struct Answer {
    const char* name;
    bool yes;
    int slotEchoes;       // slot echo requests that reach the device
    bool laterRowsShown;  // whether the mixer's refresh goes on past the refused row
};

class RestoreJourney : public Journey {
protected:
    bool StartsItself() const override { return true; }
    void Prepare(devsim::SimDevice& device) override
    {
        std::vector<std::uint8_t> image = device.Image(0);
        image[std::size_t(MixImageOffset(Channel, BadRow))] = BadLevel;
        image[std::size_t(MixImageOffset(Channel, LaterRow))] = LaterLevel;
        device.SetImage(0, image);
    }
    void TearDown() override
    {
        SetControlPromptHandler({});
        Journey::TearDown();
    }

    void Run(const Answer& a)
    {
        SCOPED_TRACE(a.name);
        // The program puts its own message box behind the controls' questions when it starts; the
        // user's answer takes its place before the connect brings the value.
        ASSERT_TRUE(rig->Start(0x409, {}, {}));
        std::vector<ControlPromptRequest> asked;
        SetControlPromptHandler([&](const ControlPromptRequest& r) {
            asked.push_back(r);
            return a.yes ? IDYES : IDNO;
        });
        ASSERT_TRUE(rig->ShowWindow());
        ASSERT_TRUE(rig->Connect());
        // The whole oracle: the record keeps the device's byte whichever way the user answers, so
        // nothing differs.
        ASSERT_TRUE(Settled("connect and full read"));
        ASSERT_GE(asked.size(), 1u) << "the restore question";
        EXPECT_EQ(asked.front().text, QStringLiteral("Data exception, do you want to restore the default data?"));
        EXPECT_EQ(asked.front().style, unsigned(MB_YESNO));
        EXPECT_EQ(asked.front().captionCode, -3);

        auto* mix = dynamic_cast<CMixInPutCom*>(&View().Mix());
        ASSERT_NE(mix, nullptr);
        ASSERT_EQ(SelectedOutputChannel, Channel);
        EXPECT_EQ(mix->Edit(BadRow)->GetValue(), 100) << "shown clamped";
        EXPECT_EQ(View().Model().GetOutput(Channel)->GetMixLevel(BadRow), BadLevel) << "the record keeps the device's byte";
        EXPECT_EQ(mix->Edit(LaterRow)->GetValue() == LaterLevel, a.laterRowsShown);

        std::vector<devsim::SimFrame> echoes;
        for (const devsim::SimFrame& f : rig->device.Log())
            if (f.dataClass == ClassSystem && f.target == SysSlotEcho) echoes.push_back(f);
        ASSERT_EQ(int(echoes.size()), a.slotEchoes);
        for (const devsim::SimFrame& f : echoes) {
            EXPECT_EQ(f.slot, 0);
            EXPECT_EQ(f.payload, (std::vector<std::uint8_t>{std::uint8_t(StateFlags[StateLastReadSlot]), 0, 0, 0, 0, 0, 0, 0}));
        }
        EXPECT_EQ(rig->device.Image(0)[std::size_t(MixImageOffset(Channel, BadRow))], BadLevel)
            << "no level write overwrites the device's byte";
        ASSERT_TRUE(Settled("after the answer"));
    }
};

const Answer AnsweredYes{"Yes", true, 1, false};
const Answer AnsweredNo{"No", false, 0, true};

TEST_P(RestoreJourney, YesSendsTheSlotEchoOnce) { Run(AnsweredYes); }
TEST_P(RestoreJourney, NoSendsNothing) { Run(AnsweredNo); }

INSTANTIATE_JOURNEY(RestoreJourney);

}  // namespace
