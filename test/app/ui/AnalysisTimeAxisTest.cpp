// A long test keeps a readable time scale: the test graph and the Analyze
// chart of an analysis window, opened at the user's font size, and the
// report's pictures of both label whole minutes, none shortened or run into
// another, at every minute where the labels have room and at a coarser
// round step where they do not.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFont>
#include <QTabWidget>
#include <memory>
#include <string>
#include <vector>

#include "base/Report.h"
#include "config/Settings.h"
#include "exercise/manual/ui/NewManualAnalyzeForm.h"
#include "exercise/protocols/ui/CustomAnalyzeForm.h"
#include "support/ui/AnalysisWindowFixture.h"
#include "support/ui/MinuteAxisReading.h"

namespace {

template <class F, class R>
struct TimeAxisRow {
    using Form = F;
    using Record = R;
};

template <class Row>
class LongTestTimeAxes : public AnalysisWindowFixture<typename Row::Form, typename Row::Record> {
protected:
    using Fixture = AnalysisWindowFixture<typename Row::Form, typename Row::Record>;
    void SetUp() override {
        Fixture::SetUp();
        // The report with its test graph page.
        Settings::Instance().ReportType = 1;
    }
    void TearDown() override {
        Fixture::TearDown();
        Settings::Instance().ReportType = savedReportType_;
        QApplication::setFont(savedFont_);
    }
    // The window over a test of seconds 0 to `minutes` × 60, opened at `points` pt.
    typename Row::Form& OpenLongTest(int minutes, int points) {
        auto& samples = this->test.Data;
        samples.clear();
        for (int s = minutes * 60; s >= 0; --s) samples.push_back({s, 100 + s % 50, 100, 0, 60});
        QFont font = savedFont_;
        font.setPointSize(points);
        QApplication::setFont(font);
        auto& window = this->Open();
        window.show();
        return window;
    }

private:
    int savedReportType_ = Settings::Instance().ReportType;
    QFont savedFont_ = QApplication::font();
};

using Rows = ::testing::Types<TimeAxisRow<TNewManualAnalyzeForm, CIxoManual>,
                              TimeAxisRow<TCustomAnalyzeForm, CIxoCustom>>;
TYPED_TEST_SUITE(LongTestTimeAxes, Rows);

QCategoryAxis& TimeAxisOf(const QChartView& view) {
    return *qobject_cast<QCategoryAxis*>(view.chart()->axes(Qt::Horizontal).front());
}

TYPED_TEST(LongTestTimeAxes, EveryChartAndItsPictureLabelWholeMinutesReadably) {
    for (const int minutes : {20, 40, 60, 180})
        for (const int points : {9, 12}) {
            auto& w = this->OpenLongTest(minutes, points);
            const std::string at =
                std::to_string(minutes) + "-min test at " + std::to_string(points) + " pt, ";
            const std::vector<std::pair<QChartView*, QWidget*>> charts{{w.TestChart, w.TestGraphTabSheet},
                                                                       {w.AnalyzeChart, w.AnalyzeTabSheet}};
            for (const auto& [view, page] : charts) {
                w.AnalyzePageControl->setCurrentWidget(page);
                for (int round = 0; round < 5; ++round) QApplication::processEvents();
                const minute_axis_reading::Reading shown =
                    minute_axis_reading::Read(*view, TimeAxisOf(*view));
                const std::string chart = at + view->objectName().toStdString();
                EXPECT_TRUE(shown.faults.empty()) << chart << ": " << minute_axis_reading::FaultList(shown);
                EXPECT_GE(shown.labels, 2) << chart;
            }

            // The report draws each chart into a picture of the report's size.
            std::vector<std::unique_ptr<minute_axis_reading::ReadWhileDrawn>> drawn;
            for (const auto& [view, page] : charts)
                drawn.push_back(
                    std::make_unique<minute_axis_reading::ReadWhileDrawn>(*view, TimeAxisOf(*view)));
            for (const auto& reader : drawn) reader->readings.clear();
            const report::Report report = w.BuildReport();
            ASSERT_EQ(report.PageCount(), 2) << at << "the report has its test graph page";
            for (size_t i = 0; i < drawn.size(); ++i) {
                const std::string picture = at + "picture of " + charts[i].first->objectName().toStdString();
                ASSERT_EQ(drawn[i]->readings.size(), 1u) << picture;
                const minute_axis_reading::Reading reading = drawn[i]->readings.front();
                EXPECT_TRUE(reading.faults.empty())
                    << picture << ": " << minute_axis_reading::FaultList(reading);
                if (minutes == 20) {
                    EXPECT_EQ(reading.stepMinutes, 1) << picture << ": 21 labels have room";
                }
            }
            drawn.clear();
        }
}

}  // namespace
