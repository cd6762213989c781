#pragma once
// A change of the settings that the store could not save (a full disk, a read-only folder, a
// settings file of another user) is told to the user once per run, with the store's reason, in
// the interface language; the setting then lives only until the program ends. A change refused
// because its key or value is missing is no failure of the store and is not told. The notice goes
// through the main view port, so it is shown on the UI thread once the window exists, from
// whatever thread the change came.
#include "link/settings_store.h"

// Answers saved, so that a caller writes SettingsSaved(store_, store_.WriteValue(...)). The reason
// told is the one of that same change, read on the thread that made it, whatever other threads
// change in between.
bool SettingsSaved(const SettingsStore& store, bool saved);
