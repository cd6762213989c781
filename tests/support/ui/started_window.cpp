#include "support/ui/started_window.h"

#include "shell/main_frame.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"

// Takes a picture of the main window on the TCP wire in the given language. The picture is taken
// before `look` runs, so `look` cannot change it.
QImage StartedWindowPicture(int language, const std::function<void(AppRig&)>& look) {
    AppRig::Options options;
    options.usbPlugged = false;
    options.networkReachable = true;
    AppRig rig(options);
    // Returns a null image when the start, the showing of the window or the connection fails.
    if (!rig.Start(StartLocaleOf[language]) || !rig.ShowWindow() || !rig.Connect()) return {};
    const QImage picture = OnScreen(*rig.App().Frame());
    if (look) look(rig);
    return picture;
}
