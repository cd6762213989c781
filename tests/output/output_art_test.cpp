// The output side's own art: every picture the editor's hidden parts ask for exists at the size
// of its control, and the pictures the graph and the phase panel copy opaque blend into what is
// under them instead of standing out as dark blocks.
#include <gtest/gtest.h>

#include <QImage>

#include "controls/bit_button.h"
#include "controls/response_graph.h"
#include "model/shared_state.h"
#include "output/delay_dlg.h"
#include "output/output_dlg.h"
#include "platform/gui/resources.h"
#include "resources/output_template.h"
#include "support/ui/controls_support.h"
#include "support/ui/output_editor_support.h"

namespace {

using namespace output_layout;

class OutputArt : public ::testing::Test, protected WithControlsApp {
public:
    OutputEditorWorld world;  // installs the skin
};

TEST_F(OutputArt, TheGraphWatermarkIsThePlotsOwnFillAtItsEdges) {
    ASSERT_TRUE(world.editor->RefreshAll());
    const QImage graph = world.editor->Graph()->grab().toImage();
    const QRgb plot = graph.pixel(45, 15);  // inside the plot, clear of the grid and the curves
    const QImage logo = LoadBitmapResource(CFStatic::LogoBitmapId);
    ASSERT_EQ(logo.size(), QSize(565, 74));
    for (int x = 0; x < logo.width(); ++x)
        for (int y : {0, 1, logo.height() - 2, logo.height() - 1}) ASSERT_EQ(logo.pixel(x, y), plot) << x << "," << y;
    for (int y = 0; y < logo.height(); ++y)
        for (int x : {0, 1, logo.width() - 2, logo.width() - 1}) ASSERT_EQ(logo.pixel(x, y), plot) << x << "," << y;
}

TEST_F(OutputArt, BothPhaseSlidersRunOnTheSameLightTrack) {
    const QImage frequency = LoadBitmapResource(1175), angle = LoadBitmapResource(1205);
    ASSERT_FALSE(frequency.isNull());
    EXPECT_EQ(frequency, angle);
    EXPECT_GT(qGray(frequency.pixel(2, 2)), 160) << "a light track, not a dark block";
}

TEST_F(OutputArt, EverySourceHasItsMarkInBothLanguages) {
    const QSize size = RectOf(InputSourceMark).size();
    for (int first : {452, 459}) {
        for (int k = 0; k < 7; ++k) {
            const QImage mark = LoadBitmapResource(first + k);
            ASSERT_EQ(mark.size(), size) << first + k;
            if (k == 0) continue;
            EXPECT_NE(mark, LoadBitmapResource(first + k - 1)) << "source " << k << " looks like " << k - 1;
        }
        EXPECT_NE(LoadBitmapResource(first), LoadBitmapResource(first == 452 ? 459 : 452)) << "each language its own";
    }
}

TEST_F(OutputArt, TheDelayPanelsInertButtonsHaveEveryFaceAtTheirSize) {
    for (int language : {0, 1}) {
        LanguageFlag = language;
        CDelayDlg panel;
        panel.OnInitDialog();
        for (int id : {CDelayDlg::ResetButton, CDelayDlg::LinkButton, CDelayDlg::LockButton}) {
            CBitButton* b = panel.Button(id);
            ASSERT_NE(b, nullptr);
            for (bool checked : {false, true}) {
                b->SetCheck(checked);
                const unsigned face = b->CurrentLook().bitmap;
                if (face == 0) continue;  // the reset button has no checked faces
                const QImage image = LoadBitmapResource(static_cast<int>(face));
                ASSERT_FALSE(image.isNull()) << "button " << id << " face " << face;
                EXPECT_EQ(image.size(), b->size()) << "button " << id << " face " << face;
            }
        }
    }
    LanguageFlag = 0;
}

}  // namespace
