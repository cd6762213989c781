#pragma once
// The hold that keeps a device node to one running copy of the program: an exclusive lock of the
// open file, which ends with the process that took it, however that process ends (a crash, a
// kill, a power cut). Another process can ask whether anybody holds a node without taking the
// hold itself, so that the question never makes a copy's open fail at the same instant, as a hold
// tried and let go again could.
//
// Two locks are taken: an open-file-description lock, which can be asked about, and the whole-file
// lock that earlier versions of the program took, so that they too keep out of its way.
#include <string>

// Opens path for reading and writing and takes both locks. The open descriptor (its close lets go
// of the hold), or -1 with errno saying why: EWOULDBLOCK when another process holds the node.
int TakeNodeHold(const std::string& path);

enum class NodeHolder {
    Nobody,   // nobody holds it, or the node is not there at all
    Someone,  // a process holds it: this one too counts
    Unknown,  // the node cannot be asked (no access, a system without the lock)
};

// Who holds the node, by the lock that can be asked about; takes nothing.
NodeHolder AskNodeHolder(const std::string& path);
