#pragma once
// Program-wide values shared by every layer: fixed texts in both languages, version and model
// texts, file extensions, the device's network address, curve colours, font and brush
// descriptions, and the link-state fields of the shared definitions. The window layer turns the
// font, brush and colour descriptions into real drawing objects; the core keeps them as data.
//
// Texts inside the program are UTF-8. Fixed texts are constants; the few texts that change at run
// time and are read on more than one thread are SharedText (a locked string).
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------------
// A string that the UI thread sets and the transfer worker reads; every access takes its own
// small lock, so a reader never sees a half-written text.
class SharedText {
public:
    SharedText() = default;
    explicit SharedText(std::string initial) : text_(std::move(initial)) {}
    SharedText(const SharedText&) = delete;
    SharedText& operator=(const SharedText&) = delete;

    std::string Get() const {
        std::lock_guard<std::mutex> hold(lock_);
        return text_;
    }
    void Set(std::string text) {
        std::lock_guard<std::mutex> hold(lock_);
        text_ = std::move(text);
    }
    SharedText& operator=(std::string text) {
        Set(std::move(text));
        return *this;
    }
    operator std::string() const { return Get(); }  // NOLINT: reads like the plain text it guards
    bool empty() const { return Get().empty(); }

private:
    mutable std::mutex lock_;
    std::string text_;
};

// ---------------------------------------------------------------------------------------------
// Fonts. Every user-interface font is Arial, width 0, upright, plain, ANSI character set, default
// precision and quality, swiss family with default pitch; only height and weight differ.
struct FontDesc {
    const char* Face;
    int Height;  // logical units
    int Weight;  // 400 normal, 700 bold
};
constexpr int FontPitchAndFamily = 0x20;  // swiss family, default pitch
constexpr int FontCharSet = 0;            // ANSI

inline constexpr FontDesc FontArial14{"Arial", 14, 400};  // created, never selected
inline constexpr FontDesc FontArial16{"Arial", 16, 400};
inline constexpr FontDesc FontArial108{"Arial", 108, 400};  // created, never selected
inline constexpr FontDesc FontArial14Alt{"Arial", 14, 400};
inline constexpr FontDesc FontArial12{"Arial", 12, 400};
inline constexpr FontDesc FontArial15{"Arial", 15, 400};  // created, never selected
inline constexpr FontDesc FontArial16Bold{"Arial", 16, 700};
inline constexpr FontDesc FontArial24{"Arial", 24, 400};
inline constexpr FontDesc FontArial16Alt{"Arial", 16, 400};
inline constexpr FontDesc FontArial16Heavy{"Arial", 16, 1200};  // 1200 as the dialogs ask for it

// The order in which start-up creates them.
inline constexpr std::array<const FontDesc*, 10> FontCreationOrder{
    &FontArial14, &FontArial16,     &FontArial108, &FontArial14Alt,  &FontArial12,
    &FontArial15, &FontArial16Bold, &FontArial24,  &FontArial16Alt, &FontArial16Heavy};

