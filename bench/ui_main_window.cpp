// The main window, on the offscreen platform and the wall clock:
//  1. start-up to the first painted frame of the main window (the application object's start-up,
//     the skin drawn afresh each time), as a ratio to a bare QWidget window of the same size
//     started the same way in the same run;
//  2. the end of a full read (model loaded, every panel refreshed, the window repainted) as a
//     ratio to one 16.7 ms display frame;
//  3. the whole program connected and idle for 10 s (the idle poll running) over TCP to the
//     simulated device in its own process, so that only the program's threads count: CPU as a
//     share of one core (all threads, the UI thread, the others), and the resident memory against
//     that of the process with only the bare window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "link/link_state.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "platform/gui/resources.h"
#include "shell/main_frame.h"
#include "shell/tuner_view.h"
#include "support/ui/app_rig.h"

#include "process_usage.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double FrameMs = 1000.0 / 60.0;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Notes the first paint of a widget of the wanted kind anywhere in the application.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<bool(QObject*)> wanted) : wanted_(std::move(wanted)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~FirstPaint() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool Seen() const { return seen_; }
    // Handles events until the paint came; false after a generous real time.
    bool Wait() {
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (!seen_ && Clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return seen_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && wanted_(watched)) seen_ = true;
        return false;
    }

private:
    std::function<bool(QObject*)> wanted_;
    bool seen_ = false;
};

std::map<std::string, double> results;

void BM_BareWindowFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        auto window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        QWidget* w = window.get();
        FirstPaint paint([w](QObject* o) { return o == w; });
        window->setFixedSize(CMainFrame::Width, CMainFrame::Height);
        window->show();
        if (!paint.Wait()) {
            state.SkipWithError("the bare window never painted");
            return;
        }
        state.SetIterationTime(Ms(Clock::now() - start) / 1000.0);
        window.reset();
        QCoreApplication::processEvents();
    }
}

void BM_MainWindowFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        AppRig::Options options;
        options.usbPlugged = false;
        AppRig rig(options);
        ClearResources();  // the skin is drawn at every start, as in a fresh process
        FirstPaint paint([](QObject* o) { return dynamic_cast<CTunerView*>(o) != nullptr; });
        const auto start = Clock::now();
        if (!rig.Start() || !paint.Wait()) {
            state.SkipWithError("the main window never painted");
            return;
        }
        state.SetIterationTime(Ms(Clock::now() - start) / 1000.0);
        rig.Stop();
        QCoreApplication::processEvents();
    }
}

void BM_RefreshAfterRead(benchmark::State& state) {
    AppRig::Options options;
    options.usbPlugged = false;
    AppRig rig(options);
    if (!rig.Start()) {
        state.SkipWithError("no program");
        return;
    }
    // The device's values, as a read brings them.
    const std::vector<std::uint8_t> image = rig.device.Image(0);
    std::memcpy(LiveParameterImage, image.data(), ImageSize);
    CTunerView& view = rig.View();
    QWidget* frame = rig.App().Frame();
    for (auto _ : state) {
        const auto start = Clock::now();
        view.OnRowsReadDone(0);
        frame->repaint();
        state.SetIterationTime(Ms(Clock::now() - start) / 1000.0);
    }
}

// The simulated device in its own process on a free loopback port; 0 when it did not start.
std::uint16_t StartDeviceProcess(QProcess& device) {
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/voxa-devsim");
    device.start(program, {QStringLiteral("--port"), QStringLiteral("0")});
    if (!device.waitForStarted(5000)) return 0;
    QByteArray out;
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!out.contains('\n') && Clock::now() < end && device.waitForReadyRead(1000)) out += device.readAllStandardOutput();
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)")).match(QString::fromLatin1(out));
    return m.hasMatch() ? static_cast<std::uint16_t>(m.captured(1).toUInt()) : 0;
}

