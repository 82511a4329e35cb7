// The repeated-sprint window to its first paint: a test of ten 60-s bouts at
// six magnets and 100 rpm, opened with every bout drawn ("_All") on its power
// curves and shown offscreen, timed until that chart has painted. The floor
// computes each bout's curves from its flywheel log in one pass
// (ZorqOnePass.h, checked against the program's), lays them one after another,
// cuts them to the lowest and highest point of each of the window's pixel
// columns and hands them to bare chart views, one replace() per series, shown
// and painted the same way: the least work that draws the same picture.
// Window and floor in turns.
// Usage: tesval_bench_zorq_bout_window [--runs n]
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QTabWidget>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchReport.h"
#include "ColumnExtremes.h"
#include "FirstPaint.h"
#include "ZorqOnePass.h"
#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/ZorqChartData.h"
#include "anaerobic/analysis/ZorqStoredTest.h"
#include "anaerobic/analysis/ui/TesvalZorqBoutAnalysisForm.h"
#include "base/UserPrompts.h"
#include "base/ui/ChartKit.h"
#include "config/Settings.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"
#include "support/ZorqBenchLogs.h"

namespace {

// 100 pedal rpm x 52/14 flywheel revolutions x 6 magnets: a pulse every 1551 ticks.
constexpr int32_t kInterval = 1551;
constexpr int32_t kMagnets = 6;

std::unique_ptr<ZorqStoredTest> TenBoutTest() {
    CIxoPerson person;
    person.FirstName = "Eva";
    person.LastName = "Lund";
    person.Weight = 70'000;
    CIxoTesvalZorqTest test;
    test.PersonWeight = 70'000;
    test.SamplingMagnets = 449;
    test.TestDuration = 60;
    CIxoTesvalZorqBout bout;
    bout.BrakeWeight = 7.5;
    bout.Duration = 60;
    bout.FlyWheelLog = zorq_bench::BoutLog(60, kInterval);
    for (int b = 0; b < 10; ++b) {
        bout.ExecuteNumber = b;
        test.AddBout(bout);
    }
    auto stored = std::make_unique<ZorqStoredTest>();
    stored->Adopt(test, person, "Club");
    return stored;
}

// A curve as the floor draws it: each pixel column's lowest and highest point.
QList<QPointF> PointList(const std::vector<ChartPoint>& points) {
    return bench::ColumnExtremes(chart_kit::ChartPoints(points));
}

// A bout's curves as the window lays them, in W/kg: from where the previous
// bout's average cadence curve ended, points at negative times left out.
void AppendFloorCurves(const zorq_floor::Results& bout, double kg,
                       std::array<std::vector<ChartPoint>, zorq_charts::kCurveCount>& power,
                       std::array<std::vector<ChartPoint>, zorq_charts::kCurveCount>& cadence) {
    const auto& averageCadence = cadence[zorq_charts::kAverageCurve];
    const double offset = averageCadence.empty() ? 0 : averageCadence.back().x;
    const std::vector<SeriesPoint>* curves[] = {&bout.pulses, &bout.averages, &bout.flywheelAverages,
                                                &bout.crankAverages};
    for (int c = 0; c < zorq_charts::kCurveCount; ++c)
        for (const SeriesPoint& p : *curves[c]) {
            if (p.Time < 0) continue;
            power[static_cast<size_t>(c)].push_back({p.Time + offset, p.Power / kg});
            cadence[static_cast<size_t>(c)].push_back({p.Time + offset, p.Cadence});
        }
}

zorq_floor::Results FloorBout(const CIxoTesvalZorqBout& bout) {
    return zorq_floor::Analyse(bout.FlyWheelLog, kMagnets, bout.BrakeWeight, FlywheelInertia, bout.Duration);
}

// The curves from the logs, in three bare chart views.
double FloorSeconds(int runs) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        auto stored = TenBoutTest();
        QTabWidget pages;
        times.push_back(bench::TimeSeconds([&] {
            std::array<std::vector<ChartPoint>, zorq_charts::kCurveCount> power, cadence;
            std::vector<std::vector<ChartPoint>> toPeak;
            for (const CIxoTesvalZorqBout& bout : stored->Test.Bouts()) {
                const zorq_floor::Results results = FloorBout(bout);
                AppendFloorCurves(results, 70, power, cadence);
                std::vector<ChartPoint>& points = toPeak.emplace_back();
                for (const SeriesPoint& p : results.averages)
                    points.push_back({p.Time - static_cast<float>(results.timeAtPeak), p.Power / 70});
            }
            QChartView* views[3];
            for (auto*& view : views) {
                view = new QChartView(new QChart);
                pages.addTab(view, "");
            }
            for (int c = 0; c < zorq_charts::kCurveCount; ++c) {
                auto* powerSeries = new QLineSeries;
                auto* cadenceSeries = new QLineSeries;
                views[0]->chart()->addSeries(powerSeries);
                views[1]->chart()->addSeries(cadenceSeries);
                powerSeries->replace(PointList(power[static_cast<size_t>(c)]));
                cadenceSeries->replace(PointList(cadence[static_cast<size_t>(c)]));
            }
            for (const auto& points : toPeak) {
                auto* series = new QLineSeries;
                views[2]->chart()->addSeries(series);
                series->replace(PointList(points));
            }
            for (QChartView* view : views) view->chart()->createDefaultAxes();
            bench::ShowUntilPainted(pages, *views[0]->viewport());
        }));
    }
    return bench::Median(times);
}

