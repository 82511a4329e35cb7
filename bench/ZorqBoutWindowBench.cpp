// The repeated-sprint window to its first paint: a test of ten 60-s bouts at
// six magnets and 100 rpm, opened with every bout drawn ("_All") on its power
// curves and shown offscreen, timed until that chart has painted. The floor is the same
// analysis with its curves cut to the lowest and highest point of each of the
// window's pixel columns and handed to bare chart views, one replace() per
// series, shown and painted the same way: the least work that draws the same
// picture, so the window should cost little beyond it.
// Usage: tesval_bench_zorq_bout_window [--runs n]
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QTabWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "BenchReport.h"
#include "ColumnExtremes.h"
#include "FirstPaint.h"
#include "support/ZorqBenchLogs.h"
#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/ZorqChartData.h"
#include "anaerobic/analysis/ZorqStoredTest.h"
#include "anaerobic/analysis/ui/TesvalZorqBoutAnalysisForm.h"
#include "base/UserPrompts.h"
#include "base/ui/ChartKit.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"

namespace {

// 100 pedal rpm x 52/14 flywheel revolutions x 6 magnets: a pulse every 1551 ticks.
constexpr int32_t kInterval = 1551;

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

// The analysis and its curves in three bare chart views.
double FloorSeconds(int runs) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        auto stored = TenBoutTest();
        QTabWidget pages;
        times.push_back(bench::TimeSeconds([&] {
            CIxoTesvalZorqAnalysis analysis(&stored->Test);
            zorq_charts::BoutCurves curves;
            std::vector<std::vector<ChartPoint>> toPeak;
            for (int b = 0; b < analysis.BoutAnalysisCount(); ++b) {
                zorq_charts::AppendBoutCurves(curves, analysis.GetBoutAnalysis(b), 70);
                toPeak.push_back(zorq_charts::TimeToPeakPoints(analysis.GetBoutAnalysis(b), 70));
            }
            QChartView* views[3];
            for (auto*& view : views) {
                view = new QChartView(new QChart);
                pages.addTab(view, "");
            }
            for (int c = 0; c < zorq_charts::kCurveCount; ++c) {
                auto* power = new QLineSeries;
                auto* cadence = new QLineSeries;
                views[0]->chart()->addSeries(power);
                views[1]->chart()->addSeries(cadence);
                power->replace(PointList(curves.power[static_cast<size_t>(c)]));
                cadence->replace(PointList(curves.cadence[static_cast<size_t>(c)]));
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

    // One of each first, so neither figure pays for loading fonts and plugins.
    FloorSeconds(1);
    WindowSeconds(1, data);
    const double floor = FloorSeconds(runs);
    const double measured = WindowSeconds(runs, data);
    std::printf("repeated-sprint window of ten 60-s bouts to its first paint, offscreen, median of %d\n",
                runs);
    bench::PrintHeader();
    bench::Print("window to first paint", measured * 1e3, floor * 1e3, "ms");
    std::filesystem::remove_all(folder);
    return 0;
}
