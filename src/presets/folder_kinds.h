#pragma once
// The folders the program remembers, one setting each (the "PC_File" key): the file dialogs of
// the preset files and the output maps start in theirs, the firmware dialog in its own.
enum FolderKind : int {
    FolderDefaultsOnly = 0,   // no folder: only makes sure the key exists with its defaults
    FolderSingleFiles = 1,    // "File_Path"
    FolderCompleteFiles = 2,  // "AllFile_Path"
    FolderOutputMaps = 3,     // "Map_Path"
    FolderFirmware = 4,       // "Hex", held in FirmwareFolder
};