double WindowSeconds(int runs, CIxoBDataManager& data) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        auto stored = TenBoutTest();
        std::unique_ptr<TTesvalZorqBoutAnalysisForm> form;
        times.push_back(bench::TimeSeconds([&] {
            form = std::make_unique<TTesvalZorqBoutAnalysisForm>(std::move(stored), true, nullptr, nullptr,
                                                                 data);
            form->setAttribute(Qt::WA_DeleteOnClose, false);
            // The power curves, as the floor's first view: the summary page
            // it opens on holds ten points and would flatter the window.
            form->PageControl->setCurrentWidget(form->TestGraphTabSheet);
            form->GraphPageControl->setCurrentIndex(0);
            bench::ShowUntilPainted(*form, *form->FullPowerChart->viewport());
        }));
        if (form->TimeToPeakSeries.size() != 10) std::abort();  // every bout drawn
    }
    return bench::Median(times);
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int runs = bench::RunsArgument(argc, argv, 5);
    if (runs <= 0) {
        std::fprintf(stderr, "usage: %s [--runs n]\n", argv[0]);
        return 2;
    }
    const auto folder = std::filesystem::temp_directory_path() / "tesval-bench-zorq-window";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    StderrPrompts prompts;
    auto database = std::make_unique<CIxoDatabase_BDE>("Ixo Database v.3.0", prompts);
    database->Open((folder / "ixo.s3db").string());
    CIxoBDataManager data(std::move(database));

    {
        // The floor gives what the window's analysis gives, or its time says nothing.
        auto stored = TenBoutTest();
        const CIxoTesvalZorqBout& bout = stored->Test.Bouts().front();
        TesvalZorqAnalysisCalculator program;
        if (!program.Analyse(static_cast<float>(bout.BrakeWeight), bout.FlyWheelLog,
                             stored->Test.GetSamplingVariable(), bout.Duration, 1) ||
            !zorq_floor::SameAsProgram(FloorBout(bout), program))
            std::abort();
    }
    // One of each first, so neither figure pays for loading fonts and plugins.
    FloorSeconds(1);
    WindowSeconds(1, data);
    // In turns, so that a shared machine's changing load falls on both alike.
    std::vector<double> floors, windows;
    for (int run = 0; run < runs; ++run) {
        floors.push_back(FloorSeconds(1));
        windows.push_back(WindowSeconds(1, data));
    }
    const double floor = bench::Median(floors);
    const double measured = bench::Median(windows);
    std::printf(
        "repeated-sprint window of ten 60-s bouts to its first paint, offscreen, median of %d in turns with "
        "the "
        "floor\n",
        runs);
    bench::PrintHeader();
    bench::Print("window to first paint", measured * 1e3, floor * 1e3, "ms");
    std::filesystem::remove_all(folder);
    return 0;
}