// ---------------------------------------------------------------------------------------------
// Colours. Rgb gives the 0x00BBGGRR form (red in the low byte); Argb the 0xAARRGGBB form of the
// anti-aliased curve pens.
constexpr std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) {
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
constexpr std::uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b) {
    return ((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}
constexpr unsigned ArgbAlpha(std::uint32_t c) { return (c >> 24) & 0xFFu; }
constexpr unsigned ArgbRed(std::uint32_t c) { return (c >> 16) & 0xFFu; }
constexpr unsigned ArgbGreen(std::uint32_t c) { return (c >> 8) & 0xFFu; }
constexpr unsigned ArgbBlue(std::uint32_t c) { return c & 0xFFu; }

// The dialogs' background and control colour (a solid brush of this colour).
inline constexpr std::uint32_t BackgroundBrushColour = Rgb(227, 228, 238);

inline constexpr std::uint32_t EffectCurveColour = Argb(220, 255, 0, 0);
inline constexpr std::array<std::uint32_t, 2> MicCurveColours{Argb(255, 255, 128, 51),
                                                              Argb(255, 204, 153, 51)};
inline constexpr std::array<std::uint32_t, 7> MusicCurveColours{
    Argb(255, 0, 255, 255),   Argb(255, 223, 18, 123), Argb(255, 2, 123, 192),
    Argb(255, 255, 255, 0),   Argb(255, 255, 102, 102), Argb(255, 153, 0, 153),
    Argb(255, 153, 255, 0)};
inline constexpr std::array<std::uint32_t, 12> OutputCurveColours{
    Argb(255, 0, 170, 246),  Argb(255, 161, 221, 255), Argb(255, 0, 190, 78),
    Argb(255, 156, 180, 19), Argb(255, 255, 151, 28),  Argb(255, 255, 194, 162),
    Argb(255, 234, 47, 148), Argb(255, 250, 158, 76),  Argb(255, 0, 211, 179),
    Argb(255, 0, 112, 237),  Argb(255, 162, 42, 220),  Argb(255, 238, 109, 166)};
// The 2-pixel pen of a music input's combined curve.
inline constexpr std::uint32_t MusicCurveColor = Argb(255, 234, 120, 0);
// Defined with the others; nothing draws with them.
inline constexpr std::array<std::uint32_t, 4> SpareCurveColours{
    Argb(255, 255, 153, 204), Argb(255, 153, 255, 0), Argb(255, 255, 153, 204),
    Argb(255, 100, 100, 100)};

// ---------------------------------------------------------------------------------------------
// The speaker-position popup: menu 106 in Chinese, 107 in English; entry ids 4100 + position.
constexpr int SpeakerMenuChinese = 106;
constexpr int SpeakerMenuEnglish = 107;
constexpr int SpeakerMenuCommandBase = 4100;

// ---------------------------------------------------------------------------------------------
// Fixed texts: the English one is shown when LanguageFlag is 0, otherwise the Chinese one through
// UiText.
inline constexpr const char* UsbFailTextCn =
    "连接失败  请检查USB线缆是否插好或\n该设备已经连接上了另一软件!";
inline constexpr const char* UsbFailTextEn = "Connection failure!";
inline constexpr const char* WifiFailTextCn =
    "连接失败  请检查WIFI是否已连接到设备或\n该设备已经连接上了另一软件!";
inline constexpr const char* WifiFailTextEn = "Connection failure!";
inline constexpr const char* NotConnectedTextCn = "未连接设备";
inline constexpr const char* NotConnectedTextEn = "Not connected devices";
inline constexpr const char* ConnectedTextCn = "已连接设备";
inline constexpr const char* ConnectedTextEn = "Connected device";
inline constexpr const char* PromptCaptionCn = "提示";
inline constexpr const char* PromptCaptionEn = "Prompting";
inline constexpr const char* WarningCaptionCn = "警告";
inline constexpr const char* WarningCaptionEn = "Warning";
inline constexpr const char* EqRestorePromptCn = "是否恢复所有均衡?";
inline constexpr const char* EqRestorePromptEn = "Whether Restore All EQ?";
inline constexpr const char* EqBypassPromptCn = "是否直通所有均衡?";
inline constexpr const char* EqBypassPromptEn = "Whether ByPass All EQ?";
inline constexpr const char* EqResetPromptCn = "是否重置所有均衡?";
inline constexpr const char* EqResetPromptEn = "Whether the reset All EQ?";
inline constexpr const char* PeqToGeqPromptCn = "是否把参量均衡模式转换为图示均衡模式?";
inline constexpr const char* PeqToGeqPromptEn = "Whether the P.EQ Mode convert to G.EQ Mode?";
inline constexpr const char* GeqToPeqPromptCn = "是否把图示均衡模式转换为参量均衡模式?";
inline constexpr const char* GeqToPeqPromptEn = "Whether the G.EQ Mode convert to P.EQ Mode?";
inline constexpr const char* WifiResetOkTextCn = "恢复WIFI出厂设置成功";
inline constexpr const char* WifiResetOkTextEn = "Load WIFI factory default success";
inline constexpr const char* WifiResetFailTextCn = "恢复WIFI出厂设置失败";
inline constexpr const char* WifiResetFailTextEn = "Load WIFI factory default failure";

// ---------------------------------------------------------------------------------------------
// Versions, model and file names.
inline constexpr const char* ConnectionTypeText = "WIFI";
inline constexpr const char* PcVersionCode = "DORI-ZO1.01 ";  // the trailing blank belongs to it
inline constexpr const char* FirmwareVersionCode = "DORO-VO1.10 (P47)";
inline constexpr const char* ExtraVersionText = "";
inline constexpr const char* ModelName = "VOXA218K";
inline constexpr const char* ModelNameCopy = "VOXA218K";
inline constexpr const char* MachineTypeName = "VOXA218K";
// Compared by an add-password dialog that nothing opens.
inline constexpr const char* AccessCode = "DS2018";

inline constexpr const char* FirmwareFileExt = "bin";
inline constexpr const char* FirmwareFileFilter = ".bin|*.bin||";
inline constexpr const char* SingleFileExt = "qpjs";
inline constexpr const char* SingleFileFilter = ".qpjs|*.qpjs||";
inline constexpr const char* CompleteFileExt = "qpja";
inline constexpr const char* CompleteFileFilter = ".qpja|*.qpja||";
inline constexpr const char* MapFileExt = "jssh";
inline constexpr const char* MapFileFilter = ".jssh|*.jssh||";

// ---------------------------------------------------------------------------------------------
// The device's network address. The defaults are the device's WIFI module; tests point both at
// the simulated device on loopback before anything connects.
inline constexpr const char* DefaultDeviceIpAddress = "10.10.100.254";
constexpr int DefaultDevicePort = 8899;
extern SharedText DeviceIpAddress;
extern std::atomic<int> DevicePort;

// Texts that change at run time.
extern SharedText ConnectionTarget;   // path of the HID device opened last
extern SharedText FirmwareFilePath;   // the chosen firmware file
extern SharedText PresetFilePathA;    // paths kept by the complete-set file commands
extern SharedText PresetFilePathB;
extern SharedText LockPassword;       // the data-lock password; the frame builders read it
extern SharedText LanguageName;       // the stored language setting
extern SharedText UnlockInput;        // the password the user types to unlock data
inline constexpr const char* DefaultUnlockInput = "000000";

// HID device paths: all matching devices, and those no other running copy holds (in the order of
// the device menu entries "USB1", "USB2", ...). Touched on the UI thread only.
extern std::vector<std::string> DeviceListA;
extern std::vector<std::string> DeviceListB;

// ---------------------------------------------------------------------------------------------
// Timing. Counter differences divided by CounterFrequency give seconds.
extern std::atomic<std::int64_t> CounterFrequency;
// Reads the monotonic counter whose rate CounterFrequency holds.
std::int64_t ReadPerformanceCounter();
// "延时(秒)=%f " with the difference in seconds.
std::string FormatElapsedSeconds(std::int64_t counterDifference);

// ---------------------------------------------------------------------------------------------
// The reply assembly's status record (14 bytes): byte 0 set by the serial receiver, byte 1 set to
// 1 when a whole reply frame was assembled, byte 5 set to 1 when a reply failed its check, a
// 16-bit field at byte 10 set by the assembler and a 16-bit counter at byte 12 (serial receiver).
// Written by the worker and the UI thread; every field is atomic.
struct ReplyStatusRecord {
    std::array<std::atomic<std::uint8_t>, 10> Bytes{};
    std::atomic<std::uint16_t> AssemblerField{0};  // bytes 10..11
    std::atomic<std::uint16_t> SerialCounter{0};   // bytes 12..13
    // The 14 bytes as the record lays them out (little-endian 16-bit fields).
    std::array<std::uint8_t, 14> Snapshot() const;
};
extern ReplyStatusRecord ReplyStatusFlags;
void ClearReplyStatus();

// The record fields of a firmware file being read.
struct HexRecordState {
    int RecordLength = 0;
    std::uint32_t Address = 0;
    int RecordType = 0;
    std::uint32_t ExtendedAddress = 0;
    int DataCount = 0;
    int DataTotal = 0;
};
extern HexRecordState FirmwareRecordState;
void ResetHexRecordState();

// ---------------------------------------------------------------------------------------------
// The value in the radix through the C library's integer-to-text rule (negative only in radix 10,
// otherwise the unsigned bit pattern), a radix-16 result of one to three digits padded with
// leading zeros to four, all in upper case. Radix outside 2..36 gives an empty text.
std::string NumberToText(int value, int radix);

// Puts every value above back to its start-up state (tests call it between cases).
void ResetGlobals();
