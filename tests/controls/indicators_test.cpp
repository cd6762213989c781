// Group box and its fonts, the static text flags, the blinking link-state text, the mute
// indicator, the level lamp, the splash window, the hyperlink and the password edit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <memory>

#include "controls/control_prompt.h"
#include "controls/etched_group_box.h"
#include "controls/link_static.h"
#include "controls/log_font.h"
#include "controls/mute_static.h"
#include "controls/password_edit.h"
#include "controls/s_lamp.h"
#include "controls/show_link.h"
#include "controls/splash_wnd.h"
#include "controls/static_text_flags.h"
#include "controls/transparent_static.h"
#include "core/reset_all.h"
#include "model/shared_state.h"
#include "platform/gui/gdi.h"
#include "platform/gui/timers.h"
#include "support/ui/controls_support.h"

namespace {

// Each test starts from reset shared state. The blink and the splash time-out are driven by
// clock.Advance rather than real time.
class IndicatorsTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override { ResetAll(); }
    SteppedTimerClock clock;
};

using Points = std::vector<QPoint>;

TEST_F(IndicatorsTest, GroupBoxFramePaths) {
    // A 100×50 frame with the caption gap running from x 8 to x 40 on the line at y 6.
    const GdiRect f{0, 0, 100, 50};
    for (int w : {1, 2}) {
        const auto etched = CEtchedGroupBox::FramePaths(CEtchedGroupBox::StyleEtched, f, w, 8, 40, 6);
        ASSERT_EQ(etched.size(), 4u);
        EXPECT_FALSE(etched[0].light);
        // Each path starts at the caption's left end and finishes at its right end, leaving the
        // gap open. For w = 2 the dark outline runs (8,6), (0,6), (0,48), (98,48), (98,6), (40,6).
        EXPECT_EQ(etched[0].points, (Points{{8, 6}, {0, 6}, {0, 50 - w}, {100 - w, 50 - w}, {100 - w, 6}, {40, 6}}));
        EXPECT_EQ(etched[1].points, (Points{{8, 6 + w}, {w, 6 + w}, {w, 50 - 2 * w}}));
        EXPECT_EQ(etched[2].points, (Points{{w, 50}, {100, 50}, {100, 6 + w}}));
        EXPECT_EQ(etched[3].points, (Points{{100 - 2 * w, 6 + w}, {40, 6 + w}}));
        // The three light paths are offset by w to sit inside the dark outline, giving the etched
        // look.
        EXPECT_TRUE(etched[1].light && etched[2].light && etched[3].light);

        const auto flat = CEtchedGroupBox::FramePaths(CEtchedGroupBox::StyleFlat, f, w, 8, 40, 6);
        ASSERT_EQ(flat.size(), 1u);
        // The flat style draws one path on the frame's exact edges, with no inset.
        EXPECT_EQ(flat[0].points, (Points{{8, 6}, {0, 6}, {0, 50}, {100, 50}, {100, 6}, {40, 6}}));

        const auto dbl = CEtchedGroupBox::FramePaths(CEtchedGroupBox::StyleDouble, f, w, 8, 40, 6);
        ASSERT_EQ(dbl.size(), 2u);
        EXPECT_EQ(dbl[0].points, flat[0].points);
        // The double style adds a second outline w outside the flat one.
        EXPECT_EQ(dbl[1].points, (Points{{8, 6 - w}, {-w, 6 - w}, {-w, 50 + w}, {100 + w, 50 + w}, {100 + w, 6 - w}, {40, 6 - w}}));
    }
}

