// The data lock's state machine, its password rules and the unscrambling of a locked image read
// back from the device.
#include <gtest/gtest.h>

#include "model/frame_builders.h"
#include "model/default_image.h"
#include "model/ktv_data.h"
#include "presets/data_lock.h"
#include "presets/preset_fakes.h"
#include "presets/preset_fixtures.h"

namespace {

// Each test starts from a reset preset world with the output rows filled from ByteSource(4), the
// marker byte at LockMarkerOffset set to 0x20 and LrLinkOn set to 1. The lock works against the
// fake host and the fake link.
class DataLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetPresetWorld();
        // Filling the output rows lets a test tell a reset to DefaultOutputRows apart from rows
        // that were left untouched.
        ByteSource(4).Fill(LiveParameterImage + OutputRowOffset, OutputRowCount * OutputRowSize);
        // In every case without a lock the tests expect 0x20 here; locking turns it into 0x21.
        LiveParameterImage[LockMarkerOffset] = 0x20;
        LrLinkOn = 1;
    }
    // Record returns the 8 bytes from LockMarkerOffset: the marker, one further byte, then the six
    // password bytes. After a lock that is "\x21\x01" followed by the password.
    std::string Record() const { return std::string(reinterpret_cast<const char*>(LiveParameterImage) + LockMarkerOffset, 8); }
    // Sets what the fake dialog returns the next time OnDataLockCommand opens it.
    void Answer(PasswordDialogResult::Outcome outcome, const std::string& typed = {}) { host.answer = {outcome, typed}; }
    // Locks through a real command and then clears only host.steps and link.calls. host.modes and
    // host.notices keep what the lock recorded.
    void LockWith(const std::string& password)
    {
        Answer(PasswordDialogResult::Ok, password);
        // The argument false means the image is not locked now, so the dialog opens in
        // PasswordModeLock.
        lock.OnDataLockCommand(false);
        host.steps.clear();
        link.calls.clear();
    }

    FakeLockHost host;
    FakeLinkPort link;
    // Members are built in declaration order, so host and link exist before lock is constructed
    // from them.
    DataLock lock{host, link};
};

TEST_F(DataLockTest, LockingWritesTheRecordSendsTheImageAndShowsThePicture)
{
    Answer(PasswordDialogResult::Ok, "Ab3#x9");
    lock.OnDataLockCommand(false);
    EXPECT_EQ(host.modes, std::vector<int>{PasswordModeLock});
    EXPECT_EQ(StateFlags[StateLockCommand], 1);
    EXPECT_EQ(StateFlags[StateDataLockOn], 1);
    EXPECT_EQ(StateFlags[StateLockOpened], 0);
    EXPECT_EQ(LockPassword.Get(), "Ab3#x9");
    EXPECT_EQ(Record(), std::string("\x21\x01") + "Ab3#x9");
    EXPECT_EQ(link.calls, std::vector<std::string>{"SendLiveImage 0 store"});
    EXPECT_EQ(host.steps, std::vector<std::string>{"ShowLocked"});
    EXPECT_TRUE(host.notices.empty());
}

