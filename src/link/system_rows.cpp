/*
 * Defines the global system row set and poll status block; ResetSystemRows zeroes every byte of
 * both.
 */
#include "link/system_rows.h"

#include <cstring>

SystemRowSet SystemRows{};
int PollStatusBlock[PollStatusSize] = {};

void ResetSystemRows() {
    std::memset(&SystemRows, 0, sizeof SystemRows);
    std::memset(PollStatusBlock, 0, sizeof PollStatusBlock);
}
