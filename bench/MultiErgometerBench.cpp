// Eight ergometers on a child simulator (its CPU is not the program's), eight
// separate windows offscreen, WHO tests started together: how late their
// 500 ms ticks show their readings against each panel's grid, and the
// program's CPU. Floors from the same run: a thread that sleeps with
// clock_nanosleep(TIMER_ABSTIME) to the same due times, and the CPU of the
// same eight ergometer objects polling alone (no tests, no windows).
// --busy n keeps n cores busy meanwhile with spinning child processes (their
// CPU is not the program's either), as a clinic's PC may be busy beside a test.
// --ticks lists every reading with its panel, second and lateness, and how
// long after its beat's first reading it came.
// Usage: tesval_bench_multi --ergosim <path> [--seconds n] [--language <English.xml>] [--busy n] [--ticks]
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <time.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BenchReport.h"
#include "LatenessFloor.h"
#include "config/TextCtrl.h"
#include "base/DateTime.h"
#include "data/IxoBDataManager.h"
#include "data/IxoGroup.h"
#include "data/IxoPerson.h"
#include "data/IxoDatabase_BDE.h"
#include "device/Bike.h"
#include "device/TesvalFactory.h"
#include "ergosim/PortsValue.h"
#include "exercise/frame/ui/IxoTimerDriver.h"
#include "multi/MainMultiBikeCtrl.h"
#include "multi/ui/MultiProgramServices.h"
#include "multi/ui/SeparateMultiForm.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBikes = 8;
constexpr std::chrono::milliseconds kTick{500};

// The process's CPU time, all threads.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return s(usage.ru_utime) + s(usage.ru_stime);
}

// The child simulator: started with the ergometers' ports, stopped by its process ID.
struct Simulators {
    pid_t pid = -1;
    ~Simulators() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

// Starts the simulator and points the program's port registry at its ports.
bool StartSimulators(const std::string& ergosim, Simulators& child) {
    int out[2];
    if (pipe(out) != 0) return false;
    child.pid = fork();
    if (child.pid < 0) return false;
    if (child.pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string count = std::to_string(kBikes);
        execl(ergosim.c_str(), ergosim.c_str(), "--count", count.c_str(), "--quiet", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    FILE* lines = fdopen(out[0], "r");
    char line[4096];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, lines)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // The line is quoted for a shell; the program must get the value the shell would give it.
        if (const std::optional<std::string> ports = ergosim::PortsValueOfAssignment(text)) {
            setenv("TESVAL_PORTS", ports->c_str(), 1);
            found = true;
        }
    }
    // The child writes nothing more with --quiet; its end of the pipe may close.
    std::fclose(lines);
    return found;
}

// Child processes that spin until they are ended with the object.
struct BusyCores {
    std::vector<pid_t> pids;
    explicit BusyCores(int count) {
        for (int i = 0; i < count; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                // An atomic counter keeps the endless loop from being optimised away.
                std::atomic<unsigned long> spin{0};
                for (;;) spin.fetch_add(1, std::memory_order_relaxed);
            }
            if (pid > 0) pids.push_back(pid);
        }
    }
    ~BusyCores() { End(); }
    void End() {
        for (const pid_t pid : pids) kill(pid, SIGKILL);
        for (const pid_t pid : pids) waitpid(pid, nullptr, 0);
        pids.clear();
    }
};

std::string PortName(int i) { return "COM" + std::to_string(5 + i); }

// One tick that showed readings: how late it came, on which panel and second.
struct Reading {
    double ms;
    int panel;
    int second;
    Clock::time_point shown;
};

// A separate window that notes, each time its tick shows readings, how late
// that tick came against the panel's own grid.
class TimedSeparateForm : public TSeparateMultiForm {
public:
    TimedSeparateForm(SingleMultiTestCtrl& controller, std::vector<Reading>& readings, int panel)
        : TSeparateMultiForm(controller), readings_(readings), panel_(panel) {}
    void UpdateReadings(int rpm, int heartRate, int powerTimesSix, int force, int seconds, int display,
                        bool inCooldown) override {
        // The schedule moved on by one period when this tick was taken.
        if (Beat())
            readings_.push_back(
                {std::chrono::duration<double, std::milli>(kTick - Beat()->TimeUntilDue()).count(), panel_,
                 seconds, Clock::now()});
        TSeparateMultiForm::UpdateReadings(rpm, heartRate, powerTimesSix, force, seconds, display, inCooldown);
    }

private:
    std::vector<Reading>& readings_;
    int panel_;
};

