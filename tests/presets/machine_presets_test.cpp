// The machine-preset memories: name rules, recall, store and delete as the memory dialog and the
// machine-preset list run them.
#include <gtest/gtest.h>

#include "model/ktv_data.h"
#include "model/names.h"
#include "presets/machine_presets.h"
#include "presets/preset_fakes.h"
#include "presets/preset_fixtures.h"

namespace {

// Reads the 16-byte name field at the start of a 1-based slot's image, so slot 3 starts at 2 *
// ImageSize. The c_str cuts it at the first zero byte: a zeroed field gives "" and a field of 16
// non-zero bytes keeps all 16.
std::string NameOf(int slot)
{
    return std::string(reinterpret_cast<const char*>(PresetImages + (slot - 1) * ImageSize), 16).c_str();
}

// Each test starts from ResetPresetWorld with a synchronised device and "Custom" as the live name.
// Slots 1, 3 and 6 have empty names and slots 2, 4 and 5 are named. host and link are declared
// before presets, so both are built before presets takes them.
class MachinePresetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPresetWorld();
        SyncedFlag = 1;
        // Only the 16 name bytes of each slot are zeroed; the rest of each image stays as
        // ResetPresetWorld left it.
        for (int s = 1; s <= 6; ++s) std::memset(PresetImages + (s - 1) * ImageSize, 0, 16);
        SetName(2, "Bass heavy");
        // Slots 4 and 5 share their first 13 bytes and differ after them, so the name cases can
        // show how far a duplicate check compares.
        SetName(4, "ABCDEFGHIJKLMN");  // 14 bytes
        SetName(5, "ABCDEFGHIJKLMNO");  // 15 bytes
        // A non-empty live name lets the store and recall tests see it replaced.
        StringToField(LiveParameterImage, 16, "Custom");
    }
    // Zeroes the field, then copies the name without its terminator. Names must therefore be at
    // most 16 bytes; a shorter one stays zero-padded and NameOf reads it back whole.
    static void SetName(int slot, const char* name)
    {
        std::memset(PresetImages + (slot - 1) * ImageSize, 0, 16);
        std::memcpy(PresetImages + (slot - 1) * ImageSize, name, std::strlen(name));
    }
    FakePresetHost host;
    FakeLinkPort link;
    MachinePresets presets{host, link};
};

// CheckPresetName gets the slot being named, so that slot's own name never counts as taken. The
// cases expect a 13-byte prefix of slots 4 and 5 to be taken and the 12-byte one to be free. A tab
// counts as blank and the check is case-sensitive. A Chinese name is storable, while an emoji name
// or a 17-byte name is not.
TEST_F(MachinePresetsTest, NameRules)
{
    const struct {
        const char* name;
        int slot;
        PresetNameCheck check;
    } cases[] = {
        {"", 3, PresetNameCheck::Empty},
        {"   ", 3, PresetNameCheck::Blank},
        {"\t ", 3, PresetNameCheck::Blank},
        {"Bass heavy", 3, PresetNameCheck::Taken},
        {"Bass heavy", 2, PresetNameCheck::Accepted},      // a preset may keep its own name
        {"ABCDEFGHIJKLM", 3, PresetNameCheck::Taken},      // the first 13 bytes of presets 4 and 5
        {"ABCDEFGHIJKL", 3, PresetNameCheck::Accepted},
        {"bass heavy", 3, PresetNameCheck::Accepted},      // byte for byte
        {"低音", 3, PresetNameCheck::Accepted},
        {"Smile 😀", 3, PresetNameCheck::Unstorable},
        {"ABCDEFGHIJKLMNOPQ", 3, PresetNameCheck::Unstorable},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckPresetName(c.name, c.slot), c.check) << c.name << " " << c.slot;
}

// Mode 0 is a store, and each refused name must show exactly one box and leave the model and the
// link untouched. The empty-name box has the same text and kind in both languages, while blank and
// taken names get a text for each language.
TEST_F(MachinePresetsTest, StoreRefusalsShowTheirMessagesAndChangeNothing)
{
    const struct {
        const char* typed;
        int language;
        Shown message;
    } cases[] = {
        {"", 0, {"请输入场景名!", 2000}},
        {"", 1, {"请输入场景名!", 2000}},
        {"  ", 0, {"The machine preset name can not be all spaces!", -3}},
        {"  ", 1, {"机器预置场景名不能全为空格!", -2}},
        {"Bass heavy", 0, {"Have been the same machine preset name!", -3}},
        {"Bass heavy", 1, {"已有相同的机器预置场景名!", -2}},
    };
    for (const auto& c : cases) {
        LanguageFlag = c.language;
        host.messages.clear();
        host.typed = {c.typed};
        const ProgramSnapshot before = ProgramSnapshot::Take();
        // The call returns the stored name, so "" marks every refusal here.
        EXPECT_EQ(presets.RecallOrStoreMachinePreset(0, 3), "");
        ASSERT_EQ(host.messages.size(), 1u) << c.typed;
        EXPECT_EQ(host.messages[0], c.message) << c.typed;
        EXPECT_TRUE(ProgramSnapshot::Take() == before);
        EXPECT_TRUE(link.calls.empty());
    }
}

