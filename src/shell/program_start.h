#pragma once
// The one road from the OS services to the shown main window, taken by main() and by everything
// that shows the window as a user sees it (the gallery, the tests of the whole program). The
// order lives in the application's start-up: the skin and the drawing objects first, then the
// view's parts, then the view. A part made before the skin takes its pictures and cursors before
// they exist and never shows them, so the parts are made on the road, never ahead of it.
#include <string>

#include "shell/tuner_app.h"

class SettingsStore;

// env.makeParts, when set, puts the caller's own parts in place (recorders, fakes); the program
// makes the rest: the view's settings in `settings` (the user's settings file; null keeps them in
// memory for this run), the view's windows, and the view its panels. False when the program ends
// without a window (a registration switch or a bad command line).
bool StartProgram(CTunerApp& app, AppEnvironment env, SettingsStore* settings, const std::string& documentsFolder);