TEST_F(IndicatorsTest, GroupBoxCaptionSpanAlignmentAndStyleFallbacks) {
    const GdiRect f{0, 0, 101, 60};
    int x0 = 0, x1 = 0;
    // The 8 is the caption's inset from the frame edge and 31 is its width.
    CEtchedGroupBox::CaptionSpan(CEtchedGroupBox::AlignCentre, f, 8, 31, x0, x1);
    // 101 − 31 = 70 px of line is left for the two sides, and the centred caption must split it to
    // within 1 px.
    EXPECT_LE(std::abs((x0 - f.left) - (f.right - x1)), 1) << "the lines beside a centred caption are equal";
    CEtchedGroupBox::CaptionSpan(CEtchedGroupBox::AlignRight, f, 8, 31, x0, x1);
    // Right alignment ends the caption 8 px from the right edge, at 101 − 8 = 93, and starts it 31
    // px earlier, at 62.
    EXPECT_EQ(x1, 93);
    EXPECT_EQ(x0, 62);
    CEtchedGroupBox::CaptionSpan(CEtchedGroupBox::AlignLeft, f, 8, 31, x0, x1);
    EXPECT_EQ(x0, 8);

    CEtchedGroupBox box;
    box.SetAlignment(5);
    // An alignment value out of range falls back to left.
    EXPECT_EQ(box.Alignment(), CEtchedGroupBox::AlignLeft);
    box.SetLineStyle(1);
    EXPECT_EQ(box.LineStyle(), CEtchedGroupBox::StyleEtched);
    box.SetLineStyle(CEtchedGroupBox::StyleDouble);
    EXPECT_EQ(box.LineStyle(), CEtchedGroupBox::StyleDouble);
    box.SetTemplateStyle(0x300 | 7, 0);
    // The 0x300 bits of a template style select the centre alignment.
    EXPECT_EQ(box.Alignment(), CEtchedGroupBox::AlignCentre);
    // Both values start at 1, so a call that changed nothing would show.
    std::uint32_t dark = 1, light = 1;
    box.SetLineColors(0, ColorValue(1, 2, 3), false);
    box.GetLineColors(dark, light);
    // Passing zero as the dark colour restores the system shadow colour, while the light colour is
    // kept as given.
    EXPECT_EQ(dark, SysColor::ButtonShadow) << "zero restores the system colour";
    EXPECT_EQ(light, ColorValue(1, 2, 3));
}

