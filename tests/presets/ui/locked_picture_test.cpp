// The locked-data picture in the running program: locked through the program's own road, it says
// in the language shown that the data is locked and how this program leaves that state (an
// unlocked preset file or the factory settings), and never asks for a password that nothing here
// takes. A language switch through the settings menu repaints it in the new language.
#include <gtest/gtest.h>

#include <QMenu>

#include "model/shared_state.h"
#include "platform/gui/resources.h"
#include "presets/ui/preset_driving.h"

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

struct LockCase {
    const char* name;
    int locale;
    Shown first, afterSwitch;
};
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class LockedPicture : public ::testing::TestWithParam<LockCase>, protected WithControlsApp {
protected:
    // The language entry of the settings menu, as the user picks it.
    void SwitchLanguage(AppRig& rig) {
        rig.View().trackMenu = [](QMenu& menu, QPoint) -> QAction* {
            for (QAction* a : menu.actions())
                if (a->data().toUInt() == 729) return a;
            return nullptr;
        };
        Click(rig.View().Button(8802));
        rig.View().trackMenu = nullptr;
    }

    static void ExpectSays(QWidget& picture, const Shown& shown) {
        ASSERT_EQ(LanguageFlag, shown.language);
        EXPECT_FALSE(picture.isHidden());
        const QImage painted = picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage art = LoadBitmapResource(shown.picture).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(art.isNull());
        const QRect common = painted.rect() & art.rect();
        EXPECT_EQ(painted.copy(common), art.copy(common)) << "the picture of language " << shown.language;
        EXPECT_EQ(picture.accessibleName(), shown.lines.join('\n'));
        for (const char* word : {"password", "密码", "密碼"})
            EXPECT_FALSE(picture.accessibleName().contains(QString::fromUtf8(word), Qt::CaseInsensitive)) << word;
    }
};

TEST_P(LockedPicture, SaysTheDataIsLockedAndHowToLeaveInTheLanguageShown) {
    AppRig rig;
    ASSERT_TRUE(rig.Start(GetParam().locale));
    ASSERT_TRUE(rig.Connect());
    // The program offers no lock button; the test reaches the lock through it all the same.
    EXPECT_TRUE(rig.View().Button(1415)->isHidden());
    ASSERT_TRUE(LockButton(rig, "Lk2468"));
    ASSERT_TRUE(rig.PumpUntil([&] { return rig.Connected(); }));
    ASSERT_EQ(StateFlags[StateDataLockOn], 1);
    QWidget& picture = rig.View().LockOverlay();
    ExpectSays(picture, GetParam().first);

    SwitchLanguage(rig);
    ExpectSays(picture, GetParam().afterSwitch);
    EXPECT_NE(LoadBitmapResource(GetParam().first.picture), LoadBitmapResource(GetParam().afterSwitch.picture));
}

INSTANTIATE_TEST_SUITE_P(Languages, LockedPicture,
                         ::testing::Values(LockCase{"EnglishThenTraditional", 0x409, English, Traditional},
                                           LockCase{"SimplifiedThenEnglish", 0x804, Simplified, English}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