// A store asks once for slot 3's name and writes it to the preset and to the live image. It then
// asks the host once to show the live name and sends the live image to slot 3 flagged as a store.
TEST_F(MachinePresetsTest, AStoreNamesThePresetAndTheLiveDataAndWritesThem)
{
    host.typed = {"Stage"};
    EXPECT_EQ(presets.RecallOrStoreMachinePreset(0, 3), "Stage");
    EXPECT_EQ(host.asked, std::vector<int>{3});
    EXPECT_EQ(NameOf(3), "Stage");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(LiveParameterImage)), "Stage");
    EXPECT_EQ(host.nameShown, 1);
    EXPECT_EQ(link.calls, std::vector<std::string>{"SendLiveImage 3 store"});
    // The dialog started with the preset's own name, and storing under it again is allowed.
    host.typed = {"Bass heavy"};
    EXPECT_EQ(presets.RecallOrStoreMachinePreset(0, 2), "Bass heavy");
    // offered is the text the dialog opened with, so this shows that a store over slot 2 starts
    // from "Bass heavy".
    EXPECT_EQ(host.offered, "Bass heavy");
}

// host.typed is empty, so the fake dialog reports a cancel.
TEST_F(MachinePresetsTest, ACancelledNameDialogStoresNothing)
{
    EXPECT_EQ(presets.RecallOrStoreMachinePreset(0, 3), "");
    EXPECT_TRUE(link.calls.empty());
    EXPECT_TRUE(host.messages.empty());
}

// Mode 1 recalls: the preset's name becomes the live name at once and the device is asked for slot
// 2's image. The call still returns "".
TEST_F(MachinePresetsTest, ARecallTakesThePresetsNameAndReadsItsRows)
{
    EXPECT_EQ(presets.RecallOrStoreMachinePreset(1, 2), "");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(LiveParameterImage)), "Bass heavy");
    EXPECT_EQ(link.calls, std::vector<std::string>{"ReadLiveImage 2"});
}

TEST_F(MachinePresetsTest, WithoutASynchronisedDeviceRecallAndStoreOnlySaySo)
{
    // Only SyncedFlag is cleared, and the fake port still reports a connection, so the flag alone
    // stops both modes. Each call shows one kind-0 box in the current language and opens no name
    // dialog.
    SyncedFlag = 0;
    for (int language : {0, 1}) {
        LanguageFlag = language;
        host.messages.clear();
        const ProgramSnapshot before = ProgramSnapshot::Take();
        for (int mode : {1, 0}) EXPECT_EQ(presets.RecallOrStoreMachinePreset(mode, 2), "");
        EXPECT_EQ(host.messages, (std::vector<Shown>{{language ? "未连接设备!" : "Not connected to device!", 0},
                                                     {language ? "未连接设备!" : "Not connected to device!", 0}}));
        EXPECT_TRUE(ProgramSnapshot::Take() == before);
    }
    EXPECT_TRUE(host.asked.empty());
    EXPECT_TRUE(link.calls.empty());
}

// Deleting the current preset asks with its number and zeroes all 16 name bytes of slot 2 at
// PresetImages + ImageSize. It also raises ImageChangedFlag and sends the name and the clearing of
// the current preset as one call.
TEST_F(MachinePresetsTest, DeletingTheCurrentPresetEndsItAsTheCurrentOne)
{
    SystemRows.currentPreset = 2;
    ImageChangedFlag = 0;
    EXPECT_EQ(presets.DeleteMachinePreset("Bass heavy", 2), 1);
    EXPECT_EQ(host.questions, std::vector<std::string>{"Are you delete No.2 preset? | Prompting"});
    EXPECT_EQ(NameOf(2), "");
    EXPECT_EQ(std::memcmp(PresetImages + ImageSize, std::string(16, '\0').data(), 16), 0);
    EXPECT_EQ(ImageChangedFlag, 1);
    EXPECT_EQ(link.calls, std::vector<std::string>{"SendPresetNameAndClearCurrent 2"});
}

// For a preset that is not current, ImageChangedFlag stays 0 and only the system item carrying
// slot 2 is sent.
TEST_F(MachinePresetsTest, DeletingAnotherPresetSendsItsEmptyNameAlone)
{
    SystemRows.currentPreset = 1;
    ImageChangedFlag = 0;
    LanguageFlag = 1;
    EXPECT_EQ(presets.DeleteMachinePreset("Bass heavy", 2), 1);
    EXPECT_EQ(host.questions, std::vector<std::string>{"是否删除第2组场景? | 提示"});
    EXPECT_EQ(ImageChangedFlag, 0);
    EXPECT_EQ(link.calls, std::vector<std::string>{"SendSystemItem 0 2"});
}

