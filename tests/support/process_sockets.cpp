#include "support/process_sockets.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// The socket inodes a process holds.
std::set<std::string> SocketInodes(long pid)
{
    std::set<std::string> inodes;
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = ::opendir(folder.c_str());
    // A process that has ended or cannot be read gives an empty set, so every count is 0.
    if (!dir) return inodes;
    while (const dirent* entry = ::readdir(dir)) {
        char target[64] = {};
        const std::string link = folder + "/" + entry->d_name;
        // readlink adds no terminator and returns -1 on failure (the . and .. entries fail), which
        // gives an empty text.
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        const std::string text(target, n > 0 ? static_cast<std::size_t>(n) : 0);
        // A target reads socket:[12345]; the digits between the brackets are kept, as the table's
        // inode column shows them.
        if (text.rfind("socket:[", 0) == 0) inodes.insert(text.substr(8, text.size() - 9));
    }
    ::closedir(dir);
    return inodes;
}

}  // namespace

bool ConnectUnderWay(long pid, int port) { return ConnectsUnderWay(pid, port) > 0; }

int ConnectsUnderWay(long pid, int port)
{
    char remote[32];
    std::snprintf(remote, sizeof remote, "0100007F:%04X", static_cast<unsigned>(port));
    const std::set<std::string> own = SocketInodes(pid);
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    int count = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, rem, state, queues, timer, retransmits, uid, timeout, inode;
        // Ten whitespace-separated tokens; the tenth is the inode, since the queue and timer
        // columns are single tokens each.
        fields >> slot >> local >> rem >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        if (rem == remote && state == "02" && own.count(inode)) ++count;  // 02: SYN sent
    }
    return count;
}

