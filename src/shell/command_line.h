#pragma once
// The command line. Only the registration switches act: a '-' or '/' followed by "RegServer" or
// "UnregServer" (any letter case) that runs to the end of the line ends the program before any
// window opens. Everything else, file names included, is ignored.
#include <string>
#include <vector>

enum class CommandLineAction { Run, EndProgram };

// args: the arguments after the program name, joined with single blanks into the line.
CommandLineAction ParseCommandLine(const std::vector<std::string>& args);
