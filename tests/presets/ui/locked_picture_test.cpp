// The locked-data picture in the running program: locked through the program's own road, it says
// in the language shown that the data is locked and how this program leaves that state (an
// unlocked preset file or the factory settings), and never asks for a password that nothing here
// takes. A language switch through the settings menu repaints it on screen in the new language.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "model/shared_state.h"
#include "platform/gui/resources.h"
#include "presets/ui/preset_driving.h"
#include "presets/ui/preset_skin.h"

namespace {

struct Shown {
    int language;
    int picture;
    QStringList lines;
};

const Shown English{0, 1136, {"The data is locked", "To unlock it, load an unlocked preset file",
                              "or restore the factory settings."}};
const Shown Simplified{1, 1135, {"数据已锁定", "解锁请加载未锁定的场景文件", "或恢复出厂设置"}};
const Shown Traditional{2, 1149, {"數據已鎖定", "解鎖請加載未鎖定的場景文件", "或恢復出廠設置"}};

// The picture's headline stands on one line in the middle of its dark box: the box is 520 by 260
// pixels centred on the 1280 by 607 picture, the line 40 pixels high, 156 pixels below its top.
const QRect Headline(380, 329, 520, 40);

// The columns of the headline that hold bright ink (the words are near white on the dark box).
std::pair<int, int> InkColumns(const QImage& picture) {
    int first = -1, last = -1;
    for (int x = Headline.left(); x <= Headline.right(); ++x)
        for (int y = Headline.top(); y <= Headline.bottom(); ++y)
            if (qGray(picture.pixel(x, y)) > 128) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

// The middle of the k-th of the five full-width characters of a Chinese headline, in the columns
// that the ink of either headline spans: the words are "数据已锁定" / "數據已鎖定", which share the
// third and the fifth character.
QImage Character(const QImage& picture, std::pair<int, int> ink, int k) {
    const double cell = (ink.second - ink.first + 1) / 5.0;
    const int left = ink.first + int(cell * k + cell * 0.2);
    return picture.copy(QRect(left, Headline.top(), int(cell * 0.6), Headline.height()));
}

struct SwitchCase {
    const char* name;
    int locale;
    int switchesBeforeLock;  // the language the picture first shows is reached through the menu too
    Shown first, afterSwitch;
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class LockedPicture : public ::testing::TestWithParam<SwitchCase>, protected WithControlsApp {
protected:
    static void ExpectSays(QWidget& picture, const Shown& shown) {
        ASSERT_EQ(LanguageFlag, shown.language);
        EXPECT_FALSE(picture.isHidden());
        const QImage painted = OnScreen(picture);
        const QImage art = LoadBitmapResource(shown.picture).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(art.isNull());
        const QRect common = painted.rect() & art.rect();
        EXPECT_EQ(painted.copy(common), art.copy(common)) << "the picture of language " << shown.language;
        EXPECT_EQ(picture.accessibleName(), shown.lines.join('\n'));
        for (const char* word : {"password", "密码", "密碼"})
            EXPECT_FALSE(picture.accessibleName().contains(QString::fromUtf8(word), Qt::CaseInsensitive)) << word;
    }
};

TEST_P(LockedPicture, ShowsTheWordsOfTheLanguageSwitchedTo) {
    const SwitchCase& c = GetParam();
    AppRig rig;
    ASSERT_TRUE(rig.Start(c.locale));
    ASSERT_TRUE(rig.ShowWindow());
    ASSERT_TRUE(rig.Connect());
    for (int i = 0; i < c.switchesBeforeLock; ++i) rig.SwitchLanguage();
    // The program offers no lock button; the test reaches the lock through it all the same.
    EXPECT_TRUE(rig.View().Button(1415)->isHidden());
    ASSERT_TRUE(LockButton(rig, "Lk2468"));
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.Connected(); }));
    ASSERT_EQ(StateFlags[StateDataLockOn], 1);
    QWidget& picture = rig.View().LockOverlay();
    ExpectSays(picture, c.first);
    const QImage before = OnScreen(picture);

    rig.SwitchLanguage();
    ExpectSays(picture, c.afterSwitch);
    const QImage after = OnScreen(picture);
    EXPECT_NE(before.copy(Headline), after.copy(Headline)) << "the headline changed with the language";
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LockedPicture,
    ::testing::Values(SwitchCase{"SimplifiedToEnglish", 0x804, 0, Simplified, English},
                      SwitchCase{"EnglishToSimplified", 0x804, 1, English, Simplified},
                      SwitchCase{"TraditionalToEnglish", 0x404, 0, Traditional, English},
                      SwitchCase{"EnglishToTraditional", 0xC04, 1, English, Traditional},
                      SwitchCase{"EnglishFirstStartToTraditional", 0x409, 0, English, Traditional}),
    [](const auto& info) { return std::string(info.param.name); });

// The three pictures as the program paints them, checked against what their words must be rather
// than against the painter: the two Chinese headlines differ exactly where their characters do
// (数/數, 据/據, 锁/鎖) and agree on 已 and 定; the English one is neither.
TEST(LockedPictureWords, EachLanguageShowsItsOwnCharacters) {
    WithControlsApp app;
    ClearResources();
    InstallPresetSkin();
    const QImage simplified = LoadBitmapResource(1135).convertToFormat(QImage::Format_RGB32);
    const QImage traditional = LoadBitmapResource(1149).convertToFormat(QImage::Format_RGB32);
    const QImage english = LoadBitmapResource(1136).convertToFormat(QImage::Format_RGB32);
    for (const QImage* picture : {&simplified, &traditional, &english}) ASSERT_EQ(picture->size(), QSize(1280, 607));

    const auto [simplifiedFirst, simplifiedLast] = InkColumns(simplified);
    const auto [traditionalFirst, traditionalLast] = InkColumns(traditional);
    const auto [englishFirst, englishLast] = InkColumns(english);
    ASSERT_GE(simplifiedFirst, 0);
    ASSERT_GE(traditionalFirst, 0);
    EXPECT_GT(englishLast - englishFirst, simplifiedLast - simplifiedFirst) << "the English words are wider";
    const std::pair<int, int> ink{std::min(simplifiedFirst, traditionalFirst), std::max(simplifiedLast, traditionalLast)};
    struct {
        int k;
        bool same;
    } characters[] = {{0, false}, {1, false}, {2, true}, {3, false}, {4, true}};
    for (const auto& ch : characters)
        EXPECT_EQ(Character(simplified, ink, ch.k) == Character(traditional, ink, ch.k), ch.same)
            << "character " << ch.k + 1 << " in columns " << ink.first << ".." << ink.second;
    for (const QImage* chinese : {&simplified, &traditional})
        EXPECT_NE(chinese->copy(Headline), english.copy(Headline));
}

}  // namespace
