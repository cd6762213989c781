#pragma once
// Which links a write goes through. A link is followed only where the writer (the effective
// user) owns it, or where the link's owner also owns the file it leads to; where a link leads to
// another link, every link on the way must pass, each against the file at the end. So a run as root (under sudo,
// in the user's folder) never writes through a link the folder's owner planted to a file of
// someone else, while the user's own links to the user's own files (a dotfiles folder) are
// followed as ever, by root too. The folders on a path are left to the system.
#include <string>

#include "files/file_problem.h"

// The file that path names once the links in its place are followed under the rule: path itself
// where it is no link (or is not there), else the end of its links, named through the real
// folder it lies in. False, with file untouched, when a link may not be followed (problem
// LinkNotFollowed, naming that link) or leads nowhere (LinkLeadsNowhere, naming path; errno says
// why, ELOOP for a ring of links).
bool FollowLinks(const std::string& path, std::string& file, FileProblem& problem);
