#pragma once
// The cases every file writer and every file reader of the program must survive, run against one
// writer or reader at a time. A writer must leave the earlier file byte for byte as it was and
// report the failure on a full disk, a failing sync, a read-only file and a missing folder, and
// must never write through a link or a file planted under the name of its companion file. A reader must
// refuse a pipe without a writer, an endless device, a folder and an unreadable file at once.
#include <sys/types.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "files/file_problem.h"

// Writes the writer's file at path; true when the writer reported success.
using FileWriterUnderTest = std::function<bool(const std::string& path)>;
// Reads the file at path; true when the reader took it.
using FileReaderUnderTest = std::function<bool(const std::string& path)>;

// How a writer treats its folder: some make a missing one first (and then write).
enum class MissingFolder { Fails, IsMade };

// Runs every write case against the writer with a file of the given name (its extension matters
// to some writers).
void ExpectWriterKeepsEarlierFile(const std::string& fileName, const FileWriterUnderTest& write,
                                  MissingFolder folder = MissingFolder::Fails);

// Runs the writer as root over a file of the ordinary user (support/other_user.h), as a run under
// sudo that keeps the user's home does: the file stays the user's with its access, and the user's
// own next write succeeds. Nothing is run when the test does not run as root.
void ExpectWriterKeepsOwner(const std::string& fileName, const FileWriterUnderTest& write);

// Writes the writer's file at path and says what went wrong (kind None after a success).
using TellingFileWriter = std::function<FileProblem(const std::string& path)>;

// Runs the writer as root in a folder of the ordinary user (support/other_user.h), as a run under
// sudo that keeps the user's home does, with links in the place of the file, and apart in the
// place of its folder: one the user planted to root's file or folder (alone, behind another link
// of the user's, behind root's own link, or in front of root's own link) is refused with LinkNotFollowed naming the planted
// link, root's file keeps its bytes, owner and access and nothing is made in root's folder; the
// user's link to the user's own file or folder (a dotfiles folder, a settings folder on another
// disk), and root's own link to root's, are written through and the file keeps its owner. No
// companion file stays behind. The test is skipped when it does not run as root.
void ExpectWriterKeepsToTheLinkRule(const std::string& fileName, const TellingFileWriter& write);

// Runs every read case against the reader.
void ExpectReaderRefusesOddFiles(const FileReaderUnderTest& read);

// A fresh empty folder for one test.
std::string FreshFolder(const std::string& tag);
std::vector<unsigned char> FileContent(const std::string& path);
void PutFile(const std::string& path, const std::string& content);

// A file's bytes, owner, group and access, as they stand.
struct FileState {
    std::vector<unsigned char> bytes;
    uid_t user = 0;
    gid_t group = 0;
    mode_t mode = 0;
    bool operator==(const FileState&) const = default;
};
FileState StateOf(const std::string& path);
// A file's or folder's owner, group and access (a link's own, not its file's).
struct Ownership {
    uid_t user = 0;
    gid_t group = 0;
    mode_t mode = 0;
    bool operator==(const Ownership&) const = default;
};
Ownership OwnershipOf(const std::string& path);
std::ostream& operator<<(std::ostream& out, const Ownership& ownership);
// The creation mask in force; read where no other thread makes a file meanwhile.
mode_t CreationMask();
// Makes a link at at to target, owned by owner (the link itself, not its file).
void PlantLink(const std::string& target, const std::string& at, uid_t owner);
// The companion files (files/companion.h) that writes left in a folder.
std::vector<std::string> Companions(const std::string& folder);
// Everything below a folder by its name there: its owner and what it is, a file by its bytes (the
// text itself where it is short and plain, else its size and a hash), a link by what it leads to.
// For telling that nothing below the folder changed, in a message a reader can follow.
std::map<std::string, std::string> FolderContents(const std::string& folder);
// The names in a folder, and a set of names without some.
std::set<std::string> Listing(const std::string& folder);
std::set<std::string> Without(std::set<std::string> all, const std::set<std::string>& some);

// Runs work in a child process whose file size limit cuts it short with SIGXFSZ as soon as it
// writes past 4 KB of a file: the child stops there (work still at hand) or dies (killed work).
// Returns the child once it has stopped or died.
pid_t RunCutShort(const std::function<void()>& work, bool stop);
