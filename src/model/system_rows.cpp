/*
 * Owns the shared system rows and poll block, and maps output channels onto speaker-row bytes:
 * channels 0..7 use bytes 0..7 of row 1 and channels 8..11 use bytes 0..3 of row 2, so channel 9
 * is row 2 byte 1.
 */
#include "model/system_rows.h"

#include <cstring>

SystemRowSet SystemRows{};
int PollStatusBlock[PollStatusSize] = {};
std::atomic<unsigned> PollRepliesSeen{0};

void ResetSystemRows() {
    SystemRows = SystemRowSet{};
    std::memset(PollStatusBlock, 0, sizeof PollStatusBlock);
}

void WriteSpeakerRowByte(int channel, int position) {
    if (channel < 0 || channel > 11) return;
    std::uint8_t* row = channel < 8 ? SystemRows.speakerRow1 : SystemRows.speakerRow2;
    row[channel % 8] = static_cast<std::uint8_t>(position);
}

std::uint8_t SpeakerRowByte(int channel) {
    if (channel < 0 || channel > 11) return 0;
    const std::uint8_t* row = channel < 8 ? SystemRows.speakerRow1 : SystemRows.speakerRow2;
    return row[channel % 8];
}
