#pragma once
#include <cstdint>

// The record fields of a firmware file being read.
struct HexRecordState {
    int RecordLength = 0;
    std::uint32_t Address = 0;
    int RecordType = 0;
    std::uint32_t ExtendedAddress = 0;
    int DataCount = 0;
    int DataTotal = 0;
};
extern HexRecordState FirmwareRecordState;
void ResetHexRecordState();
