// Dialog templates in dialog units and resources by id (a missing id never crashes).
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "platform/gui/dialog_template.h"
#include "platform/gui/resources.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "support/ui/controls_support.h"

namespace {

class DialogResourcesTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override { InstallSkin(); }
};

// The System font at size 10 gives exactly 2 px per unit both ways, so the rectangle's top of 2 +
// 39 = 41 units lands at 82 px and every other value simply doubles.
TEST_F(DialogResourcesTest, DialogUnitsUseFixedBaseUnits) {
    // The channel-line template: System font, 2 px per unit both ways.
    const DialogBaseUnits system = BaseUnitsFor("System", 10);
    EXPECT_EQ(DialogUnitsToPixels(QRect(2, 2 + 13 * 3, 16, 9), system), QRect(4, 82, 32, 18));
    EXPECT_EQ(DialogUnitsToPixels(QSize(98, 270), system), QSize(196, 540));
    // The shell font's scale is not a whole number: 50 units give 75 px wide, so 7 units land on
    // 11 px after rounding rather than on a multiple of the unit.
    const DialogBaseUnits shell = BaseUnitsFor("MS Shell Dlg", 8);
    EXPECT_EQ(DialogUnitsToPixels(QRect(7, 7, 50, 14), shell), QRect(11, 11, 75, 23));
}

// The template is scaled at 2 px per unit: the 100x50 dialog becomes 200x100, and the label at (2,
// 20, 40, 9) lands at (4, 40, 80, 18).
TEST_F(DialogResourcesTest, BuildDialogPlacesControlsAndFindsThemById) {
    DialogTemplate t;
    t.dlu = QSize(100, 50);
    t.controls = {{2839, "BUTTON", "OK", QRect(2, 2, 16, 9), 0},
                  {2840, "STATIC", "Label", QRect(2, 20, 40, 9), 0},
                  {2819, "CustomThing", "", QRect(50, 2, 10, 10), 0}};
    QWidget dialog;
    // The factory builds only id 2819 itself; its nullptr for the others leaves BuildDialog to
    // make a stock control from the class name, so BUTTON becomes a QPushButton.
    BuildDialog(&dialog, t, [](const DialogControl& c, QWidget* parent) -> QWidget* {
        return c.id == 2819 ? new QLabel("mine", parent) : nullptr;
    });
    EXPECT_EQ(dialog.size(), QSize(200, 100));
    ASSERT_NE(GetDlgItem(&dialog, 2839), nullptr);
    EXPECT_NE(qobject_cast<QPushButton*>(GetDlgItem(&dialog, 2839)), nullptr);
    EXPECT_EQ(GetDlgItem(&dialog, 2840)->geometry(), QRect(4, 40, 80, 18));
    EXPECT_EQ(qobject_cast<QLabel*>(GetDlgItem(&dialog, 2819))->text(), "mine");
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(&dialog, 2819)), 2819);
    // An id that no control carries finds nothing, and the dialog itself has no id, so
    // GetDlgCtrlID gives -1 for it.
    EXPECT_EQ(GetDlgItem(&dialog, 1), nullptr);
    EXPECT_EQ(GetDlgCtrlID(&dialog), -1);
}

// Each loader answers an unknown id with an empty value: a null image, an empty string or menu,
// and the arrow shape for a cursor.
TEST_F(DialogResourcesTest, MissingResourcesGiveEmptyResults) {
    EXPECT_TRUE(LoadBitmapResource(999999).isNull());
    EXPECT_TRUE(LoadPngResource(999999).isNull());
    EXPECT_EQ(LoadCursorResource(999999).shape(), Qt::ArrowCursor);
    EXPECT_TRUE(LoadStringResource(999999).english.isEmpty());
    EXPECT_TRUE(LoadMenuResource(999999).entries.empty());
    QImage out(3, 3, QImage::Format_RGB32);
    out.fill(Qt::green);
    // A failed load returns 0 and must not resize or replace the caller's image.
    EXPECT_EQ(LoadImageFromResource(999999, "png", out), 0);
    EXPECT_EQ(out.size(), QSize(3, 3)) << "a failed load leaves the image as it was";
}

