// The view's settings in the INI file of a temporary configuration folder: a clean start, damaged
// and missing values, files that are garbage or huge, and a round trip through a second run.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/reset_all.h"
#include "link/hid_devices.h"
#include "link/link_state.h"
#include "model/shared_state.h"
#include "platform/settings/documents_folder.h"
#include "platform/settings/ini_settings_store.h"
#include "shell/registry_settings.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes, so comparisons of before and after catch any change; a file
// that cannot be opened gives an empty string.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test runs in a fresh temporary tree with HOME and XDG_CONFIG_HOME pointed inside it, so the
// settings file and the documents folder both resolve there and no real user settings are touched.
class RegistrySettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X's in place, so the pattern must be a writable array, and
        // afterwards it holds the name of the folder it created.
        char pattern[] = "/tmp/voxa-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        // The Documents folder exists before DocumentsFolder() is asked; with XDG_DOCUMENTS_DIR
        // unset, the first test expects HOME/Documents.
        fs::create_directories(root + "/home/Documents");
        fs::create_directories(root + "/config");
        ::setenv("HOME", (root + "/home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        ::unsetenv("XDG_DOCUMENTS_DIR");
        // The environment is set first, because the default path and the documents folder below
        // are worked out from it; shared state is reset so that values such as LanguageName from
        // an earlier test cannot leak in.
        ResetAll();
        path = IniSettingsStore::DefaultPath();
        documents = DocumentsFolder();
    }
    void TearDown() override
    {
        // Shared state is reset again before the tree is removed, so the next test starts clean
        // even if this one failed partway.
        ResetAll();
        fs::remove_all(root);
    }
    // Writes the settings file as a user or a damaged disk might have left it.
    void WriteFile(const std::string& text)
    {
        // Only the config folder exists at first, so the program's own subfolder under it is
        // created before the file is written.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // The start-up order of the view: DspMcu, language settled, USB and PC_File made sure of,
    // DspMcu again, Line_Set.
    void StartUp(RegistrySettings& s, IniSettingsStore& store)
    {
        // The first read may leave the language empty; only then is English set and saved, so a
        // language that is already stored is never overwritten.
        s.ReadDspMcuSettings();
        if (LanguageName.empty()) {
            LanguageName = "English";
            s.SaveDspMcuSettings();
        }
        store.CreateKey(UsbMarkKey);
        // Kind FolderDefaultsOnly writes the folder defaults into PC_File; DspMcu is read a second
        // time so that values settled by these steps are the ones that end up in memory.
        s.WriteFolderSetting(FolderDefaultsOnly);
        s.ReadDspMcuSettings();
        s.ReadLineSetting();
    }
    std::string Value(IniSettingsStore& store, const char* key, const char* name)
    {
        // The marker stays whenever ReadValue does not set data, so an absent value can be told
        // from a stored empty string (Name is expected to read as "").
        std::string data = "<missing>";
        store.ReadValue(key, name, data);
        return data;
    }

    std::string root, path, documents;
};

TEST_F(RegistrySettingsTest, TheStoreLivesInTheConfigFolderAndTheDocumentsFolderInHome)
{
    // The store sits in a subfolder of XDG_CONFIG_HOME, and the file is named after that folder.
    EXPECT_EQ(path, root + "/config/voxa218k/voxa218k.ini");
    EXPECT_EQ(documents, root + "/home/Documents");
}

TEST_F(RegistrySettingsTest, ACleanStartCreatesEveryKeyWithItsDefaults)
{
    IniSettingsStore store(path);
    RegistrySettings s(store, documents);
    StartUp(s, store);
    EXPECT_EQ(Value(store, RegistryKey::DspMcu, "Name"), "");
    EXPECT_EQ(Value(store, RegistryKey::DspMcu, "Path"), documents);
    EXPECT_EQ(Value(store, RegistryKey::DspMcu, "Language"), "English");
    for (const char* name : {"File_Path", "AllFile_Path", "Map_Path", "Hex"})
        EXPECT_EQ(Value(store, RegistryKey::PcFile, name), documents) << name;
    EXPECT_EQ(Value(store, RegistryKey::LineSet, "Line_Set"), "1");
    EXPECT_TRUE(store.KeyExists(UsbMarkKey));
    EXPECT_EQ(s.LineSetting, 1);
    EXPECT_EQ(s.FirmwareFolder, documents);

    // The file speaks the program's key and value names.
    const std::string text = Slurp(path);
    // The raw text is checked for section and key names, so the on-disk format keeps the program's
    // names and not the C++ constant names.
    for (const char* part : {"[DspMcu]", "[PC_File]", "[Line_Set]", "[USB]", "File_Path=", "AllFile_Path=",
                             "Map_Path=", "Hex=", "Language=English", "Line_Set=1"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST_F(RegistrySettingsTest, DamagedValuesFallBackToTheirDefaults)
{
    // kept is a real folder that a stored Path may name; aFile is a plain file, so a Path that
    // points at it must fall back to documents, the same as a missing folder.
    const std::string kept = root + "/home/Presets";
    fs::create_directories(kept);
    const std::string aFile = root + "/home/not-a-folder.txt";
    std::ofstream(aFile) << "x";
    struct Case {
        const char* what;
        std::string lineSet;         // stored text of Line_Set
        int lineSetting;             // what is read
        std::string path;            // stored DspMcu Path
        std::string firmwareFolder;  // what is read
        std::string name;            // stored DspMcu Name
        std::string firmwareFile;    // what is read ("" stays as it was)
        std::string language;        // stored Language
        std::string languageName;    // what is read
    };
    // The limit is shown by the case data: a 299-character Name is kept, while a 300-character one
    // is dropped and FirmwareFilePath stays "".
    const std::string longName(300, 'n');
    const Case cases[] = {
        {"sound", "0", 0, kept, kept, "/fw/a.bin", "/fw/a.bin", "TradChinese", "TradChinese"},
        {"not a number", "abc", 0, "", documents, "", "", "Chinese", "Chinese"},
        {"number then text", "  42xyz", 42, root + "/gone", documents, "x.bin", "x.bin", "English", "English"},
        {"negative", "-7", -7, aFile, documents, std::string(299, 'm'), std::string(299, 'm'), "", ""},
        {"too long for its buffer", "1234567890", 1, kept + std::string(300, '/'), documents, longName, "",
         "TradChineseTooLong", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from reset state and no file, so nothing that one case stored can
        // affect the next.
        ResetAll();
        fs::remove(path);
        {
            IniSettingsStore store(path);
            ASSERT_TRUE(store.CreateKey(RegistryKey::DspMcu));
            ASSERT_TRUE(store.CreateKey(RegistryKey::LineSet));
            store.WriteValue(RegistryKey::LineSet, "Line_Set", c.lineSet);
            store.WriteValue(RegistryKey::DspMcu, "Path", c.path);
            store.WriteValue(RegistryKey::DspMcu, "Name", c.name);
            store.WriteValue(RegistryKey::DspMcu, "Language", c.language);
        }
        IniSettingsStore store(path);
        RegistrySettings s(store, documents);
        // Only reads happen here: the check at the end of the loop shows that a damaged Path is
        // corrected in memory but not in the file.
        s.ReadDspMcuSettings();
        s.ReadLineSetting();
        EXPECT_EQ(s.LineSetting, c.lineSetting);
        EXPECT_EQ(s.FirmwareFolder, c.firmwareFolder);
        EXPECT_EQ(FirmwareFilePath.Get(), c.firmwareFile);
        EXPECT_EQ(LanguageName.Get(), c.languageName);
        // Reading wrote nothing back: the damaged Path stays until the next save.
        EXPECT_EQ(Value(store, RegistryKey::DspMcu, "Path"), c.path);
    }
}

// Of the four stored folders, File_Path names a folder that is gone and AllFile_Path is 4000
// characters long; both become documents and are written back, Map_Path is an existing folder and
// stays, and the missing Hex value is filled in.
TEST_F(RegistrySettingsTest, AFolderThatIsGoneIsReplacedAndWrittenBack)
{
    const std::string kept = root + "/home/Maps";
    fs::create_directories(kept);
    IniSettingsStore store(path);
    store.CreateKey(RegistryKey::PcFile);
    store.WriteValue(RegistryKey::PcFile, "File_Path", root + "/deleted");
    store.WriteValue(RegistryKey::PcFile, "AllFile_Path", std::string(4000, 'a'));
    store.WriteValue(RegistryKey::PcFile, "Map_Path", kept);
    RegistrySettings s(store, documents);
    // In order, the kinds map to File_Path, AllFile_Path, Map_Path and Hex, as the checks below
    // pair them.
    for (int kind : {FolderSingleFiles, FolderCompleteFiles, FolderOutputMaps, FolderFirmware}) s.ReadFolderSetting(kind);
    EXPECT_EQ(*s.Folder(FolderSingleFiles), documents);
    EXPECT_EQ(*s.Folder(FolderCompleteFiles), documents);
    EXPECT_EQ(*s.Folder(FolderOutputMaps), kept);
    EXPECT_EQ(*s.Folder(FolderFirmware), documents);  // missing value
    EXPECT_EQ(Value(store, RegistryKey::PcFile, "File_Path"), documents);
    EXPECT_EQ(Value(store, RegistryKey::PcFile, "AllFile_Path"), documents);
    EXPECT_EQ(Value(store, RegistryKey::PcFile, "Map_Path"), kept);
    EXPECT_EQ(Value(store, RegistryKey::PcFile, "Hex"), documents);
}

// No PC_File key exists yet; writing one kind creates the key, stores the chosen folder under that
// kind and fills the other kinds with the default.
TEST_F(RegistrySettingsTest, AFolderChosenWhileTheKeyIsMissingIsKept)
{
    const std::string chosen = root + "/home/Chosen";
    fs::create_directories(chosen);
    IniSettingsStore store(path);
    RegistrySettings s(store, documents);
    *s.Folder(FolderCompleteFiles) = chosen;
    s.WriteFolderSetting(FolderCompleteFiles);
    EXPECT_EQ(Value(store, RegistryKey::PcFile, "AllFile_Path"), chosen);
    EXPECT_EQ(Value(store, RegistryKey::PcFile, "File_Path"), documents);
    // Kind 0 on an existing key writes nothing.
    const std::string before = Slurp(path);
    s.WriteFolderSetting(FolderDefaultsOnly);
    EXPECT_EQ(Slurp(path), before);
}

// Neither save creates its key: with no key asked for, the settings file is never created at all.
TEST_F(RegistrySettingsTest, SavesGoOnlyIntoKeysThatExist)
{
    IniSettingsStore store(path);
    RegistrySettings s(store, documents);
    LanguageName = "Chinese";
    s.LineSetting = 0;
    s.SaveDspMcuSettings();
    s.WriteLineSetting();
    EXPECT_FALSE(fs::exists(path));  // nothing asked for a key, nothing was written
    EXPECT_FALSE(store.KeyExists(RegistryKey::DspMcu));
}

TEST_F(RegistrySettingsTest, GarbageAndMissingKeysGiveDefaultsAndTheFileStaysUsable)
{
    // Passing the length explicitly keeps the bytes that follow the embedded zero byte, which the
    // plain const char* constructor would drop.
    const std::string garbage[] = {
        std::string("\x00\xff\xfe[[[\n=\n==\n[DspMcu\nLanguage\n\x01\x02\x03", 23),
        "[DspMcu]\nLanguage=English\n",  // the other keys are missing
        "[Line_Set]\nLine_Set=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x12QBrokenType)\n[DspMcu]\nPath=@ByteArray(\n",
        "[PC_File]\nFile_Path=\"unterminated\n[USB]\n%2Fdev%2Fhidraw0\n",
    };
    for (const std::string& text : garbage) {
        SCOPED_TRACE(text);
        ResetAll();
        WriteFile(text);
        IniSettingsStore store(path);
        RegistrySettings s(store, documents);
        StartUp(s, store);
        for (int kind : {FolderSingleFiles, FolderCompleteFiles, FolderOutputMaps, FolderFirmware}) s.ReadFolderSetting(kind);
        // Either line value is accepted here: what matters is that the garbage never yields
        // anything else.
        EXPECT_TRUE(s.LineSetting == 1 || s.LineSetting == 0);
        EXPECT_EQ(s.FirmwareFolder, documents);
        EXPECT_EQ(LanguageName.Get(), "English");
        // Whatever was there, the keys now hold usable values.
        for (int kind : {FolderSingleFiles, FolderCompleteFiles, FolderOutputMaps, FolderFirmware})
            EXPECT_EQ(*s.Folder(kind), documents) << kind;
        EXPECT_EQ(Value(store, RegistryKey::PcFile, "Map_Path"), documents);
        EXPECT_EQ(Value(store, RegistryKey::DspMcu, "Language"), "English");
        EXPECT_TRUE(store.KeyExists(UsbMarkKey));
    }
}

// The start-up writes replace a damaged file: everything but the damaged line is still there
// afterwards (the folders, the line option, the in-use marks), and the file as it was is kept.
TEST_F(RegistrySettingsTest, StartingOnADamagedFileKeepsEverythingButTheDamagedLine)
{
    const std::string presets = root + "/home/Presets";
    fs::create_directories(presets);
    // Every section has a ".=" entry; the escaped USB key name is read back as "/dev/hidraw0" at
    // the end of each case.
    const std::string good = "[DspMcu]\n.=\nLanguage=Chinese\nName=/fw/a.bin\n\n[PC_File]\n.=\nFile_Path=" + presets +
                             "\n\n[Line_Set]\n.=\nLine_Set=0\n\n[USB]\n.=\n%252Fdev%252Fhidraw0=0\n";
    std::string noise(64 * 1024, '\0');
    // A fixed seed makes the 64 KiB of noise identical on every run, so a failure can be repeated.
    unsigned seed = 7;
    for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    const struct {
        const char* what;
        std::string text;
        const char* language;  // what the damaged line leaves
    } cases[] = {
        {"a stray quote", "[DspMcu]\n.=\nLanguage=\"English\nName=/fw/a.bin\n" + good.substr(good.find("\n[PC_File]")),
         "English"},
        {"random bytes before the file", noise + good, "Chinese"},
        {"a typed value", "[DspMcu]\n.=\nLanguage=@Variant(\\0\\0\\0\\v\\xff\\xff\\xff\\xff)\nName=/fw/a.bin\n" +
                              good.substr(good.find("\n[PC_File]")),
         "English"},  // no stored language: the locale's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAll();
        // The old backup is removed so the backup check below can only pass on what this case left
        // behind.
        fs::remove(path + ".bak");
        WriteFile(c.text);
        {
            IniSettingsStore store(path);
            RegistrySettings s(store, documents);
            StartUp(s, store);
            s.ReadFolderSetting(FolderSingleFiles);
            EXPECT_EQ(LanguageName.Get(), c.language);
            EXPECT_EQ(FirmwareFilePath.Get(), "/fw/a.bin");
            EXPECT_EQ(*s.Folder(FolderSingleFiles), presets);
            EXPECT_EQ(s.LineSetting, 0);
            s.SaveDspMcuSettings();  // as every language application does
        }
        EXPECT_TRUE(Slurp(path + ".bak") == c.text);
        IniSettingsStore store(path);
        EXPECT_EQ(Value(store, UsbMarkKey, "/dev/hidraw0"), "0");
        EXPECT_EQ(Value(store, RegistryKey::LineSet, "Line_Set"), "0");
        EXPECT_EQ(Value(store, RegistryKey::PcFile, "File_Path"), presets);
        EXPECT_EQ(Value(store, RegistryKey::DspMcu, "Name"), "/fw/a.bin");
    }
}

TEST_F(RegistrySettingsTest, AHugeFileIsNeitherReadNorWrittenOver)
{
    // The Path value alone is MaxFileBytes long, so the file is over the limit: every setting
    // comes back as its default, and although StartUp writes, the file stays byte for byte as it
    // was.
    std::string text = "[DspMcu]\nLanguage=Chinese\nPath=" + std::string(IniSettingsStore::MaxFileBytes, 'p') + "\n";
    WriteFile(text);
    IniSettingsStore store(path);
    RegistrySettings s(store, documents);
    StartUp(s, store);
    EXPECT_EQ(LanguageName.Get(), "English");  // from the locale, as on a first start
    EXPECT_EQ(s.FirmwareFolder, documents);
    EXPECT_EQ(s.LineSetting, 1);
    EXPECT_EQ(Slurp(path), text);
}

TEST_F(RegistrySettingsTest, ValuesSurviveARestart)
{
    const std::string presets = root + "/home/Presets";
    // A non-ASCII folder name and a file name containing a comma and a space test that stored
    // paths are neither split nor mangled.
    const std::string firmware = root + "/home/固件";
    fs::create_directories(presets);
    fs::create_directories(firmware);
    {
        IniSettingsStore store(path);
        RegistrySettings s(store, documents);
        StartUp(s, store);
        *s.Folder(FolderSingleFiles) = presets;
        s.WriteFolderSetting(FolderSingleFiles);
        s.FirmwareFolder = firmware;
        FirmwareFilePath = firmware + "/update, v2.bin";
        LanguageName = "TradChinese";
        s.SaveDspMcuSettings();
    }
    // Shared state is reset between the two runs, so the second run's values can only come from
    // the file.
    ResetAll();
    IniSettingsStore store(path);
    RegistrySettings s(store, documents);
    StartUp(s, store);
    s.ReadFolderSetting(FolderSingleFiles);
    EXPECT_EQ(*s.Folder(FolderSingleFiles), presets);
    EXPECT_EQ(s.FirmwareFolder, firmware);
    EXPECT_EQ(FirmwareFilePath.Get(), firmware + "/update, v2.bin");
    EXPECT_EQ(LanguageName.Get(), "TradChinese");
}

TEST_F(RegistrySettingsTest, StoredNumbersReadLikeTheCLibraryReadsThem)
{
    struct Case {
        const char* text;
        int value;
    };
    // Leading whitespace and a sign are accepted, reading stops at the first character that is not
    // a digit ("7e3" gives 7), a sign followed by a space gives 0, and values out of range clamp
    // to INT_MAX or INT_MIN.
    const Case cases[] = {{"1", 1},         {"0", 0},          {"abc", 0},  {"", 0},     {" \t12", 12},
                          {"+5", 5},        {"-0", 0},         {"7e3", 7},  {"- 3", 0},  {"2147483647", INT_MAX},
                          {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
    for (const Case& c : cases) EXPECT_EQ(ParseStoredInt(c.text), c.value) << c.text;
}

}  // namespace
