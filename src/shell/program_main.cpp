#include "shell/program_main.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gui/close_on_signal.h"
#include "platform/gui/first_frame_report.h"
#include "platform/os/adapter_list.h"
#include "platform/os/hid_device.h"
#include "platform/os/system_pinger.h"
#include "platform/os/tcp_socket.h"
#include "platform/os/udev_monitor.h"
#include "platform/settings/ini_settings_store.h"
#include "platform/settings/library_home.h"
#include "shell/command_line.h"
#include "shell/language_rules.h"
#include "shell/program_start.h"

int RunProgram(int argc, char** argv, const std::function<void(CTunerApp&)>& shown)
{
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    // A command line that ends the program (a registration switch, --help, --version, an unknown
    // option or a bad value) does so before anything of the window system starts.
    const CommandLine line = ReadCommandLine(arguments);
    if (line.action != CommandLineAction::Run) {
        if (!line.error.empty()) std::fprintf(stderr, "voxa218k: %s\n", line.error.c_str());
        std::fputs(line.output.c_str(), stdout);
        return CommandLineExitCode(line.action);
    }

    // Before the application, which reads and writes the libraries' state from its first steps.
    KeepLibraryStateInOwnHome();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("voxa218k"));
    FirstFrameReport::InstallIfAsked();
    // Declared before the program's parts, so that it watches over their shut-down too.
    const CloseOnSignal stopSignals;

    HidapiBackend hid;
    IniSettingsStore settings(IniSettingsStore::DefaultPath());
    // Tests of the built program that must hold its window's thread at another copy's settings
    // lock for as long as they need: the lock's limit is then measured on a clock that stands
    // still, so the wait lasts while the other copy holds the lock.
    if (qEnvironmentVariableIsSet("VOXA_LOCK_WAIT_UNLIMITED")) {
        IniSettingsStore::Seams seams;
        seams.nowMs = [] { return std::int64_t{0}; };
        settings.SetSeams(std::move(seams));
    }
    PosixStreamSocket socket;
    SystemAdapterSource adapters;
    SystemPinger pinger;
    UdevHidWatch watch;

    AppEnvironment env;
    env.link = {&hid, &settings, &socket, &adapters, &pinger, &watch};
    env.arguments = std::move(arguments);
    env.localeId = LocaleIdFromName(QLocale::system().name().toStdString());
    env.workingFolder = QDir::currentPath().toStdString();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    // The program's own panels are made on the start road, after the skin they are drawn with.
    CTunerApp tuner;
    if (!StartProgram(tuner, std::move(env), &settings, documents.toStdString())) return 0;
    if (shown) QTimer::singleShot(0, &app, [&tuner, &shown] { shown(tuner); });
    const int code = app.exec();
    tuner.ExitInstance();
    return code;
}
