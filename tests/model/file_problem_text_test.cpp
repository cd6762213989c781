// A file problem is worded wholly in the language in force: no English word in a Chinese reason
// (the file's name aside), no Chinese in an English one, the Traditional reason in Traditional
// characters; the file's name is shown as it stands in every language.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "model/file_problem_text.h"
#include "model/ui_text.h"

namespace {

const std::vector<FileProblemKind>& EveryKind()
{
    static const std::vector<FileProblemKind> kinds = [] {
        std::vector<FileProblemKind> all;
        for (int k = static_cast<int>(FileProblemKind::NoName); k <= static_cast<int>(FileProblemKind::OtherPresetKind); ++k)
            all.push_back(static_cast<FileProblemKind>(k));
        return all;
    }();
    return kinds;
}

// The errors a write meets, one the program has no words of its own for (EDOM), and none.
const int Errors[] = {0, ENOSPC, EDQUOT, EACCES, EPERM, EROFS, EIO, ENOENT, ENOTDIR, ENAMETOOLONG, ELOOP, EMFILE,
                      EFBIG, EBUSY, ENOLCK, EAGAIN, EINVAL, EDOM};

bool HasLatinLetter(const std::string& text)
{
    for (const char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

bool HasNonAscii(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// A path of letters and Chinese, which no wording may touch.
const std::string Path = "/home/用户/设置/voxa218k.ini";

TEST(FileProblemText, EveryReasonSpeaksTheLanguageAndKeepsTheFileAsItIs)
{
    ASSERT_TRUE(TraditionalTextAvailable()) << "OpenCC tables not found";
    for (const FileProblemKind kind : EveryKind())
        for (const int error : Errors) {
            SCOPED_TRACE(std::to_string(static_cast<int>(kind)) + " errno " + std::to_string(error));
            const FileProblem problem{kind, Path, error};
            std::string words[3];
            for (int language = 0; language < 3; ++language) {
                const std::string text = FileProblemText(problem, language);
                ASSERT_EQ(text.rfind(Path + ": ", 0), 0u) << text;
                words[language] = text.substr(Path.size() + 2);
                ASSERT_FALSE(words[language].empty());
            }
            EXPECT_FALSE(HasNonAscii(words[0])) << words[0];
            EXPECT_FALSE(HasLatinLetter(words[1])) << words[1];
            EXPECT_FALSE(HasLatinLetter(words[2])) << words[2];
            EXPECT_TRUE(HasNonAscii(words[1])) << words[1];
            // Traditional is the Simplified reason in Traditional characters.
            EXPECT_EQ(words[2], SimplifiedToTraditional(words[1]));
            EXPECT_EQ(TraditionalToSimplified(words[2]), words[1]);
        }
}

TEST(FileProblemText, TheWordsOfAFullDiskAndOfAnUnknownError)
{
    const struct {
        FileProblem problem;
        const char* english;
        const char* simplified;
        const char* traditional;
    } cases[] = {
        {{FileProblemKind::CannotWrite, "/a/b.ini", ENOSPC}, "/a/b.ini: cannot write the file: no space left on the disk",
         "/a/b.ini: 无法写入文件: 磁盘空间不足", "/a/b.ini: 無法寫入文件: 磁盤空間不足"},
        {{FileProblemKind::ReadOnly, "/a/b.ini", 0}, "/a/b.ini: the file is read-only", "/a/b.ini: 文件不可写",
         "/a/b.ini: 文件不可寫"},
        {{FileProblemKind::PrinterStopped, "", 0}, "the printer stopped", "打印机已停止", "打印機已停止"},
        {{FileProblemKind::CannotLock, "/a/b.ini", EDOM}, "/a/b.ini: cannot lock the file against the program's other windows: error 33",
         "/a/b.ini: 无法为本程序的其他窗口锁定文件: 错误代码 33", "/a/b.ini: 無法爲本程序的其他窗口鎖定文件: 錯誤代碼 33"},
        {{}, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(FileProblemText(c.problem, 0), c.english);
        EXPECT_EQ(FileProblemText(c.problem, 1), c.simplified);
        EXPECT_EQ(FileProblemText(c.problem, 2), c.traditional);
    }
}

}  // namespace
