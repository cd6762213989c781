/*
 * Holds the single global HexRecordState and resets it to its defaults.
 */
#include "link/firmware_record_state.h"

HexRecordState FirmwareRecordState;

void ResetHexRecordState() { FirmwareRecordState = HexRecordState{}; }