TEST_F(IndicatorsTest, GroupBoxCaptionShowsOneAmpersandAndBadFontsFallBack) {
    CEtchedGroupBox box;
    box.resize(240, 80);
    box.SetText("CH1  Limiter &&Compression", false);
    // A doubled ampersand shows as one literal ampersand after the mnemonic is stripped.
    EXPECT_EQ(StripMnemonic(box.Caption()), "CH1  Limiter &Compression");
    EXPECT_TRUE(box.CaptionFont().bold());
    EXPECT_FALSE(box.grab().isNull());
    const QFont before = box.CaptionFont();
    const CLogFontSpec bad(100, 700, 0, "");
    // An empty face name makes the box switch to a small fallback font instead of failing.
    box.SetFont(&bad);  // no face: the small fallback font, never a crash
    EXPECT_NE(box.CaptionFont(), before);
    box.SetFont(nullptr);
    EXPECT_FALSE(box.grab().isNull());
    // The group box lets mouse events through to the controls under it.
    EXPECT_TRUE(box.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(IndicatorsTest, LogFontSpecKeepsItsFieldsAndRefusesFontsNoScreenHas) {
    const CLogFontSpec arial(100, 700, 0, "Arial");
    EXPECT_EQ(arial.lfHeight, 100);
    EXPECT_EQ(arial.lfWeight, 700);
    EXPECT_EQ(arial.lfOutPrecision, 3);
    EXPECT_EQ(arial.lfClipPrecision, 2);
    EXPECT_EQ(arial.lfQuality, 2);
    EXPECT_STREQ(arial.lfFaceName, "Arial");
    ASSERT_TRUE(CreatePointFont(arial).has_value());
    // The height is in tenths of a point: 10 pt × 96 / 72 = 13.3, which gives a pixel size of 13.
    EXPECT_EQ(CreatePointFont(arial)->pixelSize(), 13) << "10 pt at 96 dpi";
    const std::string longName(40, 'x');
    const CLogFontSpec cut(80, 400, 0, longName.c_str());
    // Face names are cut to 31 bytes.
    EXPECT_EQ(std::string(cut.lfFaceName), std::string(31, 'x'));
    const CLogFontSpec chinese(80, 400, 0, "微软雅黑微软雅黑微软雅黑");  // 36 bytes of UTF-8
    // The UTF-8 name is 36 bytes. Its 31-byte limit would split a 3-byte character, so it is cut
    // back to 30 bytes, which is ten characters.
    EXPECT_EQ(std::string(chinese.lfFaceName), "微软雅黑微软雅黑微软") << "cut at a whole character";
    // A zero height, a negative weight, a null face or a huge height each give no font.
    for (const CLogFontSpec& bad : {CLogFontSpec(0, 400, 0, "Arial"), CLogFontSpec(100, -5, 0, "Arial"),
                                    CLogFontSpec(100, 400, 0, nullptr), CLogFontSpec(1 << 30, 400, 0, "Arial")})
        EXPECT_FALSE(CreatePointFont(bad).has_value());
    // Pixel fonts are refused when the size is huge but accepted at 16 px.
    EXPECT_FALSE(CreatePixelFont(CLogFontSpec(1 << 20, 900, 0, "Arial")).has_value());
    EXPECT_TRUE(CreatePixelFont(CLogFontSpec(16, 900, 0, "Arial")).has_value());
}

TEST_F(IndicatorsTest, StaticStylesChooseTheTextFlags) {
    struct Row {
        unsigned style, flags;
    } rows[] = {
        {0x0, TextFlag::WordBreak},
        {SS_CENTER, TextFlag::Center | TextFlag::WordBreak},
        {SS_RIGHT, TextFlag::Right | TextFlag::WordBreak},
        {SS_CENTER | SS_CENTERIMAGE, TextFlag::Center | TextFlag::VCenter | TextFlag::SingleLine},
        {SS_NOPREFIX, TextFlag::NoPrefix | TextFlag::WordBreak},
        {SS_ENDELLIPSIS, DT_WORD_ELLIPSIS | TextFlag::EndEllipsis},
        {SS_PATHELLIPSIS, DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS},
        {SS_NOTIFY, TextFlag::WordBreak},
        {0x8, 0},  // 0xC20C bits without a flag of their own: no word break
    };
    for (const Row& r : rows) EXPECT_EQ(StaticTextFlags(r.style), r.flags) << std::hex << r.style;
    CTransparentStatic label;
    label.SetStaticStyle(SS_CENTER | SS_CENTERIMAGE);
    // A label's draw flags come from the same mapping as the table above.
    EXPECT_EQ(label.DrawFlags(), StaticTextFlags(SS_CENTER | SS_CENTERIMAGE));
    label.SetText("one");
    label.SetText("one");
    // Setting an equal text a second time is skipped, so only one set is counted.
    EXPECT_EQ(label.TextSets(), 1) << "an equal text is not set again";
    label.resize(120, 20);
    EXPECT_FALSE(label.grab().isNull());
}

TEST_F(IndicatorsTest, TheLinkStateTextBlinksAndStopsInItsSteadyColour) {
    CShow_Link link;
    link.resize(200, 20);
    link.SetText(QString::fromUtf8("未连接设备"));
    // The steady text colour, shown before any blinking starts.
    EXPECT_EQ(link.CurrentTextColor(), ColorValue(250, 250, 250));
    link.StartBlink();
    // Nine steps of 100 ms stay within the first second, and red must not appear in any of them.
    for (int i = 0; i < 9; ++i) {
        clock.Advance(100);
        EXPECT_NE(link.CurrentTextColor(), ColorValue(255, 0, 0)) << "no red within the first second";
    }
    link.StopBlink();
    EXPECT_FALSE(link.IsBlinking());
    clock.Advance(5000);
    // After stopping, the text stays in its steady colour no matter how much time passes.
    EXPECT_EQ(link.CurrentTextColor(), ColorValue(250, 250, 250));
    link.StartBlink();
    clock.Advance(1001);
    // Once blinking restarts, each step of just over a second flips the colour: to red first, then
    // back to steady.
    EXPECT_EQ(link.CurrentTextColor(), ColorValue(255, 0, 0));
    clock.Advance(1001);
    EXPECT_EQ(link.CurrentTextColor(), ColorValue(250, 250, 250));
    const QImage shot = link.grab().toImage();
    EXPECT_EQ(PixelAt(shot, 1, 1), QColor(76, 76, 76));
    CShow_Link box;
    box.SetButtonStyle(0x3);
    // The button style chooses the mode: 0x3 gives mode 2 and 0x9 gives mode 4.
    EXPECT_EQ(box.Mode(), 2) << "a check box keeps the system look";
    box.SetButtonStyle(0x9);
    EXPECT_EQ(box.Mode(), 4);
}

TEST_F(IndicatorsTest, TheMuteIndicatorReportsABadFontOnceAndOutsideThePaint) {
    std::vector<ControlPromptRequest> asked;
    bool insidePaint = false;
    // The handler stands in for the prompt box. It fails the test if called while a paint is in
    // progress, and answers OK.
    SetControlPromptHandler([&](const ControlPromptRequest& r) {
        EXPECT_FALSE(insidePaint);
        asked.push_back(r);
        return IDOK;
    });
    CMuteStatic mute;
    mute.resize(60, 24);
    // The default state shows "On"; state 0 shows "OFF".
    EXPECT_EQ(mute.ShownText(), "On");
    mute.SetState(0);
    EXPECT_EQ(mute.ShownText(), "OFF");
    EXPECT_EQ(PixelAt(mute.grab().toImage(), 1, 1), QColor(200, 201, 205));
    mute.SetTextFont(1 << 20, 900);  // no font can be that large
    insidePaint = true;
    for (int i = 0; i < 3; ++i) mute.grab();
    insidePaint = false;
    // Three paints with the unusable font ask nothing while painting. The prompt is deferred until
    // events are processed.
    EXPECT_TRUE(asked.empty()) << "never from inside a paint";
    ProcessEvents();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Font could not be created!");
    mute.grab();
    ProcessEvents();
    // Painting again with the same bad font asks no second time.
    EXPECT_EQ(asked.size(), 1u) << "once per font";
    mute.SetTextFont(16, 900);
    EXPECT_TRUE(mute.FontUsable());
    mute.SetLanguage(1);
    // Language 1 still shows "OFF".
    EXPECT_EQ(mute.ShownText(), "OFF");
    // The handler is global, so it is cleared so that later tests get the default prompt.
    SetControlPromptHandler({});
}

TEST_F(IndicatorsTest, TheLevelLampLightsByStatusAndDrawsOnlyOnChange) {
    CSLamp lamp;
    lamp.resize(130, 12);
    lamp.InitLayout();
    // 130 px across gives 10 px segments. Segment i starts at i × 11, leaving a 1 px gap between
    // segments.
    EXPECT_EQ(lamp.SegmentWidth(), 10);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(lamp.SegmentRect(i).left, i * 11);
    // The segments start at y 1, leaving the top pixel row in the frame colour sampled at y 0.
    EXPECT_EQ(lamp.SegmentRect(0), (GdiRect{0, 1, 10, 12}));
    struct Row {
        std::uint32_t status;
        std::array<int, 12> lit;
    } rows[] = {
        {0x05, {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {0x79, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {0x03, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0x0C, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},  // level 12 keeps the level segments
        {0x10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {0xFFFFFF4F, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},  // level 15 keeps the dark level segments
    };
    // The rows are applied in order starting from 0x03, because some of them keep segments from
    // the state before.
    lamp.SetLevel(0x03);
    for (const Row& r : rows) {
        lamp.SetLevel(r.status);
        for (int i = 0; i < 12; ++i) EXPECT_EQ(lamp.IsLit(i), r.lit[std::size_t(i)] != 0) << r.status << " seg " << i;
    }
    const int draws = lamp.Draws();
    lamp.SetLevel(0x05);
    lamp.SetLevel(0x05);
    // Setting an equal status twice draws only once.
    EXPECT_EQ(lamp.Draws(), draws + 1) << "two equal calls draw once";
    lamp.Reset();
    EXPECT_FALSE(lamp.IsLit(0));
    const int afterReset = lamp.Draws();
    lamp.SetLevel(0);
    // After a reset, the next status draws even if it equals the last one.
    EXPECT_EQ(lamp.Draws(), afterReset + 1) << "after a reset the next level always draws";
    lamp.SetLevel(0x05);
    const QImage shot = lamp.grab().toImage();
    // A lit segment is green and an unlit one, the seventh, is grey.
    EXPECT_EQ(PixelAt(shot, 3, 5), QColor(0, 200, 51));
    EXPECT_EQ(PixelAt(shot, 3 + 11 * 6, 5), QColor(102, 102, 102));
    EXPECT_EQ(PixelAt(shot, 3, 0), QColor(127, 127, 127));
}

TEST_F(IndicatorsTest, LevelLampsTakeThePollBytesSixToThirteenAndNoMore) {
    std::array<CSLamp, LevelLampCount> lamps;
    std::array<CSLamp*, LevelLampCount> pointers{};
    for (std::size_t i = 0; i < lamps.size(); ++i) pointers[i] = &lamps[i];
    pointers[3] = nullptr;
    std::vector<std::uint8_t> reply(14, 0);
    // Bytes 6 to 13 of the reply carry one value per lamp: lamp 0 gets 1 and lamp 7 gets 8.
    for (std::size_t i = 0; i < 8; ++i) reply[6 + i] = std::uint8_t(i + 1);
    FeedLevelLamps(pointers, reply);
    EXPECT_TRUE(lamps[0].IsLit(0));
    EXPECT_FALSE(lamps[0].IsLit(1));
    EXPECT_TRUE(lamps[7].IsLit(7));
    // A null lamp pointer is skipped, and that lamp keeps whatever it showed.
    EXPECT_TRUE(lamps[3].IsLit(8)) << "a missing lamp is skipped, never touched";
    lamps[0].SetLevel(0);
    lamps[7].SetLevel(0);
    const std::vector<std::uint8_t> shortReply{0, 0, 0, 0, 0, 0, 9};  // only one lamp byte
    FeedLevelLamps(pointers, shortReply);
    // A seven-byte reply only reaches lamp 0, with the value 9. Lamps with no byte stay unchanged,
    // and an empty reply changes nothing.
    EXPECT_TRUE(lamps[0].IsLit(8));
    EXPECT_FALSE(lamps[7].IsLit(0)) << "no byte for it: unchanged";
    FeedLevelLamps(pointers, {});
}

TEST_F(IndicatorsTest, TheSplashShowsOnlyWhenAllowedAndAFailedFileLeavesNoneBehind) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = dir.filePath("splash.bmp");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(0, 120, 200));
    ASSERT_TRUE(picture.save(good));
    const QString broken = dir.filePath("broken.bmp");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a bitmap");
    }
    // While disabled, no splash is shown even for a good bitmap.
    CSplashWnd::EnableSplashScreen(false);
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(1000, good));
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    CSplashWnd::EnableSplashScreen(true);
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(1000, broken));
    EXPECT_EQ(CSplashWnd::Current(), nullptr) << "a failed splash leaves no splash behind";
    // A time-out of 0 or an empty path is refused.
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(0, good)) << "a time-out is required";
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(1000, QString()));
    ASSERT_TRUE(CSplashWnd::ShowSplashScreen(1000, good));
    // A second splash is refused while one is showing.
    EXPECT_FALSE(CSplashWnd::ShowSplashScreen(1000, good)) << "one at a time";
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    // The splash takes the size of its bitmap, 40 × 30.
    EXPECT_EQ(CSplashWnd::Current()->size(), QSize(40, 30));
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // A mouse move is not consumed and leaves the splash up.
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(&move));
    EXPECT_NE(CSplashWnd::Current(), nullptr);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_TRUE(CSplashWnd::PreTranslateAppMessage(&key)) << "a key hides it and is consumed";
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    // Once the splash is gone, keys pass through again.
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(&key));
    ProcessEvents();
    // The time-out hides it too.
    ASSERT_TRUE(CSplashWnd::ShowSplashScreen(500, good));
    clock.Advance(499);
    EXPECT_NE(CSplashWnd::Current(), nullptr);
    // With a 500 ms time-out, the splash is still up at 499 ms and gone at 500 ms.
    clock.Advance(1);
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    ProcessEvents();
    // The setting is static, so it is switched off again for later tests.
    CSplashWnd::EnableSplashScreen(false);
}