TEST_F(DialogResourcesTest, AnUndecodableResourceIsAFailure) {
    // A registered empty image stands for data that does not decode.
    RegisterPngResource(424242, QImage());
    QImage out(2, 2, QImage::Format_RGB32);
    EXPECT_EQ(LoadImageFromResource(424242, "PNG", out), 0);
    RegisterPngResource(424243, QImage(5, 6, QImage::Format_ARGB32));
    // Success returns 1 and replaces the image with the resource's own size, here 5x6.
    EXPECT_EQ(LoadImageFromResource(424243, "png", out), 1);
    EXPECT_EQ(out.size(), QSize(5, 6));
}

// Every channel line, 0 to 11, needs an image for each of its three button states.
TEST_F(DialogResourcesTest, TheSkinProvidesEveryNamedImageAtItsSize) {
    EXPECT_EQ(LoadBitmapResource(1268).size(), QSize(565, 74));
    EXPECT_EQ(LoadBitmapResource(968).size(), QSize(40, 360));
    for (int c = 0; c < 12; ++c) {
        const ChannelButtonIds ids = ChannelLineButtonIds(c);
        for (int id : {ids.normal, ids.hover, ids.checked}) EXPECT_FALSE(LoadBitmapResource(id).isNull()) << id;
    }
    // CH6 and CH7 keep their crossed checked ids; each is drawn in its own channel's colour.
    EXPECT_EQ(ChannelLineButtonIds(5).checked, 987);
    EXPECT_EQ(ChannelLineButtonIds(6).checked, 986);
    for (int id : {1273, 1274, 1148, 1147, 357, 1337, 358, 282}) EXPECT_FALSE(LoadBitmapResource(id).isNull()) << id;
    // The cursor's hot spot, (5, 0), must come from the resource and not from a default.
    const QCursor hand = LoadCursorResource(213);
    EXPECT_EQ(hand.hotSpot(), QPoint(5, 0));
    // Each string resource carries both an English and a Chinese text.
    EXPECT_EQ(LoadStringResource(6120).english, "Load Machine Preset(&E)");
    EXPECT_EQ(LoadStringResource(6101).chinese, QString::fromUtf8("另存为 机器预置场景(&I)"));
}

TEST_F(DialogResourcesTest, GuiObjectsFontsBrushAndSpeakerMenu) {
    CreateGuiObjects();
    // Fonts are asked for by cell height, so FontArial16 must yield a line exactly 16 px tall.
    EXPECT_EQ(QFontMetrics(UiFont(FontArial16)).height(), 16);
    EXPECT_EQ(UiFont(FontArial16Bold).weight(), QFont::Bold);
    EXPECT_EQ(BackgroundBrush().color(), QColor(227, 228, 238));
    // Every position code appears once, with command 4100 + code.
    std::vector<int> commands;
    // Recurses into submenus and records only leaf actions, whose data holds the command.
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->menu()) walk(a->menu());
            else commands.push_back(a->data().toInt());
        }
    };
    LoadSpeakerPositionMenu(true);
    walk(&SpeakerPositionMenu());
    std::sort(commands.begin(), commands.end());
    // Sorted, the 25 commands must run exactly from 4100 to 4124, so a code that is missing or
    // doubled fails here.
    ASSERT_EQ(commands.size(), 25u);
    for (int code = 0; code <= 24; ++code) EXPECT_EQ(commands[code], 4100 + code);
    EXPECT_EQ(SpeakerPositionMenu().actions().front()->text(), "NULL");
    // Reloading with false swaps the labels to Chinese: the first entry reads "空" where the
    // English menu reads "NULL".
    LoadSpeakerPositionMenu(false);
    EXPECT_EQ(SpeakerPositionMenu().actions().front()->text(), QString::fromUtf8("空"));
}

}  // namespace
