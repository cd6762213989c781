// The main window wears its own art in every language: the background and every visible button
// of the top bar have their bitmaps (no plain fill shows), the bitmaps fit the fixed layout
// without one control covering another, and the toggles and the link state change their look.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "controls/bit_button.h"
#include "controls/combo_button.h"
#include "link/connection.h"
#include "model/shared_state.h"
#include "platform/gui/resources.h"
#include "resources/view_skins.h"
#include "shell/link_status_text.h"
#include "shell/tuner_view.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"

namespace {

// The eleven top-bar buttons whose visibility, bitmaps and geometry every language must get right.
constexpr int TopBarButtons[] = {8801, 8802, 2772, 2773, 4703, 4704, 4702, 4701, 2823, 4700, 1413};
// The colour of the plain fill; sampled pixels equal to it mean the skin art was not drawn there.
const QColor PlainSkin(0xE3, 0xE4, 0xEE);

class MainWindowSkin : public ::testing::TestWithParam<int>, protected WithControlsApp {
protected:
    // The rig starts with USB unplugged, in the locale picked by the parameter (0x409, 0x804,
    // 0x404). The parameter must then come back as LanguageFlag, so index 2 means Traditional.
    void SetUp() override {
        AppRig::Options options;
        options.usbPlugged = false;
        rig_ = std::make_unique<AppRig>(options);
        const int locale[3] = {0x409, 0x804, 0x404};
        ASSERT_TRUE(rig_->Start(locale[GetParam()]));
        ASSERT_EQ(LanguageFlag, GetParam());
    }
    CTunerView& View() { return rig_->View(); }
    std::unique_ptr<AppRig> rig_;
};

TEST_P(MainWindowSkin, EveryVisibleButtonAndTheBackgroundHaveTheirArt) {
    const QImage background = LoadBitmapResource(ViewBackgroundId(GetParam()));
    ASSERT_FALSE(background.isNull());
    // The background must cover the window's width, allowing up to 4 pixels short, and at least
    // 728 rows.
    EXPECT_GE(background.width(), CTunerView::Width - 4);
    EXPECT_GE(background.height(), 728);
    for (int id : TopBarButtons) {
        CBitButton* b = View().Button(id);
        ASSERT_NE(b, nullptr) << id;
        EXPECT_TRUE(b->isVisible()) << id;
        const unsigned bitmap = b->CurrentLook().bitmap;
        // A zero bitmap, or an id with no resource behind it, would leave the button drawn without
        // art.
        EXPECT_TRUE(bitmap != 0 && HasBitmapResource(int(bitmap))) << "button " << id << " bitmap " << bitmap;
    }
    for (int id : {4705, 4706}) EXPECT_GT(View().DropList(id)->width(), 0) << id;

    // Bare skin shows the art, not the plain fill: the title bar, the band and the tile bay.
    const QImage shot = View().grab().toImage();
    // One point each in the title bar, the band and the two edges of the tile bay.
    for (QPoint at : {QPoint(600, 8), QPoint(760, 60), QPoint(6, 100), QPoint(1279, 100)})
        EXPECT_NE(shot.pixelColor(at), PlainSkin) << at.x() << "," << at.y();
}

TEST_P(MainWindowSkin, TheTopBarControlsFitTheLayoutWithoutCoveringEachOther) {
    std::vector<std::pair<int, QRect>> controls;
    for (int id : TopBarButtons) controls.emplace_back(id, View().Button(id)->geometry());
    for (int id : {4705, 4706}) controls.emplace_back(id, View().DropList(id)->geometry());
    controls.emplace_back(0, View().Gain().Widget()->geometry());
    for (std::size_t a = 0; a < controls.size(); ++a) {
        const QRect ra = controls[a].second;
        // Every control, including the gain panel listed under id 0, must lie within x 2..1280 and
        // y 0..69. Each pair is checked once, with b after a.
        EXPECT_TRUE(QRect(2, 0, 1279, 70).contains(ra)) << controls[a].first;
        for (std::size_t b = a + 1; b < controls.size(); ++b)
            EXPECT_FALSE(ra.intersects(controls[b].second)) << controls[a].first << " covers " << controls[b].first;
    }
}

TEST_P(MainWindowSkin, TogglesAndTheLinkStateChangeTheirLook) {
    // Checking a toggle must switch it to a different existing bitmap; it is unchecked again so
    // the later grabs start from the off look.
    for (int id : {4701, 2823, 4700}) {
        CBitButton* b = View().Button(id);
        const unsigned off = b->CurrentLook().bitmap;
        b->SetCheck(true);
        const unsigned on = b->CurrentLook().bitmap;
        EXPECT_NE(on, off) << id;
        EXPECT_TRUE(HasBitmapResource(int(on))) << id;
        b->SetCheck(false);
    }
    CBitButton* connect = View().Button(1413);
    const QImage offline = connect->grab().toImage();
    // The connected look for this language must change the link button's painted pixels, not only
    // its bitmap id.
    View().ShowLinkLook(ConnectionManager::LinkStateLook(GetParam(), true));
    EXPECT_TRUE(HasBitmapResource(int(connect->CurrentLook().bitmap)));
    EXPECT_NE(connect->grab().toImage(), offline);
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowSkin, ::testing::Values(0, 1, 2),
                         [](const auto& info) { return std::string(info.param == 0 ? "English" : info.param == 1 ? "Simplified" : "Traditional"); });

}  // namespace