// Outcome of each dialog answer from each state.
TEST_F(DataLockTest, StateTable)
{
    using O = PasswordDialogResult::Outcome;
    // Each case gives the state before the command and the dialog's answer. It then lists the
    // expected StateDataLockOn and StateLockOpened values (flag30, flag31), the marker byte, the
    // host steps and the link calls.
    const struct {
        const char* name;
        bool locked;  // the state before: locked with "Ab3#x9", or never locked
        O outcome;
        const char* typed;
        int flag30, flag31;
        const char* marker;
        std::vector<std::string> steps;
        std::vector<std::string> calls;
    } cases[] = {
        {"lock cancelled", false, O::Cancel, "", 0, 0, "\x20", {}, {}},
        {"unlock right", true, O::Ok, "Ab3#x9", 0, 1, "\x20", {"Refresh", "ShowOpen"}, {"SendLiveImage 0 store"}},
        {"unlock wrong", true, O::Ok, "Ab3#x8", 1, 0, "\x21", {}, {}},
        {"unlock other case", true, O::Ok, "AB3#X9", 1, 0, "\x21", {}, {}},
        {"unlock cancelled", true, O::Cancel, "", 1, 0, "\x21", {}, {}},
        {"reset", true, O::Reset, "", 0, 0, "\x20", {"Reload", "LinkState", "Refresh", "ShowOpen"}, {"SendLiveImage 0 mute"}},
    };
    for (const auto& c : cases) {
        // The loop reuses one fixture, so SetUp is called again and host and link.calls are
        // cleared. Otherwise notices, modes and steps from the previous case would carry over.
        SetUp();
        host = FakeLockHost();
        link.calls.clear();
        if (c.locked) LockWith("Ab3#x9");
        Answer(c.outcome, c.typed);
        lock.OnDataLockCommand(c.locked);
        // back() is used because in a locked case LockWith has already recorded a PasswordModeLock
        // prompt before this one.
        EXPECT_EQ(host.modes.back(), c.locked ? PasswordModeUnlock : PasswordModeLock) << c.name;
        EXPECT_EQ(StateFlags[StateDataLockOn], c.flag30) << c.name;
        EXPECT_EQ(StateFlags[StateLockOpened], c.flag31) << c.name;
        EXPECT_EQ(LiveParameterImage[LockMarkerOffset], static_cast<std::uint8_t>(c.marker[0])) << c.name;
        EXPECT_EQ(host.steps, c.steps) << c.name;
        EXPECT_EQ(link.calls, c.calls) << c.name;
        // The password is compared byte for byte, so "AB3#X9" fails against "Ab3#x9". Whatever the
        // answer, a locked case ends with the password it was locked with, and a case that was
        // never locked ends with none.
        EXPECT_EQ(LockPassword.Get(), c.locked ? "Ab3#x9" : "") << c.name;  // a reset keeps the old password
    }
}

TEST_F(DataLockTest, AWrongPasswordShowsTheMismatchMessageByLanguage)
{
    LockWith("Ab3#x9");
    for (int language : {0, 1, 2}) {
        LanguageFlag = language;
        Answer(PasswordDialogResult::Ok, "000000");
        // A wrong password leaves the image locked, so each pass tests "000000" against "Ab3#x9"
        // again. Only LanguageFlag chooses which message is shown.
        lock.OnDataLockCommand(true);
    }
    ASSERT_EQ(host.notices.size(), 3u);
    EXPECT_EQ(host.notices[0], (Shown{"Password and enter the password to encrypt the file does not match!", 2000}));
    EXPECT_EQ(host.notices[1], (Shown{"输入密码与加密文件密码不匹配!", 2000}));
    EXPECT_EQ(host.notices[2], (Shown{"輸入密碼與加密文件密碼不匹配!", 2000}));
    EXPECT_EQ(UnlockInput.Get(), "000000");
}

// A reset rewrites each of the OutputRowCount rows to its default. Every byte before
// OutputRowOffset and the stored password are left as they were.
TEST_F(DataLockTest, AResetPutsTheDefaultOutputRowsBack)
{
    LockWith("Ab3#x9");
    const std::vector<std::uint8_t> inputs(LiveParameterImage, LiveParameterImage + OutputRowOffset);
    Answer(PasswordDialogResult::Reset);
    lock.OnDataLockCommand(true);
    for (int j = 0; j < OutputRowCount; ++j)
        EXPECT_EQ(std::memcmp(LiveParameterImage + OutputRowStart(j), DefaultOutputRows[j].data(), OutputRowSize), 0) << j;
    EXPECT_TRUE(std::equal(inputs.begin(), inputs.end(), LiveParameterImage));
    EXPECT_EQ(LockPassword.Get(), "Ab3#x9");
}

