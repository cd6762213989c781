#include "shell/command_line.h"

#include <strings.h>

CommandLineAction ParseCommandLine(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& a : args) {
        if (!line.empty()) line += ' ';
        line += a;
    }
    // Each '-' or '/' starts a token that is compared with the whole rest of the line; the scan
    // then goes on after that character.
    for (std::size_t at = line.find_first_of("-/"); at != std::string::npos; at = line.find_first_of("-/", at + 1)) {
        const char* token = line.c_str() + at + 1;
        if (strcasecmp(token, "UnregServer") == 0 || strcasecmp(token, "RegServer") == 0)
            return CommandLineAction::EndProgram;
    }
    return CommandLineAction::Run;
}
