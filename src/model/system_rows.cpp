#include "model/system_rows.h"

#include <cstring>

SystemRowSet SystemRows{};
int PollStatusBlock[PollStatusSize] = {};

void ResetSystemRows() {
    SystemRows = SystemRowSet{};
    std::memset(PollStatusBlock, 0, sizeof PollStatusBlock);
}
