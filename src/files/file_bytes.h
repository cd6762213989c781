#pragma once
// The one way the program reads and writes a whole file. Reads take nothing but a regular file
// (a pipe, a device or a folder is refused at once instead of blocking or reading for ever) and
// stop at a size limit that the kind of file sets. Writes never touch the file until the new
// content is whole on disk: a fresh file beside it takes the bytes, is synced and closed, and then
// replaces the file in one rename; any failure leaves the earlier file as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/file_place.h"
#include "files/file_problem.h"

// Size limits per kind of file; anything larger is refused before it is read.
constexpr std::size_t MaxPresetFileSize = 8u << 20;
constexpr std::size_t MaxDefaultDataFileSize = MaxPresetFileSize;  // a complete preset file
constexpr std::size_t MaxSettingsFileSize = 1u << 20;

enum class FileReadError {
    None,
    CannotOpen,  // missing, unreadable or a folder that is not there
    NotRegular,  // a folder, a pipe, a device: never read
    TooLarge,    // beyond the limit of its kind
    ReadFailed,  // the read itself failed
    NotFollowed,  // a link on the way that files/link_rule.h does not follow
};

// Reads the whole file into bytes. False when it cannot be opened or read, is not a regular file,
// or is larger than maxSize; bytes is then empty. The path is walked once (files/file_place.h):
// a read goes through no link that a write would not.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t maxSize = MaxPresetFileSize);
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t maxSize, FileReadError& error);
// The same for a file already reached.
bool ReadWholeFile(const FilePlace& place, std::vector<std::uint8_t>& bytes, std::size_t maxSize, FileReadError& error);
// The same for a file already open (a memory file, files/memory_file.h), from its start whatever
// its offset.
bool ReadWholeFile(int fd, std::vector<std::uint8_t>& bytes, std::size_t maxSize, FileReadError& error);
// The same as the first, saying what went wrong for the user's message (kind None after a
// success): the walk's own problem, CannotRead with the system's error (EFBIG for a file beyond
// the limit), NotRegular, or LinkNotFollowed.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t maxSize, FileProblem& problem);

// Writes size bytes as the file's whole content, creating or replacing it. The bytes go to a new
// file created beside it (never through a link), which is synced and renamed over the file once
// whole, and the folder is synced after. False when the file is read-only or not a regular file,
// the folder is missing, or any step fails (a full disk, a failing sync); an existing file is then
// left as it was and no companion file stays behind. The companion never has wider access than
// the file, and its name fits the folder whatever the length of the file's name; a write also
// removes the companions that killed writes of the same file left behind.
// A file replaced keeps its access, and its owner and group as far as the writer may give them:
// root's write of a user's file (a run under sudo) leaves it the user's, and an ordinary user's
// write of another owner's file that it may write keeps the group where the user is in it.
// The path is walked once (files/file_place.h) and every step after is taken in the folder it led
// to: a link on the way, the folders' and the file's own, is followed only as files/link_rule.h
// allows (root never writes through a link that the folder's owner planted to something not
// theirs), and a swap of the path's folders or links during the write steers it nowhere else;
// where a link is refused the write fails with LinkNotFollowed, naming the link, and nothing is
// written.
bool WriteFileReplacing(const std::string& path, const std::uint8_t* data, std::size_t size);
// The same, saying what went wrong when it fails (problem.kind None after a success).
bool WriteFileReplacing(const std::string& path, const std::uint8_t* data, std::size_t size, FileProblem& problem);
// The same for a file already reached.
bool WriteFileReplacing(const FilePlace& place, const std::uint8_t* data, std::size_t size, FileProblem& problem);
// The same for a copy of the file original (a damaged file kept beside it): the copy is no more
// open to others than original, and readable and writable by its owner (whose copy it is to
// replace later); a new copy belongs to original's owner and group as far as the writer may give
// them, while an earlier copy that it replaces keeps its own, as every file replaced does. So the
// copy of a private file stays private, even where an earlier copy was not, and the copy of a
// user's file stays the user's. An original that is not there counts as private. Both are files
// already reached.
bool WriteCopyReplacing(const FilePlace& copy, const std::uint8_t* data, std::size_t size, FileProblem& problem,
                        const FilePlace& original);
