// The coming workload the run windows draw at the longest protocols, offscreen,
// on a simulated version-11 ergometer with the link's real time-outs, the
// steps timed as the user waits for them:
// - the custom protocol window with "Draw the whole workload" on the ramp
//   generator's longest ramp (999 min 59 s at 60 W/min from 100 W, a step a
//   second): from the option dialog's OK to the Test Settings dialog (the
//   window's construction and first show), from the Test Settings dialog's
//   OK to the ready window's chart painted (PrepareTest within it), and
//   Start from the click to the chart's paint (StartTest, the connection
//   included, within it);
// - the incremental window's Start at the longest warm-up its creator allows
//   (999 min 59 s at 25 W, then the creator's default steps up to 600 W).
// The drawing's share, in the GUI thread's CPU time (it never waits): up to
// the Test Settings dialog, the same span less that of a window on "Don't
// draw", opened before it in every other run and after it in the others; in
// PrepareTest and StartTest, from their entry to the coming-workload series'
// hand-over (its pointsReplaced: the engine renewed, the walk and the points
// given), and at Start the chart's paint after the click besides. The floor
// draws the same points the cheapest way: built from the protocol in one
// loop (each custom step's two ends; a point for each second of the
// incremental plan), given by one replace() to a bare line series with the
// window's pen, in a chart view of the window's chart's size with its axes'
// ranges, shown; at Start until it has painted them; once unmeasured, then
// the median of five. Fails when the floor's points are not the window's.
// Windows and floors in turns, after one of each unmeasured.
// Usage: tesval_bench_coming_workload [--runs n] [--minutes n]
//   --minutes n  the ramp and the warm-up n minutes long instead of 999 min 59 s
#include <stdlib.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BenchReport.h"
#include "FirstPaint.h"
#include "ProgramTexts.h"
#include "base/UserPrompts.h"
#include "base/ui/WindowContext.h"
#include "config/Settings.h"
#include "data/IxoBDataManager.h"
#include "data/IxoGroup.h"
#include "data/IxoPerson.h"
#include "ergosim/Profile.h"
#include "ergosim/Simulator.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "exercise/frame/ui/TestSettingsForm.h"
#include "exercise/protocols/ProtocolEditor.h"
#include "exercise/protocols/ui/CustomProtocolRunForm.h"
#include "exercise/protocols/ui/HowToDrawComingWorkload.h"
#include "exercise/protocols/ui/RampTestForm.h"
#include "support/OpenDatabase.h"

namespace {

using Clock = std::chrono::steady_clock;
using RunState = TBaseTestForm::RunState;

constexpr int kLongestSeconds = 999 * 60 + 59;
constexpr int kRampWattsPerMinute = 60;
constexpr int kRampStartWatts = 100;

// A box would mean the run did not go as measured (a refused connection, a refused protocol).
class FailingPrompts : public UserPrompts {
public:
    using UserPrompts::ShowMessage;
    void ShowMessage(const std::string& text) override { throw std::runtime_error("a box: " + text); }
};

void Require(bool holds, const std::string& what) {
    if (!holds) throw std::runtime_error(what);
}

// A moment by the wall clock and by the GUI thread's CPU time.
struct Stamp {
    Clock::time_point wall = Clock::now();
    double cpu = bench::ThreadCpuSeconds();

    double WallSince(const Stamp& from) const { return bench::Seconds(wall - from.wall); }
    double CpuSince(const Stamp& from) const { return cpu - from.cpu; }
};

// One step of a window (PrepareTest, StartTest) timed, with the moment within
// it at which the coming workload's series took its drawing.
struct StepClock {
    Stamp entered;
    double seconds = 0;
    double drawingCpu = -1;  // from the entry to the hand-over; -1 without one

