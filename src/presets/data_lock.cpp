/*
 * Runs the password dialog through the host and carries out its answer: lock and unlock write the
 * lock record into LiveParameterImage under ModelLock and send the image, and reset restores the
 * default output rows. StateFlags and LockPassword hold the outcome, and flag 29, set before each
 * dialog, tells ResetButtonResets that the reset button may reset.
 */
#include "presets/data_lock.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "model/default_image.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "model/ktv_data.h"
#include "model/model_lock.h"
#include "model/parameter_image.h"
#include "presets/file_scramble.h"
#include "presets/preset_link_port.h"
#include "presets/preset_state.h"

namespace {

constexpr int TimedPrompt = 2000;

bool Chinese() { return LanguageFlag.load() != 0; }

}  // namespace

bool PasswordEntryAccepted(int mode, const std::string& typed)
{
    if (typed.size() != LockPasswordLength) return false;
    if (mode != PasswordModeLock) return true;
    // Space, control bytes, DEL and bytes above 0x7E are refused whichever way char is signed;
    // when char is signed, such a byte is negative and fails the first test.
    for (char c : typed)
        if (c <= ' ' || c > '~') return false;
    return true;
}

std::string PasswordFormatText()
{
    return Chinese() ? UiText("输入格式异常,请输入6位数密码!") : "The password error, Please enter a 6-digit password!";
}

std::string PasswordMismatchText()
{
    return Chinese() ? UiText("输入密码与加密文件密码不匹配!")
                     : "Password and enter the password to encrypt the file does not match!";
}

std::string PasswordFromLockBytes(const std::uint8_t* six)
{
    return std::string(reinterpret_cast<const char*>(six), LockPasswordLength);
}

bool ResetButtonResets() { return StateFlags[StateDataLockOn].load() == 1 && StateFlags[StateLockCommand].load() != 0; }

void DataLock::OnDataLockCommand(bool buttonChecked)
{
    // Set before the dialog runs, so ResetButtonResets sees a lock command while the dialog is
    // open; a checked button leads to the unlock road.
    StateFlags[StateLockCommand] = 1;
    RunDataLockDialog(buttonChecked ? 0 : 1);
}

void DataLock::RunDataLockDialog(int lock)
{
    const PasswordDialogResult result = host_.RunPasswordDialog(lock != 0 ? PasswordModeLock : PasswordModeUnlock);
    // On the lock road only Ok acts; Cancel and Reset change nothing.
    if (lock != 0) {
        if (result.outcome == PasswordDialogResult::Ok) Lock(result.typed);
        return;
    }
    if (result.outcome == PasswordDialogResult::Ok) Unlock(result.typed);
    else if (result.outcome == PasswordDialogResult::Reset) Reset();
}

void DataLock::WriteLockRecord(std::uint8_t marker)
{
    // The zeroed field takes the password up to its own size, so a shorter password leaves zeros;
    // it is built before ModelLock is taken, which then covers only the three image writes.
    std::uint8_t field[LockPasswordFieldSize] = {};
    const std::string password = LockPassword.Get();
    std::memcpy(field, password.data(), std::min<std::size_t>(password.size(), sizeof field));
    std::lock_guard hold(ModelLock());
    LiveParameterImage[LockMarkerOffset] = marker;
    LiveParameterImage[LrLinkFlagOffset] = static_cast<std::uint8_t>(LrLinkOn.load());
    std::memcpy(LiveParameterImage + PasswordOffset, field, LockPasswordLength);
}

// Locking or unlocking without a device changes the program's state only; the user is told that
// the device did not take part.
void DataLock::TellNothingSent()
{
    host_.ShowNotice(Chinese() ? UiText(NotConnectedTextCn) : NotConnectedTextEn, TimedPrompt);
}

void DataLock::Lock(const std::string& password)
{
    LockPassword.Set(password);
    StateFlags[StateDataLockOn] = 1;
    StateFlags[StateLockOpened] = 0;
    WriteLockRecord(LockMarkerLocked);
    // The connection is checked before the send; the image is sent either way, and the notice
    // follows only when no device was there.
    const bool connected = link_.DeviceConnected();
    link_.SendLiveImage(0, true);
    host_.ShowLockState(true);
    if (!connected) TellNothingSent();
}

void DataLock::Unlock(const std::string& typed)
{
    // The typed text is recorded even when it is wrong; a mismatch shows the notice and leaves the
    // flags and the image untouched.
    UnlockInput.Set(typed);
    if (typed != LockPassword.Get()) {
        host_.ShowNotice(PasswordMismatchText(), TimedPrompt);
        return;
    }
    StateFlags[StateDataLockOn] = 0;
    StateFlags[StateLockOpened] = 1;
    WriteLockRecord(LockMarkerOpen);
    const bool connected = link_.DeviceConnected();
    link_.SendLiveImage(0, true);
    host_.RefreshAllPanels();
    host_.ShowLockState(false);
    if (!connected) TellNothingSent();
}

void DataLock::Reset()
{
    StateFlags[StateDataLockOn] = 0;
    StateFlags[StateLockOpened] = 0;
    {
        std::lock_guard hold(ModelLock());
        for (int j = 0; j < OutputRowCount; ++j)
            std::memcpy(LiveParameterImage + OutputRowStart(j), DefaultOutputRows[static_cast<std::size_t>(j)].data(), OutputRowSize);
    }
    host_.ReloadModelFromImage();
    host_.ApplyLinkStateFromImage();
    link_.SendLiveImage(0, false);
    host_.RefreshAllPanels();
    host_.ShowLockState(false);
}

void UnscrambleLockedImage(std::uint8_t* image)
{
    // The marker itself is never XORed, so it can be tested before unscrambling; an open image
    // keeps its bytes as read.
    if (image[LockMarkerOffset] == LockMarkerOpen) {
        StateFlags[StateDataLockOn] = 0;
        return;
    }
    // The rows went out with every byte XORed but the marker and the link byte of row 0: all of
    // rows 1..11 (their names too) and row 0 up to the link byte and from the password on.
    for (int j = 0; j < OutputRowCount; ++j) {
        std::uint8_t* row = image + OutputRowStart(j);
        if (j == 0) {
            XorLockBytes(row, OutRow::LockMarker);
            XorLockBytes(row + OutRow::Password, OutRow::PasswordSize);
        } else {
            XorLockBytes(row, OutputRowSize);
        }
    }
    // Read only after the rows are unscrambled, since the password bytes arrived XORed.
    LockPassword.Set(PasswordFromLockBytes(image + PasswordOffset));
    StateFlags[StateDataLockOn] = 1;
}

void TakeLockPasswordFromImage(const std::uint8_t* image)
{
    if (StateFlags[StateDataLockOn].load() == 1) LockPassword.Set(PasswordFromLockBytes(image + PasswordOffset));
}