TEST_F(DataLockTest, UnlockingAfterALockInTheSameRunSendsThePlainImage)
{
    LockWith("Qq1!Qq");
    LrLinkOn = 0;
    Answer(PasswordDialogResult::Ok, "Qq1!Qq");
    // After this unlock the byte after the marker reads 0x00 instead of the 0x01 that the lock
    // wrote. The six password bytes stay in the image.
    lock.OnDataLockCommand(true);
    EXPECT_EQ(Record(), std::string("\x20\x00", 2) + "Qq1!Qq");
}

// Without a device the state, the image and the view change all the same (the lock travels in
// files too), and the user learns that the device took no part.
TEST_F(DataLockTest, LockingWithoutADeviceSaysSo)
{
    // With no device the lock still changes the state and the view. The only difference is the
    // notice.
    link.connected = false;
    Answer(PasswordDialogResult::Ok, "Ab3#x9");
    lock.OnDataLockCommand(false);
    EXPECT_EQ(StateFlags[StateDataLockOn], 1);
    EXPECT_EQ(host.steps, std::vector<std::string>{"ShowLocked"});
    EXPECT_EQ(host.notices, (std::vector<Shown>{{"Not connected devices", 2000}}));
    host.notices.clear();
    Answer(PasswordDialogResult::Ok, "Ab3#x9");
    // Unlocking without a device also clears the lock and shows one notice.
    lock.OnDataLockCommand(true);
    EXPECT_EQ(StateFlags[StateDataLockOn], 0);
    EXPECT_EQ(host.notices.size(), 1u);
}

// In lock mode a password must be six bytes of ASCII with no space or tab. Unlock mode asks only
// for six bytes, so a record read back with blanks or non-ASCII bytes can still be typed. For
// example, "密码12" is 3+3+2 = 8 bytes and fails both modes.
TEST(DataLockPassword, EntryRules)
{
    const struct {
        const char* typed;
        bool atLock;
        bool atUnlock;
    } cases[] = {
        {"abcdef", true, true},
        {"A1b2C3", true, true},
        {"!#$%&~", true, true},
        {"abcde", false, false},
        {"abcdefg", false, false},
        {"", false, false},
        {" abcde", false, true},   // blanks at the ends would be lost on the way back
        {"abcde ", false, true},
        {"ab cde", false, true},
        {"      ", false, true},
        {"ab\tcde", false, true},
        {"äbcde", false, true},    // six bytes, but not ASCII
        {"密码12", false, false},   // eight bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PasswordEntryAccepted(PasswordModeLock, c.typed), c.atLock) << c.typed;
        EXPECT_EQ(PasswordEntryAccepted(PasswordModeUnlock, c.typed), c.atUnlock) << c.typed;
    }
}

// The reset answer counts only when both StateLockCommand and StateDataLockOn are 1; any other
// pair of values gives false.
TEST(DataLockPassword, TheResetButtonResetsOnlyWhileLockedAfterALockCommand)
{
    // The cases set both flags themselves, so the world is reset only once.
    ResetPresetWorld();
    const struct {
        int flag29, flag30;
        bool resets;
    } cases[] = {{0, 0, false}, {1, 0, false}, {0, 1, false}, {1, 1, true}};
    for (const auto& c : cases) {
        StateFlags[StateLockCommand] = c.flag29;
        StateFlags[StateDataLockOn] = c.flag30;
        EXPECT_EQ(ResetButtonResets(), c.resets);
    }
}

// The rows of a locked image as the device keeps them are the frames the program sent; reading
// them back must give the image that was sent, names of rows 1..11 included.
TEST_F(DataLockTest, ALockedImageReadBackFromTheDeviceIsTheImageThatWasSent)
{
    // The device copy is built by placing each output row's block-write frame payload, built with
    // the last argument true, where that row lies in the image.
    LockWith("Zx9!Zx");
    const std::vector<std::uint8_t> sent(LiveParameterImage, LiveParameterImage + ImageSize);
    std::vector<std::uint8_t> device = sent;
    for (int j = 0; j < OutputRowCount; ++j) {
        FrameView frame(BuildBlockWriteFrame(0, ClassOutput, j, true));
        ASSERT_EQ(frame.PayloadLength(), OutputRowSize);
        std::memcpy(device.data() + OutputRowStart(j), frame.Payload(), OutputRowSize);
    }
    // This checks that the frame really scrambles the row: byte 290 of row 3 equals the sent byte
    // XORed with 0x83.
    ASSERT_EQ(device[OutputRowStart(3) + 290], sent[OutputRowStart(3) + 290] ^ 0x83);

    // The world is cleared so that the lock flag and the password can come only from the image
    // being unscrambled.
    ResetPresetWorld();
    UnscrambleLockedImage(device.data());
    EXPECT_EQ(StateFlags[StateDataLockOn], 1);
    EXPECT_EQ(LockPassword.Get(), "Zx9!Zx");
    for (int at = 0; at < ImageSize; ++at) ASSERT_EQ(device[at], sent[at]) << "image byte " << at;
}

