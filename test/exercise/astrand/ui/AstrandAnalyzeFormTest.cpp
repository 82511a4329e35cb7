/*
 * Opens the analysis window of an Astrand test and checks its fields, grid, charts, report and
 * export against known samples. SetUp prepares one person and one recorded test; a case adapts
 * them, puts tags or signals into the store and then calls Open, because the window reads the
 * store when it is built. Dialogs, file choices and printers are scripted, so no case waits for a
 * user. Several cases fill the form a second time, or close and reopen the window, to show that a
 * repeated fill adds nothing and that a change has reached the store.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QValueAxis>
#include <fstream>

#include "app/ui/WindowFactory.h"
#include "base/DateTime.h"
#include "base/ui/ReadableColours.h"
#include "base/ui/ReportPreviewForm.h"
#include "base/ui/ReportRenderer.h"
#include "config/Settings.h"
#include "data/TestKindRecords.h"
#include "exercise/astrand/AstrandAnalyze.h"
#include "exercise/astrand/ui/AstrandAnalyzeForm.h"
#include "exercise/frame/AnalyzeReport.h"
#include "exercise/frame/ResultGap.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "support/AnalysisStore.h"
#include "support/AnalyzeFixture.h"
#include "support/TextLines.h"
#include "support/ui/AnalysisWindowInput.h"
#include "support/ui/FakePrinters.h"
#include "support/ui/PdfPages.h"
#include "support/ui/ReportTextFit.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/ScriptedFileDialogs.h"
#include "support/ui/ScriptedModalRunner.h"
#include "support/ui/WidgetShots.h"

namespace {

using Samples = std::vector<TestParams::TestData>;

// n samples newest first, seconds n-1 down to 0; heart rate 100 + second mod 50.
Samples Recorded(int n) {
    Samples samples;
    // Second 420, for example, reads 100 + 420 % 50 = 120. The third value, 100, comes out as 600
    // in the power series and the export rows, a factor of 6, while the 60 at the end is exported
    // as it stands.
    for (int s = n - 1; s >= 0; --s) samples.push_back({s, 100 + s % 50, 100, 0, 60});
    return samples;
}

std::vector<std::string> Lines(const std::string& text) { return LinesKeepingBreaks(text); }

// The text is split after each '\n'; the header's lines 6 and 7 start with a blank line.
class AstrandAnalyzeWindow : public AnalyzeFixture {
protected:
    void SetUp() override {
        AnalyzeFixture::SetUp();
        person.FirstName = "Eva";
        person.LastName = "Lund";
        person.Height = 180;
        // The person's weight is held in grams and the weight in the test, below, in kilograms, so
        // both stand for 80 kg.
        person.Weight = 80000;
        // 0.3 / 86400 is three tenths of a second as a fraction of a day. The window shows
        // 9:30:00, while tags and signals are stored and found by the full value, so a lookup that
        // rounded to seconds would miss them.
        test.Created = DateTime::EncodeDate(2024, 3, 1) + DateTime::EncodeTime(9, 30, 0) + 0.3 / 86400;
        test.Workload = 900;
        test.AcceptedHr = 150;
        test.MaxHeartRate = 180;
        test.PersonWeight = 80.0;
        test.Supervisor = "Sue";
        test.Recorded = 1;
        // 421 samples cover seconds 0 to 420, seven minutes. WorkloadInfo gets one entry for each
        // of them, so a case that changes the length of one usually changes the other too.
        test.Data = Recorded(421);
        test.WorkloadInfo = std::vector<int32_t>(421, 900);
        // The report type belongs to the whole process. It is kept here and put back in TearDown,
        // so a case that sets it does not affect later ones.
        savedReportType = Settings::Instance().ReportType;
    }
    void TearDown() override {
        // The window works on the data manager it was given, so it is closed before the base
        // fixture tears down.
        window.reset();
        Settings::Instance().ReportType = savedReportType;
        AnalyzeFixture::TearDown();
    }
    // The test is passed as it stands at this call, so a case makes its changes first. If a window
    // is still open, the new one is built before the old one is destroyed; cases that must not
    // have both at once reset it beforehand. With metric false, weight and height appear in pounds
    // and feet.
    TAstrandAnalyzeForm& Open(bool metric = true) {
        window = std::make_unique<TAstrandAnalyzeForm>(test, metric, &main, nullptr, *m);
        return *window;
    }
    // Row 0 holds the headings and row 1 second 0, so second s is in row s + 1: the tag of second
    // 100 is read from column 4, row 101. Signals follow from column 5 on.
    std::string Cell(int column, int row) const { return grid_cells::Cell(*window->TestDataStringGrid, column, row); }
    // Writes to the store behind the window's back. An open window does not show such a tag until
    // it is opened again, which also lets a case play another program.
    void StoreTag(int second, const std::string& info) {
        analysis_store::StoreTag(*m, test.Created, TestKindOf<CIxoAstrand>::table, second, info);
    }
    void StoreSignal(const std::string& name, std::vector<double> values) {
        analysis_store::StoreSignal(*m, test.Created, TestKindOf<CIxoAstrand>::table, name,
                                    std::move(values));
    }
    // Each tag comes back as its second, a colon and its text, in the order of storing and not of
    // the seconds.
    std::vector<std::string> StoredTags() {
        return analysis_store::StoredTags(*m, test.Created, TestKindOf<CIxoAstrand>::table);
    }
    // Selects the second, types the memo text and saves.
    void SaveTag(int second, const QString& text) { analysis_window::SaveTag(*window, second, text); }
    // Answers the export dialog: destination and period items, the custom period, the file.
    ScriptedModalRunner::Step Export(int destination, int period, int start = 0, int end = 0) {
        // The numbers pick radio buttons by their position. Destination 0 is the clipboard, 1 the
        // text file and 2 the xls file; period 0 is the whole test and 2 the custom one. Start and
        // end are filled in each time but count for the custom period.
        return [=](QDialog& dialog) {
            dialog.findChild<QGroupBox*>("ExportRadioGroup")->findChildren<QRadioButton*>()[destination]->setChecked(true);
            dialog.findChild<QGroupBox*>("TimeRadioGroup")->findChildren<QRadioButton*>()[period]->setChecked(true);
            dialog.findChild<QSpinBox*>("MinUpDown")->setValue(start);
            dialog.findChild<QSpinBox*>("MaxUpDown")->setValue(end);
            dialog.findChild<QPushButton*>("OkBitBtn")->click();
        };
    }
    // When the file cannot be opened, hasBom is left untouched and the text is a marker that
    // matches no export. A caller should therefore set its flag to the value that fails its check.
    static std::string ReadUtf16File(const std::string& path, bool* hasBom = nullptr) {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::ReadOnly)) return "<missing>";
        const QByteArray bytes = file.readAll();
        if (hasBom) *hasBom = bytes.startsWith("\xFF\xFE");
        // Two bytes make one UTF-16 unit, so the length is halved. The bytes are taken in the byte
        // order of the machine, which on a little-endian one matches the FF FE looked for above.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
            .toStdString();
    }

    CIxoAstrand test{&person};
    FakeMainWindow main;
    // Declared after the test and the main window it is built from, so it is destroyed before them
    // even if TearDown does not get to run.
    std::unique_ptr<TAstrandAnalyzeForm> window;
    int savedReportType = 0;
};

TEST_F(AstrandAnalyzeWindow, AHandEnteredTestShowsTwoPagesAndNoAnalysisChart) {
    // Both are needed for a hand-entered test: the recorded flag off and no samples. The pages
    // with the samples and their graph are then left out, and the report shrinks from two pages to
    // one.
    test.Recorded = 0;
    test.Data.clear();
    Open();
    ASSERT_EQ(window->AnalyzePageControl->count(), 2);
    EXPECT_EQ(window->AnalyzePageControl->widget(0), window->GeneralInformationTabSheet);
    EXPECT_EQ(window->AnalyzePageControl->currentWidget(), window->AnalyzeTabSheet);
    EXPECT_EQ(window->TestTimeEdit->text(), "MANUAL");
    // The window is not shown in this case, and isVisible would be false for any child of a hidden
    // window. isHidden tells whether the chart itself was hidden.
    EXPECT_TRUE(window->AnalyzeChart->isHidden());
    const report::Report report = window->BuildReport();
    EXPECT_EQ(report.Name(), "AstrandManualAnalyze");
    EXPECT_EQ(report.PageCount(), 1);
}

TEST_F(AstrandAnalyzeWindow, PoundUnitsAreShownFromTheStoredValuesAgainOnEveryFill) {
    person.Group = club;
    Open(false);
    for (int fill = 0; fill < 2; ++fill) {
        // The second fill must start from the stored values again. 80 kg is 176 lbs; converting
        // the shown 176 once more would give 388. Rows and points must not be added twice either.
        if (fill == 1) window->FillForm();
        EXPECT_EQ(window->WeightEdit->text(), "176");
        EXPECT_EQ(window->TestWeightEdit->text(), "176");
        EXPECT_EQ(window->HeightEdit->text(), "5'10''");
        EXPECT_EQ(window->WeightLabel->text(), "Weight [lbs]:");
        EXPECT_EQ(window->TestWeightLabel->text(), "Weight in Test [lbs]:");
        EXPECT_EQ(grid_cells::RowCount(*window->TestDataStringGrid), 2 + 421);
        EXPECT_EQ(window->HeartRateSeries->count(), 421);
    }
    // The conversion is for display, so both the person and the window's copy keep their grams.
    EXPECT_EQ(person.Weight, 80000);
    EXPECT_EQ(window->PersonCopy().Weight, 80000);
    EXPECT_EQ(window->GroupNameEdit->text(), "Club");
    EXPECT_EQ(window->TestTypeEdit->text(), "Astrand");
    EXPECT_EQ(window->DateOfTestEdit->text(), "1.3.2024  9:30:00");
    EXPECT_EQ(window->windowTitle().toStdString(), "Åstrand Analyze - Eva Lund, 1.3.2024  9:30:00");
    EXPECT_EQ(window->SexRadioGroup->ItemIndex(), 0);
    EXPECT_EQ(window->TestTimeEdit->text(), "7,00");
    // The 421 samples start at second 0, so 420 is the last second that can be picked for a tag.
    EXPECT_EQ(window->TagUpDown->maximum(), 420);
    // The data manager's reload cannot reach the window's copy.
    person.FirstName = "Changed";
    window->FillForm();
    EXPECT_EQ(window->FirstNameEdit->text(), "Eva");
}

TEST_F(AstrandAnalyzeWindow, ResultsOutsideTheNormsAreShownPlainly) {
    person.Sex = "F";
    test.Workload = 975;
    // Without a weight there is nothing to divide the uptake by, so the value per kilogram is
    // shown as a dash.
    test.PersonWeight = 0;
    Open();
    EXPECT_EQ(window->Analysis().ClassNumber, AstrandAnalyze::OverMaxClass);
    EXPECT_EQ(window->ClassifyEdit->text(), "Above the maximum workload");
    EXPECT_EQ(window->ClassifyPanel->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(window->VO2mlkgminEdit->text(), QString::fromUtf8("\u2013"));
}

// A test that accepted no heart rate (a stopped group test stores none) shows
// "–" for it, never 0, and says why, in the window, the report and the export.
TEST_F(AstrandAnalyzeWindow, ATestWithoutAnAcceptedHeartRateShowsADashAndTheReason) {
    const std::string reason = ResultGapText(ResultGap::NoAcceptedHeartRate);
    ASSERT_FALSE(reason.empty());
    // Both kinds of test are covered, as the recorded and the hand-entered one build different
    // reports.
    for (const int recorded : {1, 0}) {
        test.Recorded = recorded;
        test.AcceptedHr = 0;
        Open();
        EXPECT_EQ(window->AcceptedHeartRateEdit->text().toStdString(), "\u2013") << recorded;
        EXPECT_EQ(window->VO2lminEdit->text().toStdString(), "\u2013") << recorded;
        EXPECT_FALSE(window->ResultNoteLabel->isHidden()) << recorded;
        EXPECT_EQ(window->ResultNoteLabel->text().toStdString(), reason) << recorded;
        const report::Report report = window->BuildReport();
        EXPECT_EQ(report.Parameter("AcceptedHR"), "\u2013") << recorded;
        EXPECT_EQ(report.Parameter("ResultNote"), reason) << recorded;
        const std::vector<std::string> lines = Lines(window->ClipboardText());
        // Stops here when the text is too short, since the lines below index up to 6.
        ASSERT_GT(lines.size(), 6u) << recorded;
        EXPECT_EQ(lines[3], "Maximal VO2 (l/min):\t\u2013\n") << recorded;
        EXPECT_EQ(lines[6], reason + "\n") << recorded;
    }
    // With a heart rate accepted again, the number must take the place of the dash in the window
    // and in the report.
    test.AcceptedHr = 150;
    Open();
    EXPECT_EQ(window->AcceptedHeartRateEdit->text().toStdString(), "150");
    EXPECT_EQ(window->BuildReport().Parameter("AcceptedHR"), "150");
}

TEST_F(AstrandAnalyzeWindow, EachSignalGetsAColumnAMenuItemAndATealSeries) {
    Open();
    EXPECT_EQ(window->TestDataStringGrid->columnCount(), 5);
    EXPECT_FALSE(window->DeleteSignalsItem->isEnabled());
    // The window is closed before the signals are stored, because it picks them up when it opens.
    window.reset();

    StoreSignal("EMG", {1.5, 2, 3});
    StoreSignal("Lactate", {4, 5});
    Open();
    // Going through a second fill shows that columns, menu items and series are rebuilt and not
    // added to the first ones: five fixed columns and two signals stay seven.
    for (int fill = 0; fill < 2; ++fill) {
        if (fill == 1) window->FillForm();
        QTableWidget& grid = *window->TestDataStringGrid;
        ASSERT_EQ(grid.columnCount(), 7);
        EXPECT_EQ(Cell(5, 0), "EMG");
        EXPECT_EQ(Cell(5, 1), "1,5");
        // Column 6 is the second signal and row 2 is second 1, so this is the second value of
        // Lactate.
        EXPECT_EQ(Cell(6, 2), "5");
        EXPECT_TRUE(window->DeleteSignalsItem->isEnabled());
        const QList<QAction*> items = window->DeleteSignalsItem->actions();
        ASSERT_EQ(items.size(), 2);
        // Each menu item carries the index of its signal, which is what the deletion goes by.
        EXPECT_EQ(items[0]->data().toInt(), 0);
        EXPECT_EQ(items[1]->data().toInt(), 1);
        EXPECT_EQ(items[1]->text(), "Lactate");
        ASSERT_EQ(window->SignalSeries().size(), 2u);
        for (QLineSeries* series : window->SignalSeries()) {
            EXPECT_EQ(series->color(), QColor(0x00, 0x80, 0x80));
            EXPECT_TRUE(series->attachedAxes().contains(window->TestChartRightAxis()));
        }
        // The series has as many points as the signal has values, 3, and is not stretched to the
        // 421 seconds of the test.
        EXPECT_EQ(window->SignalSeries()[0]->count(), 3);
    }
}

TEST_F(AstrandAnalyzeWindow, CooldownDropAndAreaFollowTheMarker) {
    struct Case {
        int samples;
        bool cooldown;
        std::string drop;
        bool newestUnread = false;  // the belt read nothing in the newest second
    };
    // The field stays visible but empty when a cooled-down test is too short, as with 30 samples,
    // and is hidden without a cool-down. When the newest second has no reading, a dash stands for
    // the drop, since a 0 taken as a heart rate would give a huge one.
    const Case cases[] = {
        {421, true, "-1"}, {420, true, "0"}, {30, true, ""}, {421, false, ""}, {421, true, "–", true}};
    for (const Case& c : cases) {
        test.Data = Recorded(c.samples);
        // The samples run from newest to oldest, so the front one is the newest second.
        if (c.newestUnread) test.Data.front().HeartRate = 0;
        // The text in AdditionalInfo is what tells the window that the test had a cool-down.
        test.AdditionalInfo = c.cooldown ? "Test passed. Cool Down on." : "Test passed.";
        Open();
        window->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(window->HRDropEdit->text().toStdString(), c.drop) << c.samples;
        EXPECT_EQ(window->HRDropEdit->isHidden(), !c.cooldown) << c.samples;
        const auto markers = window->TestChartChart()->legend()->markers(window->CooldownSeries);
        ASSERT_EQ(markers.size(), 1);
        EXPECT_EQ(markers[0]->isVisible(), c.cooldown) << c.samples;
        window.reset();
    }
}

TEST_F(AstrandAnalyzeWindow, ChartsShowTheWholeTestInMinutes) {
    test.Data = Recorded(391);  // stopped at 6 min 30 s
    test.WorkloadInfo = std::vector<int32_t>(391, 900);
    StoreTag(100, "mid");
    Open();
    EXPECT_DOUBLE_EQ(window->TestChartTimeMax(), 390);
    const QStringList labels = window->TestChartBottomAxis()->categoriesLabels();
    EXPECT_EQ(labels.first(), "0");
    // 390 seconds are 6.5 minutes, and the labels stand at whole minutes, so the last one is 6
    // although the axis runs on to 390.
    EXPECT_EQ(labels.last(), "6");
    EXPECT_DOUBLE_EQ(window->AnalyzeChartTimeMax(), 390);
    EXPECT_EQ(window->AnalyzeChartLabels().last(), "6");
    // The analysis curve has one point for each full ten of the 391 samples, while the actual
    // heart rate keeps all of them.
    EXPECT_EQ(window->AnalyzeHRSeries->count(), 39);
    EXPECT_EQ(window->AnalyzeActualHRSeries->count(), 391);
    EXPECT_EQ(window->PowerSeries->at(0), QPointF(0, 600));
    ASSERT_EQ(window->TagSeries->Count(), 1);
    // A tag's point lies at its second and at the height of the heart rate there: second 100 reads
    // 100 + 100 % 50 = 100.
    EXPECT_EQ(window->TagSeries->Point(0), QPointF(100, 100));
    EXPECT_EQ(Cell(4, 101), "mid");
    // The line of the maximal heart rate lies at the test's 180 and ends at 389, one second before
    // the last sample.
    EXPECT_EQ(window->TMaxHRSeries->at(1), QPointF(389, 180));
    window.reset();

    // A tag after the last sample takes the test chart on to its second, where
    // it has its point level with the last reading (140 at 390).
    StoreTag(500, "after the end");
    Open();
    EXPECT_DOUBLE_EQ(window->TestChartTimeMax(), 500);
    // 500 seconds are 8 minutes 20 seconds, so the last whole minute is 8.
    EXPECT_EQ(window->TestChartBottomAxis()->categoriesLabels().last(), "8");
    EXPECT_DOUBLE_EQ(window->AnalyzeChartTimeMax(), 390) << "the analysis chart shows no tags";
    ASSERT_EQ(window->TagSeries->Count(), 2);
    EXPECT_EQ(window->TagSeries->Point(1), QPointF(500, 140));
    // The grid has two rows more than there are samples, 391 + 2, and the late tag does not change
    // that.
    EXPECT_EQ(grid_cells::RowCount(*window->TestDataStringGrid), 393) << "no row for it";
    window.reset();

    // Without workload data the series is not created at all, which leaves two series on the
    // analysis chart. The fill below must then get by with the null pointer.
    test.WorkloadInfo.clear();
    Open();
    EXPECT_EQ(window->WorkloadSeries, nullptr);
    EXPECT_EQ(window->findChildren<QChartView*>("AnalyzeChart")[0]->chart()->series().size(), 2);
    window->FillForm();
    EXPECT_DOUBLE_EQ(window->AnalyzeChartTimeMax(), 390);
}

TEST_F(AstrandAnalyzeWindow, ATagIsStoredOnOneLineAndSavingAgainKeepsOneStoredTag) {
    Open();
    // The spaces at both ends are cut off and the line break becomes a space, in the store and in
    // the window's list alike.
    SaveTag(100, "  first line\nsecond line  ");
    EXPECT_EQ(StoredTags(), std::vector<std::string>{"100:first line second line"});
    ASSERT_EQ(window->Analysis().Tags.size(), 1u);
    EXPECT_EQ(window->Analysis().Tags[0].Info, "first line second line");
    ASSERT_EQ(window->TagSeries->Count(), 1);
    EXPECT_EQ(window->TagSeries->Point(0), QPointF(100, 100));
    EXPECT_EQ(window->TagSeries->Label(0), "first line second line");
    EXPECT_FALSE(window->SaveBitBtn->isEnabled());
    EXPECT_TRUE(window->RemoveBitBtn->isEnabled());

    SaveTag(100, "new text");
    EXPECT_EQ(StoredTags(), std::vector<std::string>{"100:new text"});
    EXPECT_EQ(window->TagSeries->Count(), 1);
    // The window has taken over the ID of the row stored last. It needs that ID to remove the tag
    // later, and an ID kept from the first save would point at a row that is gone.
    EXPECT_EQ(window->Analysis().Tags[0].ID, std::stoi(Text("SELECT MAX(ID) FROM TesvalR60TestTags")));
    window.reset();
    Open();
    ASSERT_EQ(window->Analysis().Tags.size(), 1u);
    EXPECT_EQ(Cell(4, 101), "new text");
}

TEST_F(AstrandAnalyzeWindow, RemoveDeletesExactlyTheRowOfTheWindowsTag) {
    StoreTag(50, "other");
    Open();
    SaveTag(200, "two hundred");
    SaveTag(100, "one hundred");
    // The list keeps the order in which the tags were added, 50, 200 and 100, so an index into it
    // does not follow the seconds.
    ASSERT_EQ(window->Analysis().Tags.size(), 3u);
    EXPECT_EQ(window->Analysis().Tags[1].Seconds, 200);
    EXPECT_EQ(window->Analysis().Tags[2].Seconds, 100);

    // Another program stores a tag at the same second: only the window's own row goes.
    StoreTag(100, "peer");
    // Second 100 was saved last and is still selected, so the button acts on it. The row goes by
    // its ID; a deletion by second would take the peer's row along.
    window->RemoveBitBtn->click();
    EXPECT_EQ(StoredTags(), (std::vector<std::string>{"50:other", "200:two hundred", "100:peer"}));
    // The store holds three tags and the window two, because the window has not read the peer's
    // tag.
    EXPECT_EQ(window->Analysis().Tags.size(), 2u);
    EXPECT_EQ(window->TagSeries->Count(), 2);
    EXPECT_EQ(Cell(4, 101), "");
    EXPECT_FALSE(window->RemoveBitBtn->isEnabled());
    EXPECT_EQ(window->TagInfoMemo->toPlainText(), "");

    window->TagUpDown->setValue(300);
    window->TagInfoMemo->setPlainText("unsaved");
    // The slot is called directly because the button is disabled here, and a click on a disabled
    // button does nothing in Qt.
    window->RemoveBitBtnClick();  // no tag at 300: nothing happens
    EXPECT_TRUE(window->SaveBitBtn->isEnabled());
    EXPECT_EQ(StoredTags().size(), 3u);
}

TEST_F(AstrandAnalyzeWindow, AFailingStoreLeavesTheListsAndTheChart) {
    StoreTag(50, "kept");
    Open();
    // With query_only on, SQLite refuses writes on this connection while reads go on working. A
    // new tag, an edited one and a removal are then tried in turn, and each must leave the window
    // as it was.
    ASSERT_EQ(Exec("PRAGMA query_only = 1"), SQLITE_OK);
    SaveTag(100, "new");
    SaveTag(50, "edited");
    // Selecting the second again brings back the stored tag, so that the removal has something to
    // work on.
    window->TagUpDown->setValue(50);
    window->RemoveBitBtn->click();
    ASSERT_EQ(window->Analysis().Tags.size(), 1u);
    EXPECT_EQ(window->Analysis().Tags[0].Info, "kept");
    ASSERT_EQ(window->TagSeries->Count(), 1);
    EXPECT_EQ(window->TagSeries->Label(0), "kept");
    EXPECT_FALSE(prompts.Texts().empty()) << "the database's error text is shown";
    ASSERT_EQ(Exec("PRAGMA query_only = 0"), SQLITE_OK);
    EXPECT_EQ(StoredTags(), std::vector<std::string>{"50:kept"});
}

TEST_F(AstrandAnalyzeWindow, AddedSignalsAreFoundAgainAndDeletingOneRenumbersTheRest) {
    test.Data = Recorded(421);  // 7.00
    StoreSignal("a", {1});
    StoreSignal("b", {2});
    Open();
    // No test has this length, so the comparison below also shows that the dialog was called.
    int shownSeconds = -1;
    // Takes the place of the real dialog. It gets the length of the test, the table and the
    // creation time from the window and stores the signal under them; the window then has to find
    // the new signal by itself.
    window->SetAddSignalDialog([&](QWidget*, int seconds, const std::string& table, double created) {
        shownSeconds = seconds;
        TestSignal signal;
        signal.TestCreated = created;
        signal.TableName = table;
        signal.SignalName = "c";
        signal.Data = {3};
        return m->AddSignal(signal);
    });
    window->AddSignalItem->trigger();
    EXPECT_EQ(shownSeconds, 420);
    ASSERT_EQ(window->Analysis().Signals.size(), 3u);
    EXPECT_EQ(window->DeleteSignalsItem->actions().size(), 3);

    // Kept to compare the address after the deletion. It must not be dereferenced then, as the
    // series may be gone.
    QLineSeries* second = window->SignalSeries()[1];
    window->DeleteSignalsItem->actions()[1]->trigger();
    ASSERT_EQ(window->Analysis().Signals.size(), 2u);
    EXPECT_EQ(window->Analysis().Signals[0].SignalName, "a");
    EXPECT_EQ(window->Analysis().Signals[1].SignalName, "c");
    EXPECT_FALSE(window->TestChartChart()->series().contains(second));
    EXPECT_EQ(window->SignalSeries().size(), 2u);
    const QList<QAction*> items = window->DeleteSignalsItem->actions();
    ASSERT_EQ(items.size(), 2);
    // The item of "c" had index 2 before "b" went and now has 1. With the old index its next
    // deletion would miss, as the call at the end shows: indexes 0 and 1 are left, so 2 throws.
    EXPECT_EQ(items[1]->data().toInt(), 1);
    EXPECT_EQ(Text("SELECT group_concat(SignalName) FROM TesvalR60TestSignals"), "a,c");
    EXPECT_THROW(window->DeleteSignalClick(2), std::out_of_range);
}

TEST_F(AstrandAnalyzeWindow, ExportWritesEverySampleAsUtf16WithoutAByteOrderMark) {
    StoreTag(3, "tagged");
    Open();
    ScriptedModalRunner runner;
    ScriptedFileDialogs files;
    const std::string txt = dir.File("out.txt");
    const std::string xls = dir.File("out.xls");
    files.answers = {txt, xls};
    // The steps and the file names are used up in order, one for each dialog, so the first export
    // goes to the text file and the second to the xls file.
    runner.steps = {Export(1, 0), Export(2, 0)};
    ASSERT_TRUE(window->CopyToClipboard());
    ASSERT_TRUE(window->CopyToClipboard());
    // Starts as true because the reader leaves it alone when the file is missing; the check below
    // then fails too.
    bool bom = true;
    const std::string text = ReadUtf16File(txt, &bom);
    EXPECT_FALSE(bom);
    EXPECT_EQ(text, ReadUtf16File(xls));
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 9u + 421u);
    EXPECT_EQ(lines[0], "Eva Lund\n");
    EXPECT_EQ(lines[9], "\t0\t100\t600\t60\t\r\n");
    EXPECT_EQ(lines[12], "\t3\t103\t600\t60\ttagged\r\n");
    EXPECT_EQ(lines[429], "\t420\t120\t600\t60\t\r\n");

    runner.steps = {Export(0, 2, 60, 120)};
    ASSERT_TRUE(window->CopyToClipboard());
    const std::vector<std::string> period = Lines(QApplication::clipboard()->text().toStdString());
    // Both ends of the period count: 120 - 60 + 1 = 61 rows.
    ASSERT_EQ(period.size(), 9u + 61u);
    EXPECT_EQ(period[9], "\t60\t110\t600\t60\t\r\n");

    // Both file names are used up, so the save dialog finds no answer and counts as cancelled. The
    // call after it finds no step for the export dialog either, and it must fail as well.
    runner.steps = {Export(1, 0)};  // the save dialog is cancelled
    EXPECT_FALSE(window->CopyToClipboard());
    EXPECT_FALSE(window->CopyToClipboard()) << "the export dialog is cancelled";

    // The folder does not exist, so opening the file fails. The message has to name the path.
    files.answers = {dir.File("missing/folder/out.txt")};
    runner.steps = {Export(1, 0)};
    EXPECT_FALSE(window->CopyToClipboard());
    ASSERT_FALSE(prompts.Texts().empty());
    EXPECT_NE(prompts.Texts().back().find("missing/folder/out.txt"), std::string::npos);
}

TEST_F(AstrandAnalyzeWindow, ExportOfALongTestAndOfTestsWithoutSamples) {
    test.Data = Recorded(700);
    Open();
    ScriptedModalRunner runner;
    runner.steps = {Export(0, 0)};
    ASSERT_TRUE(window->CopyToClipboard());
    EXPECT_EQ(Lines(QApplication::clipboard()->text().toStdString()).size(), 9u + 700u);
    window.reset();

    // One sample gives the nine header lines and one row. Without samples the text ends after six
    // lines, as the part that introduces the rows is left out with them.
    for (int n : {0, 1}) {
        test.Data = Recorded(n);
        Open();
        runner.steps = {Export(0, 0)};
        ASSERT_TRUE(window->CopyToClipboard());
        EXPECT_EQ(Lines(QApplication::clipboard()->text().toStdString()).size(), n == 0 ? 6u : 10u) << n;
        window.reset();
    }
}

// The printers themselves are the shared analysis-window suite's.
TEST_F(AstrandAnalyzeWindow, TheReportCarriesBothCharts) {
    Settings::Instance().ReportType = 1;
    Open();
    window->resize(900, 700);
    report::Report report = window->BuildReport();
    ASSERT_EQ(report.PageCount(), 2);
    EXPECT_FALSE(report.Pages()[0].FindImage("AnalyzeChart")->png.empty());
    EXPECT_FALSE(report.Pages()[1].FindImage("TestGraphBitmap")->png.empty());
    EXPECT_FALSE(report.Pages()[0].FindImage(analyze_report::kLogoImage)->png.empty()) << "the shipped logo";
    for (int page = 0; page < report.PageCount(); ++page) {
        // 595 by 842 is an A4 page in points, 1/72 inch each.
        QImage sheet(595, 842, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        RenderReportPage(report, report.Pages()[static_cast<size_t>(page)], painter, QRectF(sheet.rect()));
        // The painter has to finish before the image is saved. The files are there to be looked
        // at; no check reads them.
        painter.end();
        sheet.save(QString(TESVAL_TEST_ARTIFACTS_DIR) + "/astrand-report-page" + QString::number(page + 1) + ".png");
    }
}

// The same pages go to the preview, the printer and the PDF file.
TEST_F(AstrandAnalyzeWindow, TheReportEndsALongNameOrNoteWithAnEllipsisWhereItIsCut) {
    const std::string first = "Maria-Theresia Konstantinopoulou-Brandenburg";
    const std::string last =
        "Maximiliana Wilhelmina Theodor Konstantinopoulou-Brandenburg von und zu Hohenzollern-Sigmaringen "
        "und Oberammergau-Garmisch-Partenkirchen der Zweite";
    person.FirstName = first;
    person.LastName = last;
    test.AdditionalInfo.clear();
    // Repeating the sentence makes the note far longer than the room the page has for it.
    for (int i = 0; i < 20; ++i) test.AdditionalInfo += "The belt slipped twice and was fastened again. ";
    Settings::Instance().ReportType = 1;
    Open();
    window->resize(900, 700);
    const report::Report report = window->BuildReport();
    ASSERT_EQ(report.PageCount(), 2);
    // A line drawn ending with "…" that shows a piece of `text`.
    const auto showsCut = [](const std::vector<std::string>& drawn, const std::string& text) {
        // The ellipsis takes three bytes in UTF-8, and a match needs more than ten bytes in front
        // of it. A lone ellipsis or a tiny stub, which would be found in almost any text, does not
        // count.
        const std::string ellipsis = "\u2026";
        for (const std::string& line : drawn)
            if (line.size() > 10 + ellipsis.size() &&
                line.compare(line.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0 &&
                text.find(line.substr(0, line.size() - ellipsis.size())) != std::string::npos)
                return true;
        return false;
    };
    const std::vector<std::string> personPage = report_text_fit::DrawnTexts(report, report.Pages()[0]);
    EXPECT_TRUE(showsCut(personPage, last)) << testing::PrintToString(personPage);
    EXPECT_TRUE(showsCut(personPage, test.AdditionalInfo)) << testing::PrintToString(personPage);
    const std::vector<std::string> graphPage = report_text_fit::DrawnTexts(report, report.Pages()[1]);
    EXPECT_TRUE(showsCut(graphPage, first + " " + last)) << testing::PrintToString(graphPage);
    // Looks at the drawn pixels, as text can run over its edge even when the drawn string is
    // right. Items that shrink to fit are left out, because they are made smaller instead of being
    // cut.
    for (const report::Page& page : report.Pages()) {
        std::vector<const report::TextItem*> texts;
        for (const report::TextItem* text : page.ItemsOf<report::TextItem>())
            if (!text->shrinkToFit) texts.push_back(text);
        const QImage image = report_text_fit::RenderPage(report, page);
        EXPECT_TRUE(report_text_fit::CutTexts(image, texts).empty())
            << testing::PrintToString(report_text_fit::CutTexts(image, texts));
    }
}

TEST_F(AstrandAnalyzeWindow, WithoutAPrinterPrintOpensThePreviewWhoseMakePdfWritesTheReport) {
    Open();
    // An empty list means a machine without printers.
    FakePrinters none({}, dir.path());
    ScriptedFileDialogs dialogs;
    window->PrintReport();
    EXPECT_TRUE(prompts.Texts().empty()) << "no complaint about the printer";
    const QList<TReportPreviewForm*> previews = window->findChildren<TReportPreviewForm*>();
    ASSERT_EQ(previews.size(), 1);
    TReportPreviewForm& preview = *previews[0];
    EXPECT_TRUE(preview.isVisible());
    EXPECT_FALSE(preview.isModal()) << "the analysis stays usable beside it";
    EXPECT_EQ(preview.ShownReport().Parameter("FirstName"), "Eva");
    EXPECT_EQ(preview.ShownReport().Parameter("LastName"), "Lund");
    EXPECT_EQ(preview.ShownReport().Parameter("MaximalO2mlkgmin"),
              window->VO2mlkgminEdit->text().toStdString());
    EXPECT_EQ(preview.ShownReport().Parameter("TestClassification"),
              window->ClassifyEdit->text().toStdString());
    // Guards the comparison above, which would also hold if both texts were empty.
    EXPECT_FALSE(window->ClassifyEdit->text().isEmpty());
    EXPECT_FALSE(preview.findChild<QToolButton*>("PrintButton")->isEnabled());
    const auto* why = preview.findChild<QLabel*>("NoPrinterLabel");
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(why->isVisible());
    EXPECT_EQ(why->text().toStdString(), TextCtrl::Instance().GetText("ReportPreviewForm", "_NoPrinter"));

    const std::string pdf = dir.File("astrand.pdf");
    dialogs.answers = {pdf};
    preview.findChild<QToolButton*>("PrintPDFButton")->click();
    EXPECT_EQ(pdf_pages::Count(pdf), preview.ShownReport().PageCount());
    // Guards against both counts being 0, which would satisfy the equality.
    EXPECT_GE(pdf_pages::Count(pdf), 1);
    EXPECT_TRUE(prompts.Texts().empty());
}

TEST_F(AstrandAnalyzeWindow, PagesFitAt9And12Points) {
    StoreSignal("EMG", {1, 2});
    // The Borg ratings, the signal and the cool-down note switch on parts that are otherwise
    // absent, so the pages are measured with them filled in.
    test.BorgOn = true;
    test.BorgScale = {9, 11, 13, 15, 17, 19, 20};
    test.AdditionalInfo = "Cool Down on.";
    Open();
    // Row 0 is the heading, so row 3 is the third rating, 13.
    EXPECT_EQ(grid_cells::Cell(*window->BorgStringGrid, 2, 3), "Somewhat hard");
    for (QWidget* page : {window->GeneralInformationTabSheet, window->AnalyzeTabSheet, window->TestDataTabSheet,
                          window->TestGraphTabSheet}) {
        window->AnalyzePageControl->setCurrentWidget(page);
        const std::string name = "astrand-analyze-" + page->objectName().toStdString();
        // The message reads the first clipped widget. That is fine on an empty list, as the text
        // after the check is evaluated when the check has failed and the list therefore has an
        // entry.
        for (const auto& shot : widget_shots::ShootAtFontSizes(*window, name, QSize(662, 408)))
            EXPECT_TRUE(shot.clipped.empty()) << name << " at " << shot.pointSize << " pt: " << shot.clipped.front();
    }
}

// A dark desktop theme for the length of a test.
struct DarkPalette {
    // Initialised before the constructor body runs, so it holds the palette from before the change
    // and the destructor can put it back. The palette applies to the whole application, so an
    // object of this type must not outlive its test.
    QPalette original = QApplication::palette();
    DarkPalette() {
        QPalette dark = original;
        for (const auto& [role, colour] : {std::pair{QPalette::Window, QColor(0x35, 0x35, 0x35)},
                                           {QPalette::WindowText, QColor(Qt::white)},
                                           {QPalette::Base, QColor(0x2a, 0x2a, 0x2a)},
                                           {QPalette::AlternateBase, QColor(0x42, 0x42, 0x42)},
                                           {QPalette::Text, QColor(Qt::white)},
                                           {QPalette::Button, QColor(0x35, 0x35, 0x35)},
                                           {QPalette::ButtonText, QColor(Qt::white)}})
            dark.setColor(role, colour);
        QApplication::setPalette(dark);
    }
    ~DarkPalette() { QApplication::setPalette(original); }
};

// The colour drawn in `area` of `image` that stands out most from `background`.
QColor MostContrasting(const QImage& image, const QRect& area, const QColor& background) {
    // Starting from the background gives a ratio of 1, and this is what comes back when nothing is
    // drawn in the area, so a blank cell fails the caller's check. Smoothed edges blend text and
    // background; the strongest pixel comes closest to the real text colour.
    QColor best = background;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (ContrastRatio(pixel, background) > ContrastRatio(best, background)) best = pixel;
        }
    return best;
}

TEST_F(AstrandAnalyzeWindow, OnADarkThemeTheSampleColoursStayReadableAndTheReportStaysOnWhite) {
    // Has to come before Open, so that the window is built with the dark colours.
    DarkPalette dark;
    Open();
    window->AnalyzePageControl->setCurrentWidget(window->TestDataTabSheet);
    const auto shots = widget_shots::ShootAtFontSizes(*window, "astrand-analyze-dark", QSize(662, 408), {12});
    ASSERT_EQ(shots.size(), 1u);
    QTableWidget& grid = *window->TestDataStringGrid;
    const QColor base = grid.palette().color(QPalette::Base);
    for (int column = 1; column <= 3; ++column) {
        // The picture covers the visible part of the grid, so the cell is scrolled into view
        // first. The assertion below stops the case if the cell still lies outside, since its
        // pixels could not be read.
        grid.scrollTo(grid.model()->index(2, column));
        const QImage cells = grid.viewport()->grab().toImage();
        const QRect cell = grid.visualRect(grid.model()->index(2, column));
        ASSERT_TRUE(cells.rect().contains(cell)) << column;
        const QColor text = MostContrasting(cells, cell, base);
        EXPECT_GE(ContrastRatio(text, base), 4.5)
            << "column " << column << " draws " << text.name().toStdString();
    }

    report::Report report = window->BuildReport();
    const report::ImageItem* chart = report.Pages()[0].FindImage("AnalyzeChart");
    ASSERT_NE(chart, nullptr);
    const QImage picture = QImage::fromData(chart->png.data(), static_cast<int>(chart->png.size()));
    ASSERT_FALSE(picture.isNull());
    picture.save(QString(TESVAL_TEST_ARTIFACTS_DIR) + "/astrand-report-chart-dark.png");
    // Counts dark pixels in the two outermost rows and columns on each side. The corners are
    // counted twice, which does not matter when the sum has to be 0.
    int darkPixels = 0;
    for (int x = 0; x < picture.width(); ++x)
        for (int y : {0, 1, picture.height() - 2, picture.height() - 1})
            darkPixels += qGray(picture.pixel(x, y)) < 128;
    for (int y = 0; y < picture.height(); ++y)
        for (int x : {0, 1, picture.width() - 2, picture.width() - 1})
            darkPixels += qGray(picture.pixel(x, y)) < 128;
    EXPECT_EQ(darkPixels, 0) << "no dark frame around the report's chart";
}

// The opener itself is the shared analysis-window suite's.
TEST_F(AstrandAnalyzeWindow, TheOpenedTestBecomesTheLastUsedOne) {
    // A copy is stored, with the fixture's eva in place of the local person, so that the test
    // belongs to someone the data manager knows.
    CIxoAstrand stored = test;
    stored.Person = eva;
    ASSERT_TRUE(m->AddAstrandTest(&stored, false));
    // Read after the test has been added, since the ID comes from the store.
    const TestIds ids{static_cast<int>(TestKind::Astrand), eva->ID, stored.ID};
    std::unique_ptr<QWidget> opened(OpenAstrandAnalysis(ids, true, &main, *m));
    ASSERT_TRUE(opened);
    const auto lastUsed = m->GetLastUsedObjects(1);
    ASSERT_FALSE(lastUsed.empty());
    // The last-used entry puts the test before the person, the reverse of their order in ids.
    EXPECT_EQ(lastUsed.front()->Data, (std::vector<int32_t>{stored.ID, eva->ID}));
}

}  // namespace