    template <class F>
    bool Time(F&& step) {
        entered = Stamp();
        drawingCpu = -1;
        const bool result = step();
        seconds = Stamp().WallSince(entered);
        return result;
    }
    void Drawn() {
        if (drawingCpu < 0) drawingCpu = Stamp().CpuSince(entered);
    }
};

// A run window whose PrepareTest and StartTest are timed.
template <class Window>
class Timed : public Window {
public:
    template <class... Args>
    explicit Timed(Args&&... args) : Window(std::forward<Args>(args)...) {
        QObject::connect(this->Series1, &QXYSeries::pointsReplaced, this, [this] {
            if (active_) active_->Drawn();
        });
    }
    StepClock prepare, start;

protected:
    bool PrepareTest() override {
        return Run(prepare, [this] { return Window::PrepareTest(); });
    }
    bool StartTest() override {
        return Run(start, [this] { return Window::StartTest(); });
    }

private:
    template <class F>
    bool Run(StepClock& clock, F step) {
        active_ = &clock;
        const bool result = clock.Time(step);
        active_ = nullptr;
        return result;
    }
    StepClock* active_ = nullptr;
};

// The beats never fall due: nothing but the measured steps runs.
CIxoTimer::Clock StandingClock() {
    return [at = Clock::now()] { return at; };
}

// Answers the window's dialogs as the user would, each shown first; notes
// when the Test Settings dialog came and when it closed.
struct Dialogs {
    int option = TCustomProtocolRunForm::WholeProtocol;
    Stamp settingsShown, settingsClosed;

