#pragma once
// Where a run as root finds a program that it starts by its name (the system's ping). The search
// path comes from whoever started the run (sudo -E, su and the like keep the user's PATH), so a
// folder on it may be one that another user fills: a program found there would run as root. A
// run as root therefore takes a program only from a folder that no other user can change.
#include <optional>
#include <string>

// The program called name in the first folder of search (a PATH value) that holds it and that no
// user but root can change, as an absolute path with no link in it, so that starting that path
// later starts this very file. Each folder is walked from "/" as the system would resolve it,
// links too (each link read and its text walked in turn); every folder on the way must be root's
// and writable by root alone, or root's and sticky (then what the walk takes from it must be
// root's too, as the user cannot rename or replace that). The program itself must be a regular
// file of root's that only root may write, and executable. Relative and empty entries (the
// working folder) and every entry that fails are skipped. Nothing when no folder qualifies.
std::optional<std::string> FindProgramRootKeeps(const std::string& name, const std::string& search);
