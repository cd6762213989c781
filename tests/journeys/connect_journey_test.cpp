// Journey a: the program starts, finds the device, reads everything and shows it; the device and
// the program then hold the same bytes, the link polls quietly, and the window shows the device's
// own values: the live preset's name, the selected channel's bands and level, the input source.
#include <QLineEdit>

#include "controls/combo_button.h"
#include "controls/num_edit.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "model/view_selection.h"
#include "output/output_dlg.h"
#include "resources/output_template.h"
#include "support/ui/journey.h"

namespace {

using namespace output_layout;

class ConnectJourney : public Journey {};

TEST_P(ConnectJourney, TheWindowShowsWhatTheDeviceHolds)
{
    // SetUp has connected and settled: every byte already agrees.
    const std::vector<std::uint8_t> live = rig->device.Image(0);
    EXPECT_EQ(SystemRows.currentPreset, GetParam().currentPreset);

    const std::string name = GetParam().currentPreset ? "Preset " + std::to_string(GetParam().currentPreset) : "Factory";
    ASSERT_NE(View().PresetNameField(), nullptr);
    EXPECT_EQ(View().PresetNameField()->text().toStdString(), name);

    COutputDlg* editor = Editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible()) << "the output page is the first one shown";
    const std::uint8_t* row = live.data() + OutputRowStart(SelectedOutputChannel);
    for (int band : {0, 7, 30}) {
        EXPECT_EQ(editor->Edit(BandFreq + band)->GetValue(), ReadI16(row + ItemSize * band)) << "band " << band + 1;
    }
    EXPECT_EQ(editor->Edit(Gain)->GetValue(), ReadI16(row + OutRow::Gain));

    // Input list entries: S/PDIF, Bluetooth, AUX, high level; the device's source byte 3 is AUX.
    ASSERT_EQ(rig->device.Row(2)[0], 3);
    EXPECT_EQ(View().DropList(4705)->GetCurSel(), 2);
}

INSTANTIATE_JOURNEY(ConnectJourney);

}  // namespace
