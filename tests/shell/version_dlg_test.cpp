// The version box: the device's version text trimmed and bounded, the software line by model
// variant, the texts by language, and its buttons.
#include <gtest/gtest.h>

#include <QPushButton>

#include <cstring>

#include "core/reset_all.h"
#include "link/link_state.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "model/ui_text.h"
#include "platform/gui/dialog_results.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "shell/version_dlg.h"
#include "shell/view_state.h"
#include "support/ui/modal_support.h"

namespace {

// Each test runs between two ResetAll calls, and the skin and GUI objects are in place before any
// dialog is built.
class VersionDlgTest : public ::testing::Test, public WithControlsApp {
protected:
    void SetUp() override
    {
        ResetAll();
        InstallSkin();
        CreateGuiObjects();
    }
    void TearDown() override { ResetAll(); }
    // Zeroes the whole buffer before copying n bytes, so a shorter case keeps no bytes from the
    // case before; n must not exceed the buffer's size.
    void SetVersion(const char* bytes, std::size_t n)
    {
        std::memset(SystemRows.versionText, 0, sizeof SystemRows.versionText);
        std::memcpy(SystemRows.versionText, bytes, n);
    }
};

// Twelve bytes with no zero show only the first eleven, and all zeros or all spaces show just the
// label. A trailing space is trimmed. Bytes that are not printable text are dropped, and the text
// ends at the first zero byte, so the last case shows only VURI-B.
TEST_F(VersionDlgTest, TheDeviceLineShowsWhatTheDeviceSaidAtMostElevenCharacters)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* shown;
    };
    const Case cases[] = {
        {"never connected", std::string(12, '\0'), "Device version "},
        {"failed version check", std::string(12, ' '), "Device version "},
        {"a device", "VURI-BV1.00 ", "Device version VURI-BV1.00"},
        {"no end in twelve bytes", "ABCDEFGHIJKL", "Device version ABCDEFGHIJK"},
        {"bytes that are no text", std::string("\x01V\xffURI\x7f-B\0zz", 12), "Device version VURI-B"},
    };
    // Language and variant stay fixed, so only the version bytes change from case to case.
    LanguageFlag = 0;
    ModelVariant = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetVersion(c.bytes.data(), c.bytes.size());
        // A new dialog for each case, built after the bytes are set, so it shows that case's
        // version text.
        CVersionDlg d;
        EXPECT_EQ(d.DeviceLineText().toStdString(), c.shown);
    }
}

TEST_F(VersionDlgTest, SoftwareLineAndTextsByLanguage)
{
    // The language-2 rows need the traditional-script texts, so the test stops here if they are
    // absent.
    ASSERT_TRUE(TraditionalTextAvailable());
    struct Case {
        int language, variant;
        const char *caption, *help, *quit, *software;
    };
    // Variant 3 gives only the label. Unlike the device line, the software line keeps its trailing
    // space.
    const Case cases[] = {
        {0, 2, "About", "Help", "Quit", "Software version DORI-ZO1.01 "},
        {0, 1, "About", "Help", "Quit", "Software version DORO-VO1.10 (P47)"},
        {0, 3, "About", "Help", "Quit", "Software version "},
        {1, 2, "关于", "帮助", "退出", "软件版本 DORI-ZO1.01 "},
        {2, 2, "關於", "幫助", "退出", "軟件版本 DORI-ZO1.01 "},
    };
    for (const Case& c : cases) {
        // The trace joins language and variant, so 12 means language 1, variant 2.
        SCOPED_TRACE(c.language * 10 + c.variant);
        LanguageFlag = c.language;
        ModelVariant = c.variant;
        SetVersion("VURI-BV1.00 ", 12);
        CVersionDlg d;
        EXPECT_EQ(d.windowTitle().toStdString(), c.caption);
        EXPECT_EQ(d.Help()->text().toStdString(), c.help);
        EXPECT_EQ(d.Quit()->text().toStdString(), c.quit);
        EXPECT_EQ(d.SoftwareLineText().toStdString(), c.software);
    }
    // Under language 2 the device label is what UiText gives for that label, followed by the
    // trimmed device version.
    LanguageFlag = 2;
    CVersionDlg d;
    EXPECT_EQ(d.DeviceLineText().toStdString(), UiText("设备版本 ") + "VURI-BV1.00");
}

TEST_F(VersionDlgTest, OpeningEndsFirmwareModeHelpDoesNothingQuitCloses)
{
    // Constructing the dialog clears FirmwareMode before the dialog is ever shown.
    FirmwareMode = 1;
    CVersionDlg d;
    EXPECT_EQ(FirmwareMode.load(), 0);
    // Runs once exec has opened the dialog. Help leaves it open, and Quit closes it so that exec
    // returns IDOK.
    WhenModalOpens([&](QWidget*) {
        d.Help()->click();
        EXPECT_TRUE(d.isVisible());
        d.Quit()->click();
    });
    EXPECT_EQ(d.exec(), IDOK);
}

}  // namespace
