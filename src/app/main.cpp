// The program: the real start-up, the message loop and the end (shell/program_main.h).
#include "shell/program_main.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
