/*
 * Tests the tab control's colour helpers and its custom-drawn look. ShadeColor and TintColor are
 * checked as pure functions with truncation and clamping. A fixture then switches on the custom
 * look and drawing mode 2, and the tests read painted pixels to check the frame, the background
 * strips and the caption colours. Further tests cover mode validation, click selection with its
 * change signal, the hand cursor, and edge cases for indexes and sizes.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "controls/tab_ctrl.h"
#include "support/ui/controls_support.h"

namespace {

// tint picks TintColor, otherwise ShadeColor; factor multiplies each channel.
struct ColourCase {
    bool tint;
    TabColor in;
    double factor;
    TabColor out;
};

// Worked values: 255*0.9 = 229.5 becomes 229 by truncation, and 238*0.75 = 178.5 becomes 178.
// Shade factors are clamped to 0..1. Tinting 227 by 1.5 gives 340.5, clamped to 255. A tint factor
// of 1 or less acts as 1, so the colour is unchanged.
TEST(TabColours, ShadeAndTintTruncateAndClamp) {
    const ColourCase cases[] = {
        {false, ColorValue(255, 0, 0), 0.9, ColorValue(229, 0, 0)},
        {false, ColorValue(255, 255, 255), 0.9, ColorValue(229, 229, 229)},
        {false, ColorValue(227, 228, 238), 0.75, ColorValue(170, 171, 178)},
        {false, ColorValue(10, 20, 30), 1.5, ColorValue(10, 20, 30)},  // clamped to 1
        {false, ColorValue(10, 20, 30), -2.0, ColorValue(0, 0, 0)},    // clamped to 0
        {true, ColorValue(227, 228, 238), 1.5, ColorValue(255, 255, 255)},
        {true, ColorValue(100, 50, 10), 1.5, ColorValue(150, 75, 15)},
        {true, ColorValue(0, 0, 0), 1.9, ColorValue(0, 0, 0)},
        {true, ColorValue(100, 50, 10), 0.5, ColorValue(100, 50, 10)},  // not above 1: taken as 1
    };
    for (const auto& c : cases) {
        const TabColor got = c.tint ? TintColor(c.in, c.factor) : ShadeColor(c.in, c.factor);
        EXPECT_EQ(got, c.out) << (c.tint ? "tint " : "shade ") << std::hex << c.in << " by " << c.factor;
    }
}

// EnableCustomLook is a class-wide setting, so TearDown turns it back off to keep it from leaking
// into other tests.
class SkinTab : public ::testing::Test, protected WithControlsApp {
protected:
    void SetUp() override {
        ControlsApp();
        CSkinTabCtrl::EnableCustomLook(1, 0x1F);
        tab.SetBkColor(ColorValue(227, 228, 238));
        tab.EnableDraw(2);
        tab.Create(nullptr, QRect(0, 0, 200, 100), 1000);
    }
    void TearDown() override { CSkinTabCtrl::EnableCustomLook(0, 0); }
    QImage Paint() { return tab.grab().toImage(); }
    CSkinTabCtrl tab;
};

// Rows 0 and 1 show the background. The frame's top and left edges are white, and its right and
// bottom edges are (170,171,178), which is ShadeColor of the background by 0.75 as in the table
// above.
TEST_F(SkinTab, EmptyControlPaintsFrameFromTabThreeColourAndBackgroundStrips) {
    const QImage img = Paint();
    const QColor bk(227, 228, 238), white(255, 255, 255), dark(170, 171, 178);
    EXPECT_EQ(PixelAt(img, 100, 0), bk);
    EXPECT_EQ(PixelAt(img, 1, 1), bk);
    EXPECT_EQ(PixelAt(img, 100, 2), white);       // frame top
    EXPECT_EQ(PixelAt(img, 0, 50), white);        // frame left
    EXPECT_EQ(PixelAt(img, 199, 50), dark);       // frame right
    EXPECT_EQ(PixelAt(img, 100, 99), dark);       // frame bottom
    EXPECT_EQ(PixelAt(img, 100, 50), QColor(240, 240, 240));  // the display area: button face
    EXPECT_TRUE(tab.Style() & CTabCtrlBase::OwnerDrawFixed);
}

// A rejected mode leaves the mode at 2. Mode 0 is accepted and drops the owner-draw style.
TEST_F(SkinTab, EnableDrawRefusesModesOutsideTheRange) {
    for (int bad : {3, -1, 100}) {
        EXPECT_FALSE(tab.EnableDraw(bad));
        EXPECT_EQ(tab.DrawingMode(), 2);
    }
    EXPECT_TRUE(tab.EnableDraw(0));
    EXPECT_FALSE(tab.Style() & CTabCtrlBase::OwnerDrawFixed);
}

// Scans the rectangle inclusively and succeeds on the first pixel whose every channel is within
// tolerance.
bool HasColourNear(const QImage& img, const QRect& area, const QColor& want, int tolerance) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = PixelAt(img, x, y);
            if (std::abs(c.red() - want.red()) <= tolerance && std::abs(c.green() - want.green()) <= tolerance &&
                std::abs(c.blue() - want.blue()) <= tolerance)
                return true;
        }
    return false;
}

// The first paint only sets which tab was drawn last. The frame colour is a double shade of the
// tab colour, and the captions follow the 0.9 shades of red and white from the table.
TEST_F(SkinTab, TabsPaintSelectionAndTheFrameFollowsTheLastDrawnTab) {
    tab.SetItemSize(QSize(60, 24));
    tab.InsertItem(0, QStringLiteral("In"));
    tab.InsertItem(1, QStringLiteral("Out"));
    tab.InsertItem(2, QStringLiteral("Mix"));
    tab.SetCurSel(1);
    Paint();
    const QImage img = Paint();  // the frame uses what the previous paint drew last
    EXPECT_EQ(tab.TabBeingDrawn(), 1);
    const QColor frameDark(ToQColor(ShadeColor(ShadeColor(ColorValue(127, 168, 222), 0.9), 0.75)));
    EXPECT_EQ(PixelAt(img, 100, 99), frameDark);
    // Selected caption in (229, 0, 0), unselected captions in (229, 229, 229).
    EXPECT_TRUE(HasColourNear(img, tab.GetItemRect(1), QColor(229, 0, 0), 12));
    EXPECT_FALSE(HasColourNear(img, tab.GetItemRect(0), QColor(229, 0, 0), 12));
    EXPECT_TRUE(HasColourNear(img, tab.GetItemRect(0), QColor(229, 229, 229), 12));
}

// Clicking tab 2 emits SelectionChanged once with index 2; clicking it again emits nothing. The
// case table fixes over which tabs the cursor becomes a hand, and each check expects the hand
// request to be cleared again.
TEST_F(SkinTab, ClickSelectsAnotherTabAndTheHandShowsOnlyOverPickableTabs) {
    tab.SetItemSize(QSize(40, 20));
    for (int i = 0; i < 5; ++i) tab.InsertItem(i, QStringLiteral("T%1").arg(i));
    tab.SetCurSel(0);
    tab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    QSignalSpy spy(&tab, &CTabCtrlBase::SelectionChanged);
    QTest::mouseClick(&tab, Qt::LeftButton, {}, tab.GetItemRect(2).center());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
    EXPECT_EQ(tab.GetCurSel(), 2);
    QTest::mouseClick(&tab, Qt::LeftButton, {}, tab.GetItemRect(2).center());
    EXPECT_EQ(spy.count(), 1);  // the current tab again: no change

    struct Case {
        int tabIndex;
        bool hand;
    } cases[] = {{0, true}, {2, false}, {3, false}, {4, true}};
    for (const auto& c : cases) {
        QTest::mouseMove(&tab, tab.GetItemRect(c.tabIndex).center());
        EXPECT_EQ(tab.cursor().shape() != Qt::ArrowCursor, c.hand) << "tab " << c.tabIndex;
        EXPECT_FALSE(tab.HandWanted());  // the wish is used up by the cursor step
    }
}

// With no tabs, selection, deletion and hit testing all report nothing. Insert indexes are
// clamped: -4 inserts at 0, and 99 appends at 1. Bad indexes leave the selection at 0 and return
// empty text and rectangles. Captions are cut to 99 characters. Tiny or zero sizes keep the
// display area no wider than the control.
TEST_F(SkinTab, IndexesOutsideTheTabsAndTinySizesAreHarmless) {
    EXPECT_EQ(tab.SetCurSel(0), -1) << "no tabs: nothing to select";
    EXPECT_FALSE(tab.DeleteItem(0));
    EXPECT_EQ(tab.HitTest(QPoint(10, 10)), -1);
    EXPECT_EQ(tab.InsertItem(-4, QStringLiteral("first")), 0);
    EXPECT_EQ(tab.InsertItem(99, QStringLiteral("last")), 1) << "an index past the end appends";
    for (int bad : {-1, 2, 1000}) {
        EXPECT_EQ(tab.SetCurSel(bad), -1) << bad;
        EXPECT_EQ(tab.GetCurSel(), 0) << bad;
        EXPECT_FALSE(tab.DeleteItem(bad)) << bad;
        EXPECT_TRUE(tab.GetItemText(bad).isEmpty()) << bad;
        EXPECT_TRUE(tab.GetItemRect(bad).isNull()) << bad;
    }
    EXPECT_EQ(tab.InsertItem(0, QString(300, QLatin1Char('x'))), 0);
    EXPECT_EQ(tab.GetItemText(0).size(), 99) << "captions keep at most 99 characters";
    for (QSize size : {QSize(0, 0), QSize(1, 1), QSize(3, 200)}) {
        tab.resize(size);
        tab.SetItemSize(size);
        EXPECT_FALSE(tab.AdjustRect().width() > size.width()) << size.width() << "x" << size.height();
        tab.grab();  // paints without touching pixels outside the control
    }
    tab.DeleteAllItems();
    EXPECT_EQ(tab.GetCurSel(), -1);
}

}  // namespace