    int Run(QDialog& dialog) {
        auto* settings = dynamic_cast<TTestSettingsForm*>(&dialog);
        if (settings) settingsShown = Stamp();
        dialog.show();
        if (auto* options = dynamic_cast<THowToDrawComingWorkload*>(&dialog)) {
            options->SelectDrawRadioGroup()->SetItemIndex(option);
            options->OKbuttonClick();
            return QDialog::Accepted;
        }
        if (settings)
            for (RadioGroup* off : {settings->TagsRadioGroup, settings->BorgRadioGroup,
                                    settings->MetronomeRadioGroup, settings->CoolDownRadioGroup})
                off->SetItemIndex(1);
        dialog.done(QDialog::Accepted);
        if (settings) settingsClosed = Stamp();
        return QDialog::Accepted;
    }
    DialogRunner Runner() {
        return [this](QDialog& dialog) { return Run(dialog); };
    }
};

// Shows the window, whose set-up then runs, and waits until it is ready and its chart has painted.
void ShowReady(TBaseTestForm& window) {
    window.show();
    const auto limit = Clock::now() + std::chrono::seconds(60);
    while (window.State() == RunState::Created) {
        Require(Clock::now() < limit, "the set-up did not end");
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    Require(window.State() == RunState::Ready, "the window is not ready");
    bench::UntilPainted({window.TestDataChart->viewport()});
}

// ---- the floor ----

QList<QPointF> StepEnds(const std::vector<CIxoCustomProtocol::Step>& steps) {
    QList<QPointF> points;
    points.reserve(2 * static_cast<qsizetype>(steps.size()));
    double second = 0;
    for (const auto& [duration, level] : steps) {
        if (second > 0) points.append(QPointF(2 * second, level));
        second += duration;
        points.append(QPointF(2 * second, level));
    }
    return points;
}

QList<QPointF> PlannedSeconds(const CIxoRampProtocol& protocol) {
    QList<QPointF> points;
    for (int second = 0; second < protocol.WarmupDuration; ++second)
        points.append(QPointF(2.0 * second, protocol.WarmupWorkload));
    for (int second = 0;; ++second) {
        const int level = protocol.StartWorkload + second / protocol.StepDuration * protocol.StepWorkload;
        points.append(QPointF(2.0 * (protocol.WarmupDuration + second), level));
        if (level >= static_cast<int>(TRampTestForm::kPlannedWorkloadEnd)) break;
    }
    return points;
}

// A bare chart of the window's chart's size, with its pen and its axes' ranges for the coming workload.
class FloorChart {
public:
    explicit FloorChart(const TBaseTestForm& window) : chart_(new QChart), view_(chart_) {
        chart_->legend()->hide();
        series_ = new QLineSeries;
        series_->setPen(window.Series1->pen());
        chart_->addSeries(series_);
        for (QAbstractAxis* shown : window.Series1->attachedAxes()) {
            // The time axis is a category axis: a plain value axis over its range stands in for it.
            const auto* value = qobject_cast<QValueAxis*>(shown);
            Require(value != nullptr, "the coming workload has an axis without values");
            auto* axis = new QValueAxis;
            axis->setRange(value->min(), value->max());
            chart_->addAxis(axis, shown->orientation() == Qt::Horizontal ? Qt::AlignBottom : Qt::AlignRight);
            series_->attachAxis(axis);
        }
        view_.setRenderHints(window.TestDataChart->renderHints());
        view_.resize(window.TestDataChart->size());
        view_.show();
        bench::UntilPainted({view_.viewport()});
    }
    // The GUI thread's CPU time to build the points and hand them over; with
    // `paint` until the chart has painted them. The window's chart has drawn
    // before its measured drawing, so this one draws once unmeasured first;
    // then the median of five, as a drawing's cost swings with where its
    // memory comes from.
    template <class Build>
    double CpuSeconds(Build build, bool paint) {
        std::vector<double> rounds;
        for (int round = 0; round < 6; ++round) {
            if (series_->count() > 0) {
                series_->clear();
                bench::UntilPainted({view_.viewport()});
            }
            const double seconds = bench::CpuSeconds([&] {
                series_->replace(build());
                if (paint || round == 0) bench::UntilPainted({view_.viewport()});
            });
            if (round > 0) rounds.push_back(seconds);
        }
        return bench::Median(rounds);
    }
    QList<QPointF> Points() const { return series_->points(); }

private:
    QChart* chart_;
    QChartView view_;
    QLineSeries* series_;
};

// ---- the windows ----

// Wall-clock seconds of what the user waits for, the GUI thread's CPU seconds of the drawing.
struct Figures {
    double toSettings = 0, toSettingsCpu = 0, toSettingsUndrawnCpu = 0;
    double setUp = 0, prepare = 0, prepareDrawingCpu = 0;
    double start = 0, startTest = 0, startDrawingCpu = 0;
    double floorFillCpu = 0, floorPaintCpu = 0;
};

// Clicks Start and waits until the chart has painted; the drawing's CPU time and the chart's paint after it.
template <class Window>
void StartToPaint(Timed<Window>& window, Figures& f) {
    const Stamp click;
    window.StartToolButtonClick();
    const Stamp clicked;
    Require(window.State() == RunState::Running, "the test did not start");
    bench::UntilPainted({window.TestDataChart->viewport()});
    const Stamp painted;
    f.start = painted.WallSince(click);
    f.startTest = window.start.seconds;
    Require(window.start.drawingCpu >= 0, "Start drew nothing");
    f.startDrawingCpu = window.start.drawingCpu + painted.CpuSince(clicked);
}

class Bench {
public:
    Bench(CIxoPerson& person, int seconds) : person_(person) {
        ProtocolEditor editor;
        editor.GenerateRamp(kRampWattsPerMinute, seconds, kRampStartWatts);
        custom_.Name = "Ramp";
        custom_.Steps = editor.GetSteps();
        // The creator's default protocol with the longest warm-up.
        ramp_.Warmup = true;
        ramp_.WarmupDuration = seconds;
        ramp_.WarmupWorkload = 25;
        ramp_.StartWorkload = 35;
        ramp_.StepDuration = 60;
        ramp_.StepWorkload = 10;
    }
    size_t CustomSteps() const { return custom_.Steps.size(); }
    qsizetype CustomPoints() const { return customPoints_; }
    qsizetype RampPoints() const { return rampPoints_; }

    // The window on "Don't draw" opens before the measured one in every other run.
    Figures Custom(bool undrawnFirst) {
        Figures f;
        WindowContext context;
        context.person = &person_;
        const auto undrawnSpan = [&] {
            Dialogs undrawn;
            undrawn.option = TCustomProtocolRunForm::DontDraw;
            const Stamp chosen;
            TCustomProtocolRunForm window(context, custom_, StandingClock(), undrawn.Runner());
            ShowReady(window);
            window.done(QDialog::Rejected);
            return undrawn.settingsShown.CpuSince(chosen);
        };
        if (undrawnFirst) f.toSettingsUndrawnCpu = undrawnSpan();
        Dialogs dialogs;
        const Stamp chosen;
        Timed<TCustomProtocolRunForm> window(context, custom_, StandingClock(), dialogs.Runner());
        ShowReady(window);
        const Stamp ready;
        f.toSettings = dialogs.settingsShown.WallSince(chosen);
        f.toSettingsCpu = dialogs.settingsShown.CpuSince(chosen);
        f.setUp = ready.WallSince(dialogs.settingsClosed);
        f.prepare = window.prepare.seconds;
        Require(window.prepare.drawingCpu >= 0, "PrepareTest drew nothing");
        f.prepareDrawingCpu = window.prepare.drawingCpu;
        StartToPaint(window, f);

        FloorChart floor(window);
        f.floorFillCpu = floor.CpuSeconds([&] { return StepEnds(custom_.Steps); }, false);
        f.floorPaintCpu = floor.CpuSeconds([&] { return StepEnds(custom_.Steps); }, true);
        Require(floor.Points() == window.Series1->points(), "the floor's points are not the custom window's");
        customPoints_ = window.Series1->count();
        window.done(QDialog::Rejected);
        if (!undrawnFirst) f.toSettingsUndrawnCpu = undrawnSpan();
        return f;
    }

    Figures RampStart() {
        Figures f;
        WindowContext context;
        context.person = &person_;
        Dialogs dialogs;
        Timed<TRampTestForm> window(context, ramp_, StandingClock());
        window.SetDialogRunner(dialogs.Runner());
        ShowReady(window);
        StartToPaint(window, f);

        FloorChart floor(window);
        f.floorPaintCpu = floor.CpuSeconds([&] { return PlannedSeconds(ramp_); }, true);
        Require(floor.Points() == window.Series1->points(),
                "the floor's points are not the incremental window's");
        rampPoints_ = window.Series1->count();
        window.done(QDialog::Rejected);
        return f;
    }

private:
    CIxoPerson& person_;
    CIxoCustomProtocol custom_;
    CIxoRampProtocol ramp_;
    qsizetype customPoints_ = 0;
    qsizetype rampPoints_ = 0;
};

// The median of one figure over the runs, in ms.
double Ms(const std::vector<Figures>& runs, double Figures::*figure) {
    std::vector<double> values;
    for (const Figures& run : runs) values.push_back(run.*figure);
    return bench::Median(values) * 1e3;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = bench::RunsArgument(argc, argv, 5);
    int seconds = kLongestSeconds;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--minutes") seconds = std::atoi(argv[i + 1]) * 60;
    if (runs <= 0 || seconds <= 0) {
        std::fprintf(stderr, "usage: %s [--runs n] [--minutes n]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (!bench::LoadProgramTexts()) return 1;
    // The settings the windows store go to a folder of the benchmark's own.
    char folder[] = "/tmp/tesval-bench-coming-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    setenv("TESVAL_SETTINGS_ROOT", folder, 1);
    setenv("TESVAL_COMMON_DOCUMENTS_DIR", folder, 1);
    ergosim::Simulator ergometer(*ergosim::Profile::Named("v11"));
    ergometer.SetHeartRate(140);
    ergometer.SetCadence(60);
    setenv("TESVAL_PORTS", ("COM5=" + ergometer.SlavePath()).c_str(), 1);
    Settings::Instance().ComPort = 5;
    FailingPrompts prompts;
    UserPrompts::Install(&prompts);
    // The process-wide data manager outlives main's locals.
    static StderrPrompts databasePrompts;
    int status = 0;
    try {
        GetDataManager()->SetDatabase(OpenDatabase(":memory:", databasePrompts));
        CIxoGroup group;
        group.Name = "Bench";
        CIxoPerson entered(GetDataManager()->AddGroup(group));
        entered.FirstName = "Nils";
        entered.LastName = "Berg";
        entered.Sex = "M";
        entered.Weight = 80000;
        CIxoPerson* person = GetDataManager()->AddPerson(entered);
        Require(person != nullptr, "the person was not stored");

        Bench bench(*person, seconds);
        std::vector<Figures> custom, ramp;
        for (int run = -1; run < runs; ++run) {
            Figures c = bench.Custom(run % 2 != 0);
            Figures r = bench.RampStart();
            if (run < 0) continue;
            custom.push_back(c);
            ramp.push_back(r);
        }
        std::printf(
            "the custom protocol window, \"Draw the whole workload\", a ramp of %d min %d s at %d W/min "
            "from %d W (%zu steps, %lld points), offscreen, on a simulated ergometer, in turns with the "
            "floor, median of %d; the drawing and its floor in the GUI thread's CPU time\n",
            seconds / 60, seconds % 60, kRampWattsPerMinute, kRampStartWatts, bench.CustomSteps(),
            static_cast<long long>(bench.CustomPoints()), runs);
        bench::PrintHeader();
        bench::PrintValue("option OK to the Test Settings dialog", Ms(custom, &Figures::toSettings), "ms");
        bench::Print("  of it the drawing (less \"Don't draw\")",
                     Ms(custom, &Figures::toSettingsCpu) - Ms(custom, &Figures::toSettingsUndrawnCpu),
                     Ms(custom, &Figures::floorFillCpu), "ms");
        bench::PrintValue("Test Settings OK to the ready window's paint", Ms(custom, &Figures::setUp), "ms");
        bench::PrintValue("  of it PrepareTest", Ms(custom, &Figures::prepare), "ms");
        bench::Print("  of it the drawing", Ms(custom, &Figures::prepareDrawingCpu),
                     Ms(custom, &Figures::floorFillCpu), "ms");
        bench::PrintValue("Start, the click to the chart's paint", Ms(custom, &Figures::start), "ms");
        bench::PrintValue("  of it StartTest, the connection included", Ms(custom, &Figures::startTest),
                          "ms");
        bench::Print("  of it the drawing and the chart's paint", Ms(custom, &Figures::startDrawingCpu),
                     Ms(custom, &Figures::floorPaintCpu), "ms");
        bench::PrintLimit("  the drawing, target", Ms(custom, &Figures::startDrawingCpu), 200, "ms");

        std::printf(
            "\nthe incremental window's Start, a warm-up of %d min %d s at 25 W, then 10 W a minute "
            "from 35 W (%lld points), median of %d\n",
            seconds / 60, seconds % 60, static_cast<long long>(bench.RampPoints()), runs);
        bench::PrintHeader();
        bench::PrintValue("Start, the click to the chart's paint", Ms(ramp, &Figures::start), "ms");
        bench::PrintValue("  of it StartTest, the connection included", Ms(ramp, &Figures::startTest), "ms");
        bench::Print("  of it the drawing and the chart's paint", Ms(ramp, &Figures::startDrawingCpu),
                     Ms(ramp, &Figures::floorPaintCpu), "ms");
        bench::PrintLimit("  the drawing, target", Ms(ramp, &Figures::startDrawingCpu), 200, "ms");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        status = 1;
    }
    UserPrompts::Install(nullptr);
    std::filesystem::remove_all(folder);
    return status;
}
