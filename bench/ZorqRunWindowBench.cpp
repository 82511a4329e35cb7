// The GUI thread's CPU time of the offscreen anaerobic run window while a bout
// is armed, at six magnets and 200 rpm: about 74 data messages a second posted
// from another thread as the reader's view posts them, the display timer's 44 ms
// points on a chart that already holds 30 minutes of them. The floor is the
// same window idle (built and shown, nothing armed) over the same span.
// Usage: tesval_bench_zorq_run [--seconds n]
#include <QApplication>
#include <QMetaObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "BenchReport.h"
#include "anaerobic/run/SystemFactory.h"
#include "anaerobic/run/ui/QtRunFrame.h"
#include "anaerobic/run/ui/ZorqTestForm.h"
#include "config/Settings.h"
#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "support/ByteVectorLink.h"
#include "support/FakeBikeLink.h"
#include "support/OpenDatabase.h"

namespace {

constexpr int kSixMagnets = 449;
// 200 rpm on six magnets: 200/60 pedal turns x 52/14 flywheel turns x 6 pulses, about 74 a second.
constexpr int kMessagesPerSecond = 74;
constexpr int kChartMinutes = 30;

// Runs the event loop for `seconds` and gives the GUI thread's CPU time meanwhile.
double GuiCpuOver(QApplication& application, int seconds) {
    return bench::CpuSeconds([&] {
        QTimer::singleShot(seconds * 1000, &application, &QApplication::quit);
        application.exec();
    });
}

}  // namespace

int main(int argc, char* argv[]) {
    int seconds = 10;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--seconds") seconds = std::atoi(argv[i + 1]);
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: %s [--seconds n]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    InstallQtRunFrame();
    auto line = std::make_shared<FakeBikeLine>();
    SystemFactory::Creators creators = SystemFactory::Instance().GetCreators();
    creators.bikeInterface = [line] { return std::make_unique<FakeBikeLink>(line); };
    SystemFactory::Instance().SetCreators(creators);
    Settings::Instance().SamplingVariable = kSixMagnets;

    StderrPrompts prompts;
    CIxoBDataManager data(OpenDatabase(":memory:", prompts));
    CIxoPerson person;
    person.SetLastName("Bench");
    CIxoTesvalZorqTestSettings settings(&person);
    settings.SetPersonWeight(80.0);
    CIxoTesvalZorqProtocol protocol;
    protocol.SetName("Bench");
    protocol.BrakeWeights = {7.5};
    protocol.SetWorkTime(30);
    protocol.SetStartType(0);

    TTesvalZorqTestForm window(nullptr, settings, protocol, true, 0, person, data, nullptr);
    window.resize(1024, 700);
    window.show();
    const double idle = GuiCpuOver(application, seconds);

    // The bike's heart beats, twice a second, keep its link found: a silent
    // line would interrupt the armed bout.
    std::atomic<bool> beating{true};
    std::thread beats([&] {
        for (std::uint32_t stamp = 0; beating; stamp += 28800) {
            line->Feed(SprintPacket(0xE0, stamp));
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    });
    window.StartBitBtnClick();
    QApplication::processEvents();
    // Half an hour of points, as a long armed wait leaves them (not measured).
    const int points = kChartMinutes * 60 * 1000 / window.DisplayIntervalMs();
    for (int i = 0; i < points; ++i) {
        window.OnDataMessage(150 + i % 50, 0);
        window.DataUpdatingTimerTimer();
    }
    std::atomic<bool> sending{true};
    std::thread reader([&] {
        const auto period = std::chrono::microseconds(1'000'000 / kMessagesPerSecond);
        auto due = std::chrono::steady_clock::now();
        for (int n = 0; sending; ++n) {
            QMetaObject::invokeMethod(
                &window, [&window, n] { window.OnDataMessage(195 + n % 10, 0); }, Qt::QueuedConnection);
            due += period;
            std::this_thread::sleep_until(due);
        }
    });
    const double armed = GuiCpuOver(application, seconds);
    sending = false;
    reader.join();
    beating = false;
    beats.join();

    std::printf("anaerobic run window, %d s each, %d chart points before\n", seconds, points);
    bench::PrintHeader();
    bench::Print("GUI thread CPU, armed", armed / seconds * 100, idle / seconds * 100, "%");
    bench::PrintLimit("GUI thread CPU above idle", (armed - idle) / seconds * 100, 10, "%");
    return 0;
}