TEST_F(MachinePresetsTest, NoOrNoDeviceDeletesNothing)
{
    // Answering no returns 0. With no synchronised device the call returns 1, yet it changes
    // nothing and sends nothing.
    host.answerYes = false;
    const ProgramSnapshot before = ProgramSnapshot::Take();
    EXPECT_EQ(presets.DeleteMachinePreset("x", 2), 0);
    host.answerYes = true;
    SyncedFlag = 0;
    EXPECT_EQ(presets.DeleteMachinePreset("x", 2), 1);  // the button shows the default name
    EXPECT_TRUE(ProgramSnapshot::Take() == before);
    EXPECT_TRUE(link.calls.empty());
}

TEST_F(MachinePresetsTest, SlotsOutsideTheSixDoNothing)
{
    // typed is refilled each round so that a store which opened its dialog would get a name. Every
    // entry point must turn down slots -1, 0, 7 and 10 before asking or sending anything.
    for (int s : {-1, 0, 7, 10}) {
        host.typed = {"x"};
        EXPECT_EQ(presets.RecallOrStoreMachinePreset(0, s), "");
        EXPECT_EQ(presets.RecallOrStoreMachinePreset(1, s), "");
        EXPECT_EQ(presets.DeleteMachinePreset("x", s), 0);
        EXPECT_FALSE(presets.LoadSelectedPreset(s));
        EXPECT_FALSE(presets.SaveSelectedPreset(s, "x"));
        EXPECT_FALSE(presets.DeleteSelectedPreset(s));
    }
    EXPECT_TRUE(link.calls.empty());
    EXPECT_TRUE(host.questions.empty());
}

TEST_F(MachinePresetsTest, DefaultNamesFollowTheLanguage)
{
    // The slot number follows the word with no space: English for language 0, Simplified Chinese
    // for 1 and Traditional Chinese for 2.
    EXPECT_EQ(DefaultMemoryName(4), "Memory4");
    LanguageFlag = 1;
    EXPECT_EQ(DefaultMemoryName(4), "场景4");
    LanguageFlag = 2;
    EXPECT_EQ(DefaultMemoryName(4), "場景4");
}

// ---- the machine-preset list

TEST_F(MachinePresetsTest, TheListLoadsOnlyWhenSynchronisedAndSilently)
{
    // Unlike RecallOrStoreMachinePreset, the list's load refuses without a box when the device is
    // not synchronised.
    SyncedFlag = 0;
    EXPECT_FALSE(presets.LoadSelectedPreset(2));
    EXPECT_TRUE(host.messages.empty());
    SyncedFlag = 1;
    EXPECT_TRUE(presets.LoadSelectedPreset(2));
    EXPECT_EQ(link.calls, std::vector<std::string>{"ReadLiveImage 2"});
}

TEST_F(MachinePresetsTest, TheListSavesUnderTheSameRulesWithItsOwnTexts)
{
    LanguageFlag = 2;  // the list keeps its Simplified texts in Traditional Chinese
    // The empty name gets the list's own text, not the dialog's. Both refusals come before any
    // write, so the accepted save below makes the only link call.
    EXPECT_FALSE(presets.SaveSelectedPreset(3, ""));
    EXPECT_FALSE(presets.SaveSelectedPreset(3, "Bass heavy"));
    EXPECT_EQ(host.messages, (std::vector<Shown>{{"机器预置场景名不能为空!", -2}, {"已有相同的机器预置场景名!", -2}}));
    EXPECT_TRUE(presets.SaveSelectedPreset(3, "Stage"));
    EXPECT_EQ(NameOf(3), "Stage");
    EXPECT_EQ(link.calls, std::vector<std::string>{"SendLiveImage 3 store"});
}

// A save with no device in step would rename a preset the device never hears of.
TEST_F(MachinePresetsTest, TheListDoesNotRenameWithoutADevice)
{
    // Here the list does show the English not-connected box, with the same kind 0 as the dialog's.
    SyncedFlag = 0;
    const ProgramSnapshot before = ProgramSnapshot::Take();
    EXPECT_FALSE(presets.SaveSelectedPreset(3, "Stage"));
    EXPECT_EQ(host.messages, (std::vector<Shown>{{"Not connected to device!", 0}}));
    EXPECT_TRUE(ProgramSnapshot::Take() == before);
    EXPECT_TRUE(link.calls.empty());
}

TEST_F(MachinePresetsTest, TheListDeleteLeavesTheCustomMarkAlone)
{
    // With slot 2 current, the list delete sends the same call as DeleteMachinePreset but leaves
    // ImageChangedFlag at 0. Answering no for slot 4 keeps its name.
    SystemRows.currentPreset = 2;
    ImageChangedFlag = 0;
    LanguageFlag = 2;
    EXPECT_TRUE(presets.DeleteSelectedPreset(2));
    EXPECT_EQ(host.questions, std::vector<std::string>{"是否删除第2组场景? | 提示"});
    EXPECT_EQ(ImageChangedFlag, 0);
    EXPECT_EQ(NameOf(2), "");
    EXPECT_EQ(link.calls, std::vector<std::string>{"SendPresetNameAndClearCurrent 2"});
    host.answerYes = false;
    EXPECT_FALSE(presets.DeleteSelectedPreset(4));
    EXPECT_EQ(NameOf(4), "ABCDEFGHIJKLMN");
}

}  // namespace
