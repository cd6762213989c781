/*
 * Words a FileProblem for the user in English or Chinese. What gives a fixed pair of texts for
 * each problem kind, and Why gives one for each common error number. InLanguage picks English or
 * simplified Chinese, or converts the simplified text to traditional. FileProblemText joins the
 * path, the problem and the error reason with colons and leaves out any part that is empty or
 * zero.
 */
#include "model/file_problem_text.h"

#include <cerrno>

#include "model/ui_text.h"

namespace {

// A pair of texts for the same meaning. Both point at string literals, so a Words can be passed by
// value freely.
struct Words {
    const char* english;
    const char* chinese;  // simplified
};

// FileProblemKind::None, and any value outside the enum, give two empty texts, so the caller's
// text gets no problem part.
Words What(FileProblemKind kind)
{
    switch (kind) {
    case FileProblemKind::None: return {"", ""};
    case FileProblemKind::NoName: return {"no file name", "没有文件名"};
    case FileProblemKind::CannotReach: return {"cannot reach the file", "无法访问文件"};
    case FileProblemKind::LinkLeadsNowhere: return {"the link leads nowhere", "链接指向的文件不存在"};
    case FileProblemKind::LinkNotFollowed:
        return {"not followed: the link is another user's and what it leads to is not theirs", "未跟随: 该链接属于另一用户, 而其指向的内容不属于该用户"};
    case FileProblemKind::NotRegular: return {"not a regular file", "不是普通文件"};
    case FileProblemKind::ReadOnly: return {"the file is read-only", "文件不可写"};
    case FileProblemKind::CannotCreate: return {"cannot create the file", "无法创建文件"};
    case FileProblemKind::CannotSetAccess: return {"cannot set the file's access", "无法设置文件的访问权限"};
    case FileProblemKind::CannotWrite: return {"cannot write the file", "无法写入文件"};
    case FileProblemKind::CannotSync: return {"cannot save the file to disk", "无法把文件保存到磁盘"};
    case FileProblemKind::CannotClose: return {"cannot close the file", "无法关闭文件"};
    case FileProblemKind::CannotReplace: return {"cannot replace the file", "无法替换文件"};
    case FileProblemKind::FolderNotSynced:
        return {"the file was replaced but its folder cannot be saved to disk", "文件已替换, 但其文件夹无法保存到磁盘"};
    case FileProblemKind::CannotMakeFolder: return {"cannot make the folder", "无法创建文件夹"};
    case FileProblemKind::CannotLock:
        return {"cannot lock the file against the program's other windows", "无法为本程序的其他窗口锁定文件"};
    case FileProblemKind::LockKeptBusy:
        return {"another window of the program keeps the file locked", "本程序的另一个窗口一直锁定该文件"};
    case FileProblemKind::CannotRead: return {"the file cannot be read", "无法读取文件"};
    case FileProblemKind::CannotKeepCopy: return {"cannot keep a copy of the damaged file", "无法保留损坏文件的副本"};
    case FileProblemKind::NoScratchFolder: return {"no temporary folder", "没有临时文件夹"};
    case FileProblemKind::NoScratchFile: return {"no scratch file can be made", "无法创建临时文件"};
    case FileProblemKind::PrintNotStarted: return {"the document cannot be started", "无法开始打印文档"};
    case FileProblemKind::PrinterStopped: return {"the printer stopped", "打印机已停止"};
    case FileProblemKind::PrintIncomplete: return {"the printed file is incomplete", "打印的文件不完整"};
    case FileProblemKind::NoColumns: return {"no columns", "没有列"};
    case FileProblemKind::WorkbookNotMade: return {"the workbook cannot be created", "无法创建工作簿"};
    case FileProblemKind::CellNotWritten: return {"a cell could not be written", "无法写入单元格"};
    case FileProblemKind::NotPresetFile: return {"not a preset file of this program, or a damaged one", "不是本程序的场景文件, 或文件已损坏"};
    case FileProblemKind::OtherBrand: return {"a preset file of another brand", "其他品牌的场景文件"};
    case FileProblemKind::OtherMachine: return {"a preset file of another model", "其他机型的场景文件"};
    case FileProblemKind::OtherPresetKind:
        return {"a preset file of the other kind (single or complete)", "场景文件类型不符 (单个或整机)"};
    }
    return {"", ""};
}

// The errors a file can meet; the rest are told by number.
Words Why(int error)
{
    // Error numbers with the same meaning share a text: EACCES and EPERM both read as permission
    // denied, and EMFILE and ENFILE as too many open files.
    switch (error) {
    case ENOSPC: return {"no space left on the disk", "磁盘空间不足"};
    case EDQUOT: return {"the disk quota is used up", "磁盘配额已用完"};
    case EACCES:
    case EPERM: return {"permission denied", "没有权限"};
    case EROFS: return {"the disk is read-only", "磁盘不可写"};
    case EIO: return {"input/output error", "读写错误"};
    case ENOENT: return {"no such file or folder", "文件或文件夹不存在"};
    case ENOTDIR: return {"a part of the path is not a folder", "路径中有一项不是文件夹"};
    case EISDIR: return {"it is a folder", "这是一个文件夹"};
    case ENAMETOOLONG: return {"the name is too long", "名称太长"};
    case ELOOP: return {"too many links", "链接层数太多"};
    case EMFILE:
    case ENFILE: return {"too many open files", "打开的文件太多"};
    case EFBIG: return {"the file is too large", "文件太大"};
    case EEXIST: return {"the file already exists", "文件已存在"};
    case EBUSY:
    case ETXTBSY: return {"the file is in use", "文件正在被使用"};
    case ENOLCK: return {"no locks available", "没有可用的锁"};
    case EAGAIN: return {"the resource is busy", "资源暂时不可用"};
    case ENOMEM: return {"out of memory", "内存不足"};
    case EINVAL: return {"invalid argument", "参数无效"};
    case EXDEV: return {"the file lies on another disk", "文件位于另一个磁盘"};
    // A pair of null pointers tells ErrorText that the number has no wording. InLanguage is never
    // given this pair, because it would build a string from a null pointer.
    default: return {nullptr, nullptr};
    }
}

std::string InLanguage(const Words& words, int language)
{
    // Language 0 is English and 1 is simplified Chinese. Every other value, including 2 and
    // out-of-range ones, gets the simplified text converted to traditional.
    if (language == 0) return words.english;
    return language == 1 ? std::string(words.chinese) : SimplifiedToTraditional(words.chinese);
}

std::string ErrorText(int error, int language)
{
    const Words words = Why(error);
    if (words.english != nullptr) return InLanguage(words, language);
    // For an unlisted number such as 1234, language 0 gives "error 1234". The prefix is worded in
    // the chosen language and the number follows as digits.
    return InLanguage({"error ", "错误代码 "}, language) + std::to_string(error);
}

}  // namespace

std::string FileProblemText(const FileProblem& problem, int language)
{
    // With no failure the result is empty, even when a path or an error number is set.
    if (!problem.Failed()) return {};
    // Example: path "a.bin", kind ReadOnly, error EROFS, language 0 gives "a.bin: the file is
    // read-only: the disk is read-only". An empty path drops the "a.bin: " prefix.
    std::string text = problem.path.empty() ? std::string() : problem.path + ": ";
    text += InLanguage(What(problem.kind), language);
    // Error 0 means the system gave no reason, so the text stops after the problem kind.
    if (problem.error != 0) text += ": " + ErrorText(problem.error, language);
    return text;
}