class TimedWindows : public QtMultiWindowFactory {
public:
    explicit TimedWindows(std::vector<Reading>& readings) : readings_(readings) {}
    std::unique_ptr<MultiPanel> CreatePanel(SingleMultiTestCtrl& controller, bool, int) override {
        return std::make_unique<TimedSeparateForm>(controller, readings_, panels_++);
    }

private:
    std::vector<Reading>& readings_;
    int panels_ = 0;
};

// The median time from a beat's first reading to its last: the eight ticks
// fall due at one moment and take turns on the event loop, so the last panel
// waits for the seven before it whatever the machine does meanwhile.
double MedianSpreadMs(const std::vector<Reading>& readings) {
    std::vector<double> spreads;
    for (size_t first = 0; first < readings.size();) {
        size_t last = first;
        while (last + 1 < readings.size() && readings[last + 1].second == readings[first].second) ++last;
        if (last > first)
            spreads.push_back(
                std::chrono::duration<double, std::milli>(readings[last].shown - readings[first].shown)
                    .count());
        first = last + 1;
    }
    return bench::Median(spreads);
}

// With --ticks: every reading in the order shown, with its panel, its second,
// how late it came and how long after its beat's first reading.
void ListReadings(const std::vector<Reading>& readings) {
    std::printf("readings (panel, second, ms late, ms after its beat's first reading):\n");
    size_t first = 0;
    for (size_t i = 0; i < readings.size(); ++i) {
        if (readings[i].second != readings[first].second) first = i;
        std::printf("  %d %d %.3f %.3f\n", readings[i].panel, readings[i].second, readings[i].ms,
                    std::chrono::duration<double, std::milli>(readings[i].shown - readings[first].shown).count());
    }
}

class WhoOnEight : public MultiSettingsChoice {
public:
    bool Ask(MultiChoice& choice) override {
        choice.kind = MultiTestKind::WHO;
        choice.separateWindows = true;
        for (int i = 0; i < kBikes; ++i) {
            choice.ports.push_back(PortName(i));
            choice.devices.push_back("");
        }
        return true;
    }
};

class NoMainWindow : public MainWindowControl {
    void Disable() override {}
    void Enable() override {}
    void Repaint() override {}
    void SetWaitCursor(bool) override {}
    void ResumeDeviceSearch() override {}
    void ShowNewTests() override {}
};

class NoAnalysis : public AnalysisOpener {
    void Open(TestKind, int, int, bool) override {}
};

// A member of `group` for each ergometer; their IDs.
std::vector<int> AddPersons(CIxoGroup* group) {
    std::vector<int> ids;
    const DateTime::Date today = DateTime::DecodeDate(DateTime::Today());
    for (int i = 0; i < kBikes; ++i) {
        CIxoPerson p(group);
        p.SetFirstName("Rider " + std::to_string(i + 1));
        p.SetLastName("Bench");
        p.SetSex(i % 2 ? "F" : "M");
        p.SetDateOfBirth(DateTime::EncodeDate(today.year - 30 - i, 1, 1));
        p.SetWeight(70000 + 1000 * i);
        p.SetHeight(175);
        ids.push_back(GetDataManager()->AddPerson(p)->ID);
    }
    return ids;
}