void BM_ConnectedIdleCpu(benchmark::State& state) {
    // The process with only a bare window, for the memory baseline.
    double bareMb = 0;
    {
        QWidget bare(nullptr, Qt::Window | Qt::FramelessWindowHint);
        bare.setFixedSize(CMainFrame::Width, CMainFrame::Height);
        FirstPaint paint([&bare](QObject* o) { return o == &bare; });
        bare.show();
        paint.Wait();
        bareMb = process_usage::ResidentMb();
    }
    QProcess device;
    const std::uint16_t port = StartDeviceProcess(device);
    if (port == 0) {
        state.SkipWithError("the simulated device did not start");
        return;
    }
    AppRig::Options options;
    options.steppedTimers = false;
    options.realLinkClock = true;
    options.usbPlugged = false;
    options.networkReachable = true;
    options.externalPort = port;
    {
        AppRig rig(options);
        if (!rig.Start() || !rig.PumpUntil([&] { return rig.Connected(); }, 60)) {
            state.SkipWithError("the program did not connect");
            return;
        }
        for (auto _ : state) {
            const auto before = process_usage::ThreadCpuMs();
            const double processBefore = process_usage::ProcessCpuMs();
            const auto start = Clock::now();
            QEventLoop loop;  // the program's own message loop, nothing else
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            loop.exec();
            const double wall = Ms(Clock::now() - start);
            const auto after = process_usage::ThreadCpuMs();
            const int uiThread = static_cast<int>(::getpid());
            double ui = 0, others = 0;
            for (const auto& [tid, ms] : after) {
                const auto it = before.find(tid);
                const double used = ms - (it == before.end() ? 0.0 : it->second);
                (tid == uiThread ? ui : others) += used;
            }
            state.SetIterationTime(wall / 1000.0);
            const double process = process_usage::ProcessCpuMs() - processBefore;
            state.counters["cpu_percent"] = 100.0 * process / wall;
            state.counters["ui_thread_percent"] = 100.0 * ui / wall;
            state.counters["other_threads_percent"] = 100.0 * others / wall;
            state.counters["connected"] = DeviceConnected.load();
            results["cpu_percent"] = 100.0 * process / wall;
            results["ui_percent"] = 100.0 * ui / wall;
            results["others_percent"] = 100.0 * others / wall;
        }
        results["rss_mb"] = process_usage::ResidentMb();
        results["bare_rss_mb"] = bareMb;
        state.counters["rss_mb"] = results["rss_mb"];
        state.counters["bare_window_rss_mb"] = bareMb;
    }
    device.terminate();
    device.waitForFinished(5000);
}

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                ms_[run.benchmark_name()] = run.real_accumulated_time * 1000.0 / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    void Summary() const {
        auto find = [this](const char* part) {
            for (const auto& [name, ms] : ms_)
                if (name.find(part) != std::string::npos) return ms;
            return 0.0;
        };
        const double bare = find("BareWindowFirstFrame"), main = find("MainWindowFirstFrame");
        const double refresh = find("RefreshAfterRead");
        std::printf("\nSummary:\n");
        if (bare > 0 && main > 0)
            std::printf("  start-up to first frame: main window %.1f ms, bare window %.1f ms, ratio x%.1f\n", main, bare, main / bare);
        if (refresh > 0)
            std::printf("  full refresh after a read: %.2f ms, ratio %.3f of a %.1f ms frame\n", refresh, refresh / FrameMs, FrameMs);
        if (results.count("cpu_percent"))
            std::printf("  connected and idle 10 s: %.2f %% of one core (UI thread %.2f %%, other threads %.2f %%)\n",
                        results.at("cpu_percent"), results.at("ui_percent"), results.at("others_percent"));
        if (results.count("rss_mb"))
            std::printf("  resident memory: %.1f MB against %.1f MB with the bare window (x%.2f)\n",
                        results.at("rss_mb"), results.at("bare_rss_mb"), results.at("rss_mb") / results.at("bare_rss_mb"));
    }

private:
    std::map<std::string, double> ms_;
};

}  // namespace

// The idle run first, so that its memory figures come from a process that has run nothing else.
BENCHMARK(BM_ConnectedIdleCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWindowFirstFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshAfterRead)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Summary();
    benchmark::Shutdown();
    return 0;
}
