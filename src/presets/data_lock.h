#pragma once
// The data lock. Six characters lock the device's data: the lock record of output row 0 (marker,
// left/right link byte, password) goes into the live image, the output rows go out XORed with
// 0x83 and the view hides the output editor and the mixer behind the locked picture. The same
// password unlocks; a reset replaces the output rows with the start-up defaults instead.
//
// State (StateFlags): 29 set by every lock command, 30 locked, 31 unlocked by password.
//   never locked: 30 = 0, 31 = 0      locked: 30 = 1, 31 = 0
//   unlocked:     30 = 0, 31 = 1      reset:  30 = 0, 31 = 0
#include <cstdint>
#include <string>

class PresetLinkPort;

// The password dialog's two modes.
constexpr int PasswordModeLock = 0;
constexpr int PasswordModeUnlock = 1;

// Whether the password dialog takes the typed text. Both modes want exactly six characters; a new
// password must also be printable ASCII without blanks, six bytes that any keyboard types again.
bool PasswordEntryAccepted(int mode, const std::string& typed);
// The dialog's refusal of a text it does not take, by language.
std::string PasswordFormatText();
// The unlock refusal of a wrong password, by language.
std::string PasswordMismatchText();

// The password of a lock record: its six bytes as they are stored. A record written elsewhere
// (another program, a file edited by hand) may hold blanks or zeros; cutting them off would leave
// a password that no six typed characters match.
std::string PasswordFromLockBytes(const std::uint8_t* six);

// What the password dialog answered.
struct PasswordDialogResult {
    enum Outcome { Ok, Cancel, Reset } outcome = Cancel;
    std::string typed;
};

class DataLockHost {
public:
    virtual ~DataLockHost() = default;
    // Runs the password dialog in a mode; its reset button reports Reset while the data is locked.
    virtual PasswordDialogResult RunPasswordDialog(int mode) = 0;
    // The view's message box (kinds as ViewPort::ShowNotice).
    virtual void ShowNotice(const std::string& text, int kind) = 0;
    // Points the view's model at the document's and loads it from the live image (effect kept).
    virtual void ReloadModelFromImage() = 0;
    virtual void ApplyLinkStateFromImage() = 0;
    virtual void RefreshAllPanels() = 0;
    // Locked: the picture over the two editor panels and the lock button checked; unlocked: the
    // panel the mixer button chooses, the button unchecked. Redraws the view.
    virtual void ShowLockState(bool locked) = 0;
};

class DataLock {
public:
    DataLock(DataLockHost& host, PresetLinkPort& link) : host_(host), link_(link) {}

    // The lock button: locks when it is not checked, unlocks when it is.
    void OnDataLockCommand(bool buttonChecked);
    // lock 1: the lock road; 0: unlock, or reset when the dialog asks for it.
    void RunDataLockDialog(int lock);

private:
    void Lock(const std::string& password);
    void Unlock(const std::string& typed);
    void Reset();
    void WriteLockRecord(std::uint8_t marker);
    void TellNothingSent();

    DataLockHost& host_;
    PresetLinkPort& link_;
};

// Whether the password dialog's reset button asks for a reset (the data locked and a lock command
// run); otherwise it cancels.
bool ResetButtonResets();

// After a block read of the live image: an image whose marker is not "open" came XORed from the
// device. Its output rows are unscrambled as they were scrambled (every byte but the marker and the
// link byte), LockPassword taken from the record and StateFlags 30 set; an open image clears 30.
void UnscrambleLockedImage(std::uint8_t* image);
// After a file brought in a locked image: LockPassword from the image's lock record.
void TakeLockPasswordFromImage(const std::uint8_t* image);