TEST_F(DataLockTest, AnOpenImageReadBackIsLeftAlone)
{
    // The flag is set beforehand, which shows that unscrambling an open image clears it instead of
    // leaving it as it was.
    StateFlags[StateDataLockOn] = 1;
    const std::vector<std::uint8_t> before(LiveParameterImage, LiveParameterImage + ImageSize);
    UnscrambleLockedImage(LiveParameterImage);
    EXPECT_EQ(StateFlags[StateDataLockOn], 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), LiveParameterImage));
}

TEST_F(DataLockTest, AFileBroughtLockTakesThePasswordFromTheImage)
{
    // The leading and trailing blanks check that all six bytes are copied and none are trimmed.
    std::memcpy(LiveParameterImage + PasswordOffset, " q1w2 ", 6);
    StateFlags[StateDataLockOn] = 0;
    // While StateDataLockOn is 0 nothing is taken, so the password stays empty.
    TakeLockPasswordFromImage(LiveParameterImage);
    EXPECT_EQ(LockPassword.Get(), "");
    StateFlags[StateDataLockOn] = 1;
    TakeLockPasswordFromImage(LiveParameterImage);
    EXPECT_EQ(LockPassword.Get(), " q1w2 ");
}

// A lock record written elsewhere (another program, a file edited by hand) keeps all six bytes:
// typing those six unlocks it, and five of them do not.
TEST_F(DataLockTest, APasswordReadBackKeepsItsSixBytesAndUnlocks)
{
    // Some records end or begin with spaces or NULs. The read must keep all six bytes of each.
    const std::string records[] = {"abcdef", " abcde", "abcde ", "      ", std::string("ab\0cde", 6),
                                   std::string("abcde\0", 6)};
    for (const std::string& record : records) {
        SCOPED_TRACE(record);
        SetUp();
        host = FakeLockHost();
        // As the device holds it: the password XORed, the marker locked.
        LiveParameterImage[LockMarkerOffset] = 0x21;
        // Each password byte is stored XORed with 0x83, the same scramble the device holds.
        for (int k = 0; k < 6; ++k) LiveParameterImage[PasswordOffset + k] = static_cast<std::uint8_t>(record[k]) ^ 0x83;
        UnscrambleLockedImage(LiveParameterImage);
        EXPECT_EQ(StateFlags[StateDataLockOn], 1);
        EXPECT_EQ(LockPassword.Get(), record);

        std::string trimmed = record;
        // This drops trailing spaces and NULs: "abcde " becomes "abcde" and "      " becomes
        // empty. " abcde" is unchanged, so the wrong-length try is skipped for it.
        trimmed.erase(trimmed.find_last_not_of(std::string(" \0", 2)) + 1);
        if (trimmed != record) {
            Answer(PasswordDialogResult::Ok, trimmed);
            lock.OnDataLockCommand(true);
            EXPECT_EQ(StateFlags[StateDataLockOn], 1);
        }
        Answer(PasswordDialogResult::Ok, record);
        lock.OnDataLockCommand(true);
        EXPECT_EQ(StateFlags[StateDataLockOn], 0);
        // substr(2) skips the marker and the byte after it. What remains must equal the six bytes
        // that were read in.
        EXPECT_EQ(Record().substr(2), record);  // the record written back is the one read
    }
}

}  // namespace
