#pragma once
// What the locked-data picture tells the user, in each language: that the data is locked, and
// the two ways this program leaves that state (the lock button is not offered, so no password is
// asked for): reading an unlocked preset file, or restoring the factory settings.
#include <QString>
#include <QStringList>

struct LockedPictureLine {
    const char* simplified;
    const char* traditional;
    const char* english;
};

// The lines in the order the picture shows them: the headline, then the way out.
constexpr int LockedPictureLineCount = 3;
extern const LockedPictureLine LockedPictureLines[LockedPictureLineCount];

// The lines for LanguageFlag 0 (English), 1 (Simplified) or 2 (Traditional); any other value
// reads as Simplified, as the picture's bitmap does.
QStringList LockedPictureText(int language);
