#pragma once
// A file problem worded for the user in a language (0 English, 1 Simplified, 2 Traditional
// Chinese): the file, what went wrong and the system's word on it, every word in that language.
// The system's own error texts follow the process's locale, not the program's language, so the
// program words the error numbers itself. The file's name is shown as it stands, never converted.
#include <string>

#include "files/file_problem.h"

// "<path>: <what>: <why>" (the parts that are known); empty for no problem.
std::string FileProblemText(const FileProblem& problem, int language);
