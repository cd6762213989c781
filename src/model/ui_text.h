#pragma once
// The program's fixed texts and the text to show for a simplified-Chinese literal under the
// current language.
#include <string>
#include <string_view>

// LanguageFlag 1: the text unchanged. Any other value: its traditional-Chinese form (UTF-8), every
// other character, "%" included, left as it is. Safe on any thread.
std::string UiText(std::string_view simplified);

// Simplified to traditional Chinese, UTF-8 in and out. The OpenCC tables are looked for in
// $VOXA_OPENCC_DIR, then where OpenCC keeps them; when none is found the text comes back unchanged.
std::string SimplifiedToTraditional(std::string_view text);
// Traditional to simplified Chinese, UTF-8 in and out (unchanged without a table).
std::string TraditionalToSimplified(std::string_view text);
// True when the simplified-to-traditional table was found.
bool TraditionalTextAvailable();

// The language a locale name asks for: 1 for simplified Chinese (zh_CN, zh_SG, zh-Hans...), 2 for
// traditional Chinese (zh_TW, zh_HK, zh_MO, zh-Hant...), 0 (English) for everything else. The
// start-up sets LanguageFlag from the system locale through it.
int LanguageFromLocale(std::string_view localeName);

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

// Versions, model and file names.
inline constexpr const char* ConnectionTypeText = "WIFI";
inline constexpr const char* PcVersionCode = "DORI-ZO1.01 ";  // the trailing blank belongs to it
inline constexpr const char* FirmwareVersionCode = "DORO-VO1.10 (P47)";
inline constexpr const char* ExtraVersionText = "";
inline constexpr const char* ModelName = "VOXA218K";
inline constexpr const char* ModelNameCopy = "VOXA218K";
inline constexpr const char* MachineTypeName = "VOXA218K";
// Compared by an add-password dialog that nothing opens.
inline constexpr const char* AccessCode = "wr4710";

inline constexpr const char* FirmwareFileExt = "bin";
inline constexpr const char* FirmwareFileFilter = ".bin|*.bin||";
inline constexpr const char* SingleFileExt = "qpjs";
inline constexpr const char* SingleFileFilter = ".qpjs|*.qpjs||";
inline constexpr const char* CompleteFileExt = "qpja";
inline constexpr const char* CompleteFileFilter = ".qpja|*.qpja||";
inline constexpr const char* MapFileExt = "jssh";
inline constexpr const char* MapFileFilter = ".jssh|*.jssh||";