// Runs an event loop for `seconds`. A loop of its own: quitting the
// application would close every window, and the bar's close ends the test.
void RunFor(int seconds) {
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    int seconds = 60, busy = 0;
    bool listTicks = false;
    std::string ergosim, language = "Languages/English.xml";
    for (int i = 1; i < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--ticks") {
            listTicks = true;
            --i;
            continue;
        }
        if (i + 1 == argc) break;
        if (arg == "--seconds") seconds = std::atoi(argv[i + 1]);
        else if (arg == "--ergosim") ergosim = argv[i + 1];
        else if (arg == "--language") language = argv[i + 1];
        else if (arg == "--busy")
            busy = std::atoi(argv[i + 1]);
    }
    if (seconds <= 0 || ergosim.empty() || busy < 0) {
        std::fprintf(stderr,
                     "usage: %s --ergosim <path> [--seconds n] [--language <file>] [--busy n] [--ticks]\n",
                     argv[0]);
        return 2;
    }
    // Before the application's threads exist, so that each child is a single spinning thread.
    BusyCores spinning(busy);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    if (!TextCtrl::Instance().Load(language)) {
        std::fprintf(stderr, "no language file %s\n", language.c_str());
        return 1;
    }
    Simulators simulators;
    if (!StartSimulators(ergosim, simulators)) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    StderrPrompts prompts;
    auto database = std::make_unique<CIxoDatabase_BDE>("Ixo Database v.3.0", prompts);
    database->Open(":memory:");
    GetDataManager()->SetDatabase(std::move(database));
    CIxoGroup group;
    group.SetName("Bench");
    const std::vector<int> persons = AddPersons(GetDataManager()->AddGroup(group));

    // Floor of the CPU: the same eight ergometers polling, nothing else.
    double floorCpu = 0;
    {
        std::vector<std::unique_ptr<Bike>> bikes;
        for (int i = 0; i < kBikes; ++i)
            bikes.push_back(TesvalFactory::Instance().GetBike(true, PortName(i)).link);
        const double before = ProcessCpuSeconds();
        RunFor(seconds);
        floorCpu = (ProcessCpuSeconds() - before) / seconds * 100;
    }

    std::vector<Reading> readings;
    MultiServices services;
    services.settings = std::make_unique<WhoOnEight>();
    services.windows = std::make_unique<TimedWindows>(readings);
    services.screens = std::make_unique<QtMultiScreens>(nullptr);
    services.mainWindow = std::make_unique<NoMainWindow>();
    services.analysis = std::make_unique<NoAnalysis>();
    // The bar owns the controller once Run has built it.
    auto* controller = new MainMultiBikeCtrl(std::move(services));
    if (!controller->Run()) return 1;
    for (size_t i = 0; i < controller->BikeControllers().size(); ++i)
        controller->BikeControllers()[i]->OnPersonSelected(persons[i]);
    // Let the ergometers connect on the idle beat before the tests start.
    RunFor(3);
    controller->StartAll();
    readings.clear();
    std::vector<double> floorLate;
    const Clock::time_point start = Clock::now();
    std::thread floorThread([&] { floorLate = bench::SleepingThread(start, kTick, seconds * 2); });
    const double before = ProcessCpuSeconds();
    RunFor(seconds);
    const double cpu = (ProcessCpuSeconds() - before) / seconds * 100;
    floorThread.join();
    // The floor thread's own CPU is a few wake-ups; it is left in.
    std::vector<double> late;
    for (const Reading& r : readings) late.push_back(r.ms);
    const size_t shown = late.size();
    std::set<int> panelsRead;
    for (const Reading& r : readings) panelsRead.insert(r.panel);
    if (panelsRead.size() < static_cast<size_t>(kBikes)) {
        // Figures of fewer ergometers would pass for those of eight.
        std::fprintf(stderr, "only %zu of %d panels showed readings\n", panelsRead.size(), kBikes);
        kill(simulators.pid, SIGTERM);
        waitpid(simulators.pid, nullptr, 0);
        spinning.End();
        _exit(1);
    }

    std::printf(
        "multi-ergometer test, %d WHO tests in separate windows over %d s, %d cores kept busy, %zu "
        "readings\n",
        kBikes, seconds, busy, shown);
    bench::PrintHeader();
    const bench::Lateness d = bench::Summary(late), f = bench::Summary(floorLate);
    bench::Print("multi tick lateness p50", d.p50, f.p50, "ms");
    bench::Print("multi tick lateness p99", d.p99, f.p99, "ms");
    bench::Print("multi tick lateness max", d.max, f.max, "ms");
    bench::PrintLimit("multi tick p99 above the floor", d.p99 - f.p99, 2, "ms");
    bench::PrintValue("  a beat's first reading to its last, median", MedianSpreadMs(readings), "ms");
    bench::Print("multi CPU, % of one core", cpu, floorCpu, "%");
    bench::PrintLimit("multi CPU above the floor", cpu - floorCpu, 5, "%");
    if (listTicks) ListReadings(readings);
    std::fflush(stdout);
    // Closing the bar mid-test would ask whether to stop eight tests; the
    // benchmark has its figures and only the simulator to end.
    kill(simulators.pid, SIGTERM);
    waitpid(simulators.pid, nullptr, 0);
    spinning.End();
    _exit(0);
}
