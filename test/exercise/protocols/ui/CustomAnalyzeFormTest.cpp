/*
 * Opens TCustomAnalyzeForm on a recorded custom protocol test and checks the edits, grids, charts,
 * report and clipboard text it makes. The fixture stores a protocol of three steps and builds a
 * test record with made-up samples; a test changes the record first and then opens the window.
 * Tags and signals are written to the fixture's store and read back through the window or the
 * store. Several tests open a second window on the changed record, so what one window shows must
 * not depend on another.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <QPointer>
#include <sstream>

#include "base/DateTime.h"
#include "base/ui/WindowContext.h"
#include "config/Settings.h"
#include "data/IxoLastObject.h"
#include "data/TestKind.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/ResultGap.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/protocols/CustomAnalyze.h"
#include "exercise/protocols/ui/CustomAnalyzeForm.h"
#include "exercise/protocols/ui/PhaseGridDelegate.h"
#include "support/AnalysisStore.h"
#include "support/AnalyzeFixture.h"
#include "support/ui/FakePrinters.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/SeriesPoints.h"
#include "support/ui/WidgetShots.h"

namespace {

using Samples = std::vector<TestParams::TestData>;

// Seconds 0 to last, newest first, as a run stores them: the heart rate climbs
// 1 bpm per 5 s from 100.
Samples Recorded(int last) {
    Samples samples;
    // The integer division comes first, so the power goes up by 10 at each full minute: second 125
    // gives 50 + 2 x 10 = 70. The heart rate there is 125 and the speed 60 + 125 % 3 = 62.
    // Expected values further down follow from these formulas.
    for (int s = last; s >= 0; --s) samples.push_back({s, 100 + s / 5, 50 + s / 60 * 10, 0, 60 + s % 3});
    return samples;
}

// Declares main and test before window, so the window is destroyed before the objects it was
// opened with.
class CustomAnalyzeWindow : public AnalyzeFixture {
protected:
    void SetUp() override {
        AnalyzeFixture::SetUp();
        person.FirstName = "Eva";
        person.LastName = "Lund";
        person.Height = 180;
        // The person's weight is in grams, while the test's PersonWeight below is in kilograms.
        person.Weight = 75000;
        CIxoCustomProtocol protocol;
        protocol.Name = "Three steps";
        protocol.Creator = "Sue";
        protocol.AdditionalInfo = "warm\nwork";
        protocol.Mode = 0;
        // Each step is a duration in seconds and a level, so the steps end at seconds 60, 120 and
        // 210, which is 30 seconds before the last sample.
        protocol.Steps = {{60, 50}, {60, 100}, {90, 150}};
        ASSERT_TRUE(m->AddCustomProtocol(protocol));
        test = NewTest<CIxoCustom>(eva, "custom");
        test.Person = &person;
        // Points into the store's own list. A change through test.Protocol therefore changes the
        // stored protocol object, and a window opened afterwards sees it.
        test.Protocol = &m->CustomProtocols().back();
        // Created counts in days, so 0.3 / 86400 adds three tenths of a second. The title still
        // has to show 9:07:03, and the tags have to be found under the exact value.
        test.Created = DateTime::EncodeDate(2024, 3, 5) + DateTime::EncodeTime(9, 7, 3) + 0.3 / 86400;
        test.PersonWeight = 75.0;
        test.MaxHeartRate = 185;
        test.KCal = 42;
        test.Recorded = 1;
        test.Data = Recorded(240);
        // Settings is shared by the process and a test changes the report type, so the old value
        // is kept for TearDown.
        savedReportType = Settings::Instance().ReportType;
    }
    void TearDown() override {
        // The window was given the store and the main window, so it is closed before the fixture's
        // own TearDown runs.
        window.reset();
        Settings::Instance().ReportType = savedReportType;
        AnalyzeFixture::TearDown();
    }
    TCustomAnalyzeForm& Open(bool metric = true) {
        // Opening again replaces the previous window. The new one is built first and the old one
        // destroyed after that, so references from an earlier Open are no longer valid.
        window = std::make_unique<TCustomAnalyzeForm>(test, metric, &main, nullptr, *m);
        return *window;
    }
    static std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }
    // Reads the window made by Open; forms that a test builds as local variables need grid_cells
    // directly.
    std::string Cell(int column, int row) const { return grid_cells::Cell(*window->TestDataStringGrid, column, row); }
    std::vector<std::string> Phases() const {
        std::vector<std::string> rows;
        const QTableWidget& grid = *window->ProtHeartRatesStringGrid;
        // Row 0 is the heading, so a protocol of three steps gives four entries.
        for (int row = 0; row < grid_cells::RowCount(grid); ++row)
            rows.push_back(grid_cells::Cell(grid, 0, row) + ":" + grid_cells::Cell(grid, 1, row));
        return rows;
    }
    std::vector<std::string> StoredTags() {
        return analysis_store::StoredTags(*m, test.Created, TestKindOf<CIxoCustom>::table);
    }

    CIxoCustom test;
    FakeMainWindow main;
    std::unique_ptr<TCustomAnalyzeForm> window;
    int savedReportType = 0;
};

TEST_F(CustomAnalyzeWindow, TheAnalyzePageShowsTheProtocolItsPhasesAndTheTestsResults) {
    TCustomAnalyzeForm& w = Open();
    EXPECT_EQ(w.AnalyzePageControl->currentWidget(), w.AnalyzeTabSheet);
    EXPECT_TRUE(w.TestResultsGroupBox->isHidden());
    EXPECT_EQ(w.windowTitle().toStdString(), "Custom Analyze - Three steps - Eva Lund, 5.3.2024 9:07:03");
    EXPECT_EQ(Text(w.TestTypeEdit), "Custom Protocol");
    // The number before the comma is minutes and the one after it seconds, not a decimal fraction:
    // 240 seconds show as 4,00 and the protocol's 210 as 3,30.
    EXPECT_EQ(Text(w.TestLenghtEdit), "4,00");
    EXPECT_EQ(Text(w.FinalHREdit), "148");
    EXPECT_EQ(Text(w.KcalEdit), "42");
    EXPECT_EQ(Text(w.ProtNameEdit), "Three steps");
    EXPECT_EQ(Text(w.ProtCreatorEdit), "Sue");
    EXPECT_EQ(w.ProtMemo->toPlainText().toStdString(), "warm\nwork");
    EXPECT_EQ(Text(w.ProtocolTimeEdit), "3,30");
    EXPECT_EQ(w.ProtocolTime(), 210);
    // The rate is the one recorded in the second the phase ends: 100 + 210 / 5 = 142 for the last.
    EXPECT_EQ(Phases(), (std::vector<std::string>{"Time [s]:HR [bpm]", "60:112", "120:124", "210:142"}));
    EXPECT_EQ(PhaseGridDelegate::TextColour(1), QColor(Qt::red));
    EXPECT_EQ(PhaseGridDelegate::TextColour(0), QColor(Qt::black));

    EXPECT_EQ(w.AnalyzeWorkloadSeries->name().toStdString(), "Workload (watt)");
    EXPECT_EQ(w.AnalyzeChartRightAxis()->titleText().toStdString(), "Workload (watt)");
    // The axis leaves a fifth of the range free on both sides: levels 50 to 150 span 100, which
    // gives 30 and 170.
    EXPECT_EQ(w.AnalyzeChartRightAxis()->min(), 30);
    EXPECT_EQ(w.AnalyzeChartRightAxis()->max(), 170);
    EXPECT_EQ(w.AnalyzeChartLeftAxis()->min(), 0);
    EXPECT_EQ(w.AnalyzeChartLeftAxis()->max(), 220);
    // Two points per step give the stairs their upright edges, as at second 60 with 50 and 100.
    // The last point appears twice, which makes seven points for three steps.
    EXPECT_EQ(PointsOf(w.AnalyzeWorkloadSeries),
              (std::vector<QPointF>{{0, 50}, {60, 50}, {60, 100}, {120, 100}, {120, 150}, {210, 150}, {210, 150}}));
    EXPECT_EQ(PointsOf(w.HRSeries), PointsOf(w.HeartRateSeries));
    EXPECT_EQ(PointsOf(w.HRSeries).size(), 241u);
    const auto averages = PointsOf(w.AverageHRSeries);
    // Each average covers ten samples, so 241 samples give 24 points and the last sample is left
    // over. The first covers seconds 0 to 9: their middle is 4.5, and five readings of 100 and
    // five of 101 make 100.5.
    ASSERT_EQ(averages.size(), 24u);
    EXPECT_EQ(averages[0], QPointF(4.5, 100.5));
    EXPECT_EQ(w.AnalyzeChartLabels(), (QStringList{"0", "1", "2", "3", "4"}));
    // The axis value is in seconds, and a label appears at full minutes; 90 seconds gets none.
    EXPECT_EQ(w.TestChartAxisLabel(120), "2");
    EXPECT_EQ(w.TestChartAxisLabel(90), "");
    EXPECT_EQ(w.TestChartAxisLabel(15), "") << "a label 1,5 is 15 seconds";
    EXPECT_EQ(w.TestChartTimeMax(), 240);
    EXPECT_EQ(w.TestChartRightAxis()->max(), 800);

    // Opening the window also puts the test into the list of last used objects.
    const auto used = m->GetLastUsedObjects(1);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0]->ReferenceID, static_cast<int>(TestKind::Custom));
}

TEST_F(CustomAnalyzeWindow, TheRightAxisFollowsTheModeAndAProtocolOfOneLevelStillGetsARange) {
    test.Protocol->Mode = 2;
    // In this mode the levels are stored in tenths, so 15 to 25 are 1.5 to 2.5 l/min. The margin
    // of a fifth is then 0.2 on each side.
    test.Protocol->Steps = {{60, 15}, {60, 20}, {60, 25}};
    TCustomAnalyzeForm& w = Open();
    EXPECT_EQ(w.AnalyzeWorkloadSeries->name().toStdString(), "Oxygen Uptake (l/min)");
    EXPECT_NEAR(w.AnalyzeChartRightAxis()->min(), 1.3, 1e-9);
    EXPECT_NEAR(w.AnalyzeChartRightAxis()->max(), 2.7, 1e-9);
    EXPECT_EQ(PointsOf(w.AnalyzeWorkloadSeries)[2], QPointF(60, 2.0));

    test.Protocol->Mode = 1;
    // Equal levels span 0, and a fifth of that would leave an axis without height. One unit on
    // each side is used instead.
    test.Protocol->Steps = {{60, 40}, {60, 40}};
    TCustomAnalyzeForm one(test, true, &main, nullptr, *m);
    EXPECT_EQ(one.AnalyzeWorkloadSeries->name().toStdString(), "Brake Force (N)");
    EXPECT_EQ(one.AnalyzeChartRightAxis()->min(), 39);
    EXPECT_EQ(one.AnalyzeChartRightAxis()->max(), 41);
}

TEST_F(CustomAnalyzeWindow, ASampleGridRowPerSecondOldestFirstAndPhasesEndingAfterTheTestShowADash) {
    test.Data = Recorded(149);
    TCustomAnalyzeForm& w = Open();
    // 150 samples, from second 0 to 149, plus the heading. Row n therefore shows second n - 1, and
    // the last row has 100 + 149 / 5 = 129.
    EXPECT_EQ(grid_cells::RowCount(*w.TestDataStringGrid), 151);
    EXPECT_EQ(Cell(0, 1), "0");
    EXPECT_EQ(Cell(1, 151 - 1), "129");
    EXPECT_EQ(Cell(3, 1), "50");
    EXPECT_EQ(Cell(4, 0), "Tag");
    // The last phase ends at second 210, after the test stopped at 149.
    EXPECT_EQ(Phases().back(), "210:-");
    // A tag can be set up to the newest second and no further.
    EXPECT_EQ(w.TagUpDown->maximum(), 149);
    EXPECT_EQ(w.AnalyzeChartLabels(), (QStringList{"0", "1", "2", "3"})) << "to the protocol's end";

    test.Data = Recorded(600);
    test.Protocol->Steps = {{300, 50}, {300, 100}};
    TCustomAnalyzeForm whole(test, true, &main, nullptr, *m);
    // The second phase ends exactly on the newest sample, second 600. It must still find its rate,
    // 100 + 600 / 5 = 220, and not be taken as ending after the test.
    EXPECT_EQ(grid_cells::Cell(*whole.ProtHeartRatesStringGrid, 1, 2), "220") << "the newest heart rate";
}

TEST_F(CustomAnalyzeWindow, TheCooldownRunsFromTheProtocolsEndToTheNewestSecond) {
    // This text in the record is the one sign that a cool-down was run; the protocol has no field
    // for it in these tests.
    test.AdditionalInfo = "Cool Down on.";
    test.Protocol->Steps = {{300, 50}, {300, 100}};
    test.Data = Recorded(660);
    TCustomAnalyzeForm& w = Open();
    const auto area = PointsOf(w.CooldownSeries->upperSeries());
    // The area is given by two points at the height of the left axis's maximum, so the cool-down
    // is shaded over the full height of the chart.
    ASSERT_EQ(area.size(), 2u);
    EXPECT_EQ(area[0], QPointF(600, w.TestChartLeftAxis()->max()));
    EXPECT_EQ(area[1].x(), 660);
    EXPECT_FALSE(w.HRDropEdit->isHidden());
    // The drop is the rate at the protocol's end minus the newest rate. Here it is 220 - 232 =
    // -12, since the made-up rate keeps climbing; a negative result is shown as it is.
    EXPECT_EQ(Text(w.HRDropEdit), std::to_string((100 + 600 / 5) - (100 + 660 / 5)));
    EXPECT_EQ(w.TestChartTimeMax(), 660);

    // The test stopped 10 seconds before the protocol's end, so there was no time for a cool-down
    // although the marker is set.
    test.Data = Recorded(590);
    TCustomAnalyzeForm stopped(test, true, &main, nullptr, *m);
    EXPECT_TRUE(PointsOf(stopped.CooldownSeries->upperSeries()).empty());
    EXPECT_TRUE(stopped.HRDropEdit->isHidden());

    test.Data = Recorded(660);
    test.AdditionalInfo = "cool down on.";
    TCustomAnalyzeForm unmarked(test, true, &main, nullptr, *m);
    EXPECT_TRUE(PointsOf(unmarked.CooldownSeries->upperSeries()).empty()) << "the marker is matched exactly";
    EXPECT_TRUE(unmarked.HRDropEdit->isHidden());
}

TEST_F(CustomAnalyzeWindow, UsUnitsAreForShowingOnlyAndTheCopiesKeepGramsAndKilograms) {
    TCustomAnalyzeForm& w = Open(false);
    // 180 cm is 70.9 inches, shown as 5 feet and 10 whole inches.
    EXPECT_EQ(Text(w.HeightEdit), "5'10''");
    EXPECT_EQ(Text(w.WeightEdit), "165");
    EXPECT_EQ(Text(w.TestWeightEdit), "165");
    EXPECT_EQ(w.TestWeightLabel->text().toStdString(), "Weight in Test [lbs]:");
    // 75 kg divided by 0.454 is 165.198 pounds. The report keeps the decimals and the edit shows
    // 165.
    EXPECT_EQ(w.BuildReport().Parameter("Weight"), "165,198237885463");
    // Showing the test a second time must not convert the weight again, which would turn 165
    // pounds into about 364.
    w.ShowTest();
    EXPECT_EQ(Text(w.TestWeightEdit), "165");
    // Both the window's record and the fixture's person keep the metric values. Converted values
    // in either could later be taken for kilograms or grams.
    EXPECT_EQ(w.TestRecord().PersonWeight, 75.0);
    EXPECT_EQ(w.TestRecord().Person->Weight, 75000);
    EXPECT_EQ(person.Weight, 75000);
    EXPECT_EQ(w.BuildReport().Parameter("Weight"), "165,198237885463");
}

TEST_F(CustomAnalyzeWindow, ADeletedProtocolNeverReachesAnOpenWindow) {
    ASSERT_TRUE(m->AddCustomTest(&test, false));
    // The window has to hold a copy of the protocol. With a pointer into the store's list, the
    // delete and the Init below would leave it pointing at a removed object.
    TCustomAnalyzeForm& w = Open();
    ASSERT_TRUE(m->DeleteCustomProtocol(&m->CustomProtocols().back()));
    ASSERT_TRUE(m->Init());
    EXPECT_TRUE(m->CustomProtocols().empty());
    // Fills the window again after the delete, so the checks do not just read texts that were set
    // before it.
    w.ShowTest();
    EXPECT_EQ(Text(w.ProtNameEdit), "Three steps");
    EXPECT_EQ(Phases().size(), 4u);
    EXPECT_EQ(w.BuildReport().Parameter("TestType"), "Three steps");
    EXPECT_NE(w.ClipboardText().find("Protocol: Three steps\n"), std::string::npos);
}

TEST_F(CustomAnalyzeWindow, TestsWithoutSamplesStepsOrProtocolOpen) {
    // Without samples the length is 0 and each phase shows a dash; the final heart rate gets its
    // dash together with the reason for it.
    test.Data.clear();
    TCustomAnalyzeForm& empty = Open();
    EXPECT_EQ(Text(empty.TestLenghtEdit), "0,00");
    EXPECT_EQ(Text(empty.FinalHREdit), "\u2013");
    EXPECT_EQ(empty.ResultNoteLabel->text().toStdString(), ResultGapText(ResultGap::NoFinalHeartRate));
    EXPECT_EQ(empty.TestChartTimeMax(), 0);
    EXPECT_TRUE(PointsOf(empty.HRSeries).empty());
    EXPECT_EQ(Phases().back(), "210:-");
    int seconds = -1;
    // Stands in for the real dialog and notes the length it is given. Returning false means that
    // no signal was added.
    empty.SetAddSignalDialog([&](QWidget*, int testSeconds, const std::string&, double) {
        seconds = testSeconds;
        return false;
    });
    empty.AddSignalItemClick();
    EXPECT_EQ(seconds, 0) << "the dialog opens for a test without samples";

    test.Data = Recorded(60);
    test.Protocol->Steps.clear();
    // Without steps the phase grid keeps its heading row and the workload series has no points.
    TCustomAnalyzeForm noSteps(test, true, &main, nullptr, *m);
    EXPECT_EQ(grid_cells::RowCount(*noSteps.ProtHeartRatesStringGrid), 1);
    EXPECT_TRUE(PointsOf(noSteps.AnalyzeWorkloadSeries).empty());
    EXPECT_EQ(Text(noSteps.ProtocolTimeEdit), "0,00");

    // A record may have no protocol at all. The name and the report's test type are then empty,
    // and Protocol() gives null.
    test.Protocol = nullptr;
    TCustomAnalyzeForm none(test, false, &main, nullptr, *m);
    EXPECT_EQ(none.Protocol(), nullptr);
    EXPECT_EQ(Text(none.ProtNameEdit), "");
    EXPECT_EQ(grid_cells::RowCount(*none.ProtHeartRatesStringGrid), 1);
    EXPECT_EQ(none.BuildReport().Parameter("TestType"), "");
}

TEST_F(CustomAnalyzeWindow, SavedTagsShowTheirStoredFormAndAMarkOfOneWordPerLine) {
    ASSERT_TRUE(m->AddCustomTest(&test, false));
    TCustomAnalyzeForm& w = Open();
    w.TagUpDown->setValue(120);
    // Spaces at both ends and a line break, to show what storing does: the ends are trimmed and
    // the break becomes one space.
    w.TagInfoMemo->setPlainText("  ab\r\ncd  ");
    w.SaveBitBtn->click();
    EXPECT_EQ(StoredTags(), std::vector<std::string>{"120:ab cd"});
    EXPECT_EQ(w.TagInfoMemo->toPlainText().toStdString(), "ab cd") << "the stored form";
    // Second 120 is in row 121, below the heading and second 0.
    EXPECT_EQ(Cell(4, 121), "ab cd");
    EXPECT_FALSE(w.SaveBitBtn->isEnabled());
    EXPECT_TRUE(w.RemoveBitBtn->isEnabled());
    ASSERT_EQ(w.TagSeries->Count(), 1);
    // The mark sits on the heart rate curve at the tag's second, 100 + 120 / 5 = 124.
    EXPECT_EQ(w.TagSeries->Point(0), QPointF(120, 124));
    EXPECT_EQ(w.TagSeries->Label(0).toStdString(), "ab\ncd");

    // The window is closed first, so the new one cannot take the tag from controls that are still
    // open.
    window.reset();
    TCustomAnalyzeForm& reopened = Open();
    ASSERT_EQ(reopened.TagSeries->Count(), 1);
    EXPECT_EQ(reopened.TagSeries->Label(0).toStdString(), "ab\ncd");
    // The tag ends the row of second 120, after the rate 124, the power 70 and the speed 60.
    EXPECT_NE(reopened.ClipboardText().find("\t120\t124\t70\t60\tab cd\r\n"), std::string::npos);
    reopened.TagUpDown->setValue(120);
    reopened.RemoveBitBtn->click();
    EXPECT_TRUE(StoredTags().empty());
    EXPECT_EQ(reopened.TagSeries->Count(), 0);
}

TEST_F(CustomAnalyzeWindow, SignalsAreImportedAgainstTheTestsLengthAndDeletedAgain) {
    // The last sample is at second 125, the length the dialog must be given; the 126 samples would
    // be one too many.
    test.Data = Recorded(125);
    ASSERT_TRUE(m->AddCustomTest(&test, false));
    TCustomAnalyzeForm& w = Open();
    int seconds = -1;
    // Takes the dialog's part by storing a signal under the table and creation time it is given.
    // Its result tells the window whether there is something new to show.
    w.SetAddSignalDialog([&](QWidget*, int testSeconds, const std::string& table, double created) {
        seconds = testSeconds;
        TestSignal signal;
        signal.TestCreated = created;
        signal.TableName = table;
        signal.SignalName = "Lactate";
        signal.Data = {1.5, 2.25};
        return m->AddSignal(signal);
    });
    w.AddSignalItemClick();
    EXPECT_EQ(seconds, 125);
    // The signal gets a column of its own after the tag column, which has index 4.
    EXPECT_EQ(Cell(5, 0), "Lactate");
    // The values run by second from 0, so the second one, 2.25, is in row 2. It is shown with a
    // decimal comma.
    EXPECT_EQ(Cell(5, 2), "2,25");
    ASSERT_EQ(w.SignalSeries().size(), 1u);
    // The window is filled again after the import. Rows or points added to the old ones instead of
    // replacing them would show here and in the next line.
    EXPECT_EQ(Phases().size(), 4u) << "shown once after the second fill";
    EXPECT_EQ(PointsOf(w.HRSeries).size(), 126u);
    w.DeleteSignalsItem->actions()[0]->trigger();
    EXPECT_EQ(w.TestDataStringGrid->columnCount(), 5);
    EXPECT_TRUE(w.SignalSeries().empty());
    EXPECT_FALSE(w.DeleteSignalsItem->isEnabled());
    // No signal is left, so index 3 matches nothing; the call just has to return.
    w.DeleteSignalClick(3);
}

// A belt that lost contact at the end reads 0 there: the final heart rate is
// the last one read within the test's last 15 s, else "–" with the reason,
// under the protocol parameters and in the report.
TEST_F(CustomAnalyzeWindow, TheFinalHeartRateIsTheLastOneReadOrADashWithItsReason) {
    const std::string reason = ResultGapText(ResultGap::NoFinalHeartRate);
    ASSERT_FALSE(reason.empty());
    // With 3 seconds lost, the last reading is at 237 and counts. With 15 lost, seconds 226 to 240
    // read 0, and the reading at 225 is just outside the last 15 seconds.
    for (const auto& [lost, shown] : {std::pair<int, std::string>{3, "139"}, {15, "\u2013"}}) {
        for (auto& sample : test.Data) sample.HeartRate = sample.Second > 240 - lost ? 0 : 139;
        TCustomAnalyzeForm& w = Open();
        w.resize(900, 700);
        // The window has to be shown: isVisible is false for a child of a hidden window, and the
        // positions compared below need a finished layout.
        w.show();
        EXPECT_EQ(Text(w.FinalHREdit), shown) << lost;
        const bool noted = lost == 15;
        EXPECT_EQ(w.ResultNoteLabel->isVisible(), noted) << lost;
        const report::Report report = w.BuildReport();
        EXPECT_EQ(report.Parameter("FinalHR"), shown) << lost;
        EXPECT_EQ(report.Parameter("ResultNote"), noted ? reason : "") << lost;
        if (!noted) continue;
        EXPECT_EQ(w.ResultNoteLabel->text().toStdString(), reason);
        const QRect box = w.ProtParamsGroupBox->geometry();
        const QRect note = w.ResultNoteLabel->geometry();
        // The positions are relative to the parent widget, so comparing the note with the group
        // box makes sense just because both have the same parent.
        EXPECT_EQ(w.ResultNoteLabel->parentWidget(), w.ProtParamsGroupBox->parentWidget());
        EXPECT_GE(note.top(), box.bottom());
        EXPECT_LE(note.bottom(), w.ProtocolInfoGroupBox->geometry().top());
        bool printed = false;
        // Looks through the text items of the first page, since a parameter alone does not prove
        // that the reason is printed.
        for (const report::TextItem* item : report.Pages()[0].ItemsOf<report::TextItem>())
            printed = printed || item->text == reason;
        EXPECT_TRUE(printed);
    }
}

TEST_F(CustomAnalyzeWindow, TheReportAndTheClipboardFollowTheShownTest) {
    test.Data = Recorded(125);
    // Report type 1 adds the page with the test graph, and type 0 leaves it out. The setting is
    // read when the report is built, so a change takes effect in a window that is already open.
    Settings::Instance().ReportType = 1;
    TCustomAnalyzeForm& w = Open();
    report::Report report = w.BuildReport();
    EXPECT_EQ(report.Name(), "CustomAnalyze");
    // 125 seconds are 2 minutes and 5 seconds, with the seconds padded to two digits.
    EXPECT_EQ(report.Parameter("TimeOfTest"), "2,05");
    EXPECT_EQ(report.Parameter("FinalHR"), Text(w.FinalHREdit));
    ASSERT_EQ(report.PageCount(), 2);
    EXPECT_FALSE(report.FindPage("CustomAnalyze.FirstPage")->FindImage("AnalyzeChart")->png.empty());
    EXPECT_FALSE(report.FindPage("TestGraphPage")->FindImage("TestGraphBitmap")->png.empty());
    Settings::Instance().ReportType = 0;
    EXPECT_EQ(w.BuildReport().PageCount(), 1);

    ASSERT_TRUE(w.CopyToClipboard());
    const std::string text = QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(text, w.ClipboardText());
    // A search backwards from position 0 can match at the start alone, so this checks how the text
    // begins. The protocol information has \r\n line ends in the copy, while the other head lines
    // end in \n.
    EXPECT_EQ(text.rfind("Eva Lund\nDate of test: 5.3.2024 9:07:03\nProtocol: Three steps\n"
                         "Protocol information: warm\r\nwork\r\n\nTest data\n"
                         "Time / Heart rate / Power / Speed\t[s]\t[bpm]\t[watts]\t[rpm]\n\t0\t100\t50\t60\t\r\n",
                         0),
              0u);
    EXPECT_NE(text.find("\t125\t125\t70\t62\t\r\n"), std::string::npos) << "the newest sample too";
}

// The printers and the opener themselves are the shared analysis-window suite's.
TEST_F(CustomAnalyzeWindow, TheOpenedWindowShowsTheStoredProtocolAndLength) {
    CIxoCustom stored = test;
    stored.Person = eva;
    ASSERT_TRUE(m->AddCustomTest(&stored, true));
    const TestIds ids{static_cast<int>(TestKind::Custom), eva->ID, stored.ID};
    // Empties the samples held in memory. The 241 samples found below show that opening the
    // analysis loads them from the store again.
    m->FindTest(TestKind::Custom, eva->ID, stored.ID)->Data.clear();
    // The opener returns a plain QWidget that the caller owns, so it goes into a unique_ptr and is
    // cast to reach the form's fields.
    std::unique_ptr<QWidget> opened(OpenCustomAnalysis(ids, true, &main, *m));
    auto* form = dynamic_cast<TCustomAnalyzeForm*>(opened.get());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->TestRecord().Data.size(), 241u);
    EXPECT_EQ(Text(form->TestLenghtEdit), "4,00");
    EXPECT_EQ(Text(form->ProtNameEdit), "Three steps");
}

TEST_F(CustomAnalyzeWindow, PagesFitAtNineAndTwelvePoints) {
    // Turns on the Borg values and the cool-down, so that the pages are checked with these
    // optional parts in place.
    test.BorgOn = true;
    test.BorgScale = {9, 11, 13};
    test.AdditionalInfo = "Cool Down on.";
    // No heart rate in the last 15 s: the note under the protocol parameters shows too.
    for (auto& sample : test.Data) sample.HeartRate = sample.Second > 225 ? 0 : sample.HeartRate;
    Open();
    ASSERT_FALSE(window->ResultNoteLabel->isHidden());
    for (QWidget* page : {window->GeneralInformationTabSheet, window->AnalyzeTabSheet, window->TestDataTabSheet,
                          window->TestGraphTabSheet}) {
        // Each page is made the current one before the shots, as a tab widget shows one page at a
        // time.
        window->AnalyzePageControl->setCurrentWidget(page);
        const std::string name = "CustomAnalyzeForm_" + page->objectName().toStdString();
        // The message after the check is evaluated only when the check fails. That matters because
        // front() on an empty list is undefined.
        for (const auto& shot : widget_shots::ShootAtFontSizes(*window, name))
            EXPECT_TRUE(shot.clipped.empty()) << name << " " << shot.pointSize << " pt: " << shot.clipped.front();
    }
}

}  // namespace