class LinkStaticTest : public IndicatorsTest {
protected:
    void SetUp() override {
        IndicatorsTest::SetUp();
        // The opener records each target instead of opening it. TearDown clears it again because
        // it is global.
        CLinkStatic::SetOpener([this](const QString& target) {
            opened.push_back(target);
            return true;
        });
        window = std::make_unique<QWidget>();
        window->resize(300, 100);
        // The link is a child of the window, which deletes it.
        link = new CLinkStatic(window.get());
        link->setGeometry(10, 10, 200, 24);
        link->setText("https://example.invalid/");
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override { CLinkStatic::SetOpener({}); }
    std::vector<QString> opened;
    std::unique_ptr<QWidget> window;
    CLinkStatic* link = nullptr;
};

TEST_F(LinkStaticTest, AClickOpensTheTextOnceAndKeepsTheHoverColour) {
    SendMouse(link, QEvent::MouseMove, QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    // Moving over the link turns on the hover look and its colour.
    EXPECT_TRUE(link->IsHover());
    EXPECT_EQ(link->CurrentTextColor(), 0x0000FFu);
    SendMouse(link, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    SendMouse(link, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(opened, std::vector<QString>{"https://example.invalid/"});
    // A click opens the text once and keeps the hover look.
    EXPECT_TRUE(link->IsHover()) << "a click does not leave the hover look";
    SendMouse(link, QEvent::MouseMove, QPoint(250, 50), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(link->IsHover());
    // Leaving the link's area drops the hover, and the text colour reads 0.
    EXPECT_EQ(link->CurrentTextColor(), 0u);
    link->setText(QString());
    // A release with no press before it still opens, and it passes on the now-empty text.
    SendMouse(link, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened.back(), QString()) << "an empty text is handed on all the same";
    // With the hover already left, cancelling it returns 0.
    EXPECT_EQ(link->CancelHover(), 0);
    EXPECT_EQ(PixelAt(link->grab().toImage(), 1, 1), QColor(0xE5, 0xE5, 0xE5));
}

TEST_F(IndicatorsTest, ThePasswordEditLetsOnlyLettersDigitsAndBackspaceThrough) {
    struct Row {
        unsigned code;
        bool accepted;
    } rows[] = {{8, true},   {'0', true},  {'9', true},  {'A', true},  {'Z', true},  {'a', true},
                {'z', true}, {' ', false}, {'/', false}, {':', false}, {'@', false}, {'[', false},
                {'`', false}, {'{', false}, {123, false}, {3, false},   {22, false},  {24, false},
                {9, false},  {13, false},  {0x4E2D, false}, {0xE9, false}};
    // Only backspace (8), ASCII digits and ASCII letters pass. The characters just outside each
    // range, such as '/' and ':' around the digits, are refused, as are control codes, CJK and
    // accented Latin-1.
    for (const Row& r : rows) EXPECT_EQ(CPassWordEdit::Accepts(r.code), r.accepted) << r.code;
    CPassWordEdit edit;
    QTest::keyClicks(&edit, "ab 1-Z");
    // The space and the '-' are dropped from the typed keys.
    EXPECT_EQ(edit.text(), "ab1Z");
    QKeyEvent chinese(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("中"));
    QApplication::sendEvent(&edit, &chinese);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    // Neither a CJK key nor Ctrl+V adds anything.
    EXPECT_EQ(edit.text(), "ab1Z");
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "ab1");
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    // Home then Delete removes the first character, just as in a plain edit.
    EXPECT_EQ(edit.text(), "b1") << "Delete and the arrows work as in any edit";
    QInputMethodEvent composed;
    composed.setCommitString(QString::fromUtf8("x中9"));
    QApplication::sendEvent(&edit, &composed);
    // An input-method commit is filtered one character at a time. "x中9" inserts "x9" at the caret,
    // position 0, giving "x9b1".
    EXPECT_EQ(edit.text(), "x9b1");
}

}  // namespace
