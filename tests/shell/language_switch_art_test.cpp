// The panels' background art after a language switch: the output editor and the mixer, painted
// in the language the program started in, then switched through the settings menu's language
// entry and painted again, show the new language's art, and the first language's again after a
// second switch.
#include <gtest/gtest.h>

#include <QMenu>

#include "controls/bit_button.h"
#include "input/mix_in_put_com.h"
#include "model/shared_state.h"
#include "output/output_dlg.h"
#include "platform/gui/resources.h"
#include "shell/tuner_view.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"

namespace {

// The background art of each language: English, Simplified, Traditional.
constexpr int EditorArt[3] = {286, 287, 1347};
constexpr int MixerArt[3] = {994, 993, 1348};

// What the panel paints of itself, its children left out.
QImage OwnPaint(QWidget& panel) {
    QImage image(panel.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    panel.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

::testing::AssertionResult ShowsArt(QWidget& panel, int id) {
    const QImage painted = OwnPaint(panel);
    const QImage art = LoadBitmapResource(id).convertToFormat(QImage::Format_RGB32);
    if (art.isNull()) return ::testing::AssertionFailure() << "no art " << id;
    const QRect common = painted.rect() & art.rect();
    if (painted.copy(common) != art.copy(common)) return ::testing::AssertionFailure() << "not the art " << id;
    return ::testing::AssertionSuccess();
}

struct SwitchCase {
    const char* name;
    int locale;
    int first, second;  // LanguageFlag at the start and after one switch
};
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class LanguageSwitchArt : public ::testing::TestWithParam<SwitchCase>, protected WithControlsApp {
protected:
    void SwitchLanguage() {
        CTunerView& view = rig.View();
        view.trackMenu = [](QMenu& menu, QPoint) -> QAction* {
            for (QAction* a : menu.actions())
                if (a->data().toUInt() == 729) return a;
            return nullptr;
        };
        QWidget* settings = view.Button(8802);
        SendMouse(settings, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
        SendMouse(settings, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
        ProcessEvents();
        view.trackMenu = nullptr;
    }
    AppRig rig;
};

TEST_P(LanguageSwitchArt, PanelsPaintTheArtOfTheLanguageShown) {
    const SwitchCase& c = GetParam();
    ASSERT_TRUE(rig.Start(c.locale));
    ASSERT_TRUE(rig.Connect());
    auto* editor = dynamic_cast<COutputDlg*>(&rig.View().Output());
    auto* mixer = dynamic_cast<CMixInPutCom*>(&rig.View().Mix());
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(mixer, nullptr);
    for (const int language : {c.first, c.second, c.first}) {
        if (LanguageFlag != language) SwitchLanguage();
        ASSERT_EQ(LanguageFlag, language);
        const std::size_t l = std::size_t(language);
        EXPECT_NE(LoadBitmapResource(EditorArt[l]), LoadBitmapResource(EditorArt[(l + 1) % 3])) << "arts differ";
        EXPECT_TRUE(ShowsArt(*editor, EditorArt[l])) << "output editor, language " << language;
        EXPECT_TRUE(ShowsArt(*mixer, MixerArt[l])) << "mixer, language " << language;
    }
    rig.Stop();
}

INSTANTIATE_TEST_SUITE_P(Locales, LanguageSwitchArt,
                         ::testing::Values(SwitchCase{"EnglishAndTraditional", 0x409, 0, 2},
                                           SwitchCase{"SimplifiedAndEnglish", 0x804, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
