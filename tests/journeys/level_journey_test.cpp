// Journey c: the level panel under the window's editor: the level stepped by its buttons, dragged
// on its slider and typed, and the master mute, each reaching the device's rows. Journey h: the
// language switched both ways from the settings menu while connected changes the texts and sends
// nothing.
#include <QAction>
#include <QMenu>

#include "controls/bit_button.h"
#include "controls/bitmap_slider.h"
#include "controls/num_edit.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "shell/gain_dlg.h"
#include "shell/tuner_view.h"
#include "support/ui/journey.h"

namespace {

constexpr int SettingsButton = 8802, LanguageCommand = 729;

class LevelJourney : public Journey {
protected:
    CGainDlg& Panel() { return *rig->GainPanel(); }
    void Step(const std::string& name, const std::function<void()>& act)
    {
        const int before = Panel().Level();
        act();
        EXPECT_NE(Panel().Level(), before) << name << " changed nothing";
        EXPECT_TRUE(Settled(name));
    }
};

TEST_P(LevelJourney, TheLevelPanelReachesTheDevice)
{
    ASSERT_NE(rig->GainPanel(), nullptr);
    Step("level stepped up", [&] { Click(Panel().StepUpButton()); });
    Step("level stepped down twice", [&] {
        Click(Panel().StepDownButton());
        Click(Panel().StepDownButton());
    });
    Step("level slider dragged", [&] {
        CBitmapSlider* s = Panel().SliderControl();
        const QPoint thumb(s->PositionToPixel(s->GetRawPos()), s->height() / 2);
        Drag(s, thumb, thumb + QPoint(thumb.x() > s->width() / 2 ? -30 : 30, 0));
    });
    Step("level typed", [&] { Type(Panel().Edit(), Panel().Level() == 40 ? "-10" : "-20"); });

    const bool muted = Panel().MuteChecked();
    Click(Panel().MuteButton());
    EXPECT_NE(Panel().MuteChecked(), muted);
    ASSERT_TRUE(Settled("master mute"));
    EXPECT_EQ(rig->device.Row(5)[6], Panel().MuteChecked() ? 0 : 1) << "the master output switch";
    Click(Panel().MuteButton());
    ASSERT_TRUE(Settled("master mute again"));
}

TEST_P(LevelJourney, TheLanguageSwitchesBothWaysWhileConnected)
{
    View().trackMenu = [](QMenu& menu, QPoint) -> QAction* {
        for (QAction* a : menu.actions())
            if (a->data().toUInt() == LanguageCommand) return a;
        return nullptr;
    };
    const int start = LanguageFlag;
    const QString name = View().Button(2770)->text();
    Click(View().Button(SettingsButton));
    EXPECT_NE(LanguageFlag, start);
    ASSERT_TRUE(Settled("language switched"));
    Click(View().Button(SettingsButton));
    EXPECT_EQ(LanguageFlag, start);
    ASSERT_TRUE(Settled("language switched back"));
    EXPECT_EQ(View().Button(2770)->text(), name);
}

INSTANTIATE_JOURNEY(LevelJourney);

}  // namespace
