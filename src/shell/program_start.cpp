/*
 * Wraps the caller's makeParts so the caller's parts are made first. It then fills whichever
 * settings and dialogs parts are still empty, and hands the environment to InitInstance, which
 * calls the wrapper once the skin exists.
 */
#include "shell/program_start.h"

#include <memory>
#include <utility>

#include "shell/view_defaults.h"
#include "shell/view_dialogs.h"

bool StartProgram(CTunerApp& app, AppEnvironment env, SettingsStore* settings, const std::string& documentsFolder) {
    env.makeParts = [own = std::move(env.makeParts), settings, documentsFolder](ViewParts& parts) {
        if (own) own(parts);
        if (!parts.settings) {
            parts.settings = settings ? std::make_unique<StoreViewSettings>(*settings, documentsFolder)
                                      : std::make_unique<MemoryViewSettings>(documentsFolder);
        }
        if (!parts.dialogs) parts.dialogs = std::make_unique<ShellViewDialogs>(settings, documentsFolder);
    };
    return app.InitInstance(std::move(env));
}
