#pragma once
// The parts of a file's path as the system reads them, taken apart and put together as text only
// (nothing is looked up on disk).
#include <string>

// The folder a path lies in ("." for a bare name).
std::string ParentFolder(const std::string& path);
// The last part of a path: the file's own name.
std::string BaseName(const std::string& path);
// The path of name within folder.
std::string Within(const std::string& folder, const std::string& name);
