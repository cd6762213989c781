#pragma once
// The user's documents folder, where the file dialogs start when no folder is remembered. It is
// not created here.
#include <string>

std::string DocumentsFolder();
