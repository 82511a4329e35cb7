/*
 * Opens the analysis window of an incremental test on a hand-built record and checks what it
 * shows, prints, copies and stores. A test alters the record first and then calls Open, which
 * builds a fresh window; the window derives its level times, Wmax, oxygen uptake, class and note
 * from the record, and the same values are looked for in the boxes, the report and the clipboard
 * text. Tests that save tags, signals or a new maximal heart rate call Store before Open, so that
 * there is a database row to change. Opening again then shows what was really written.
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
#include <QGroupBox>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <algorithm>

#include "app/ui/WindowFactory.h"
#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/IxoProtocols.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "exercise/protocols/RampAnalyze.h"
#include "exercise/protocols/ui/RampAnalyzeForm.h"
#include "support/AnalysisStore.h"
#include "support/AnalyzeFixture.h"
#include "support/OpenDatabase.h"
#include "support/ui/AnalysisOpenerReset.h"
#include "support/ui/AnalysisWindowInput.h"
#include "support/ui/FakePrinters.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/SeriesPoints.h"
#include "support/ui/WidgetShots.h"

namespace {

using Samples = std::vector<TestParams::TestData>;

std::string RampText(const char* key) { return TextCtrl::Instance().GetText("RampAnalyzeForm", key); }

// Seconds 0 to last, newest first; the heart rate of second s is 90 + s / 4
// unless `heartRate` says otherwise.
Samples Recorded(int last, const std::function<int(int)>& heartRate = {}) {
    // Entry 0 is the last second and entry i is second last - i. Integer division comes first in
    // the power, so it rises by 25 once a minute: 100 up to second 59, 125 from second 60. There
    // are last + 1 samples, as second 0 counts too.
    Samples samples;
    for (int s = last; s >= 0; --s)
        samples.push_back({s, heartRate ? heartRate(s) : 90 + s / 4, 100 + s / 60 * 25, 0, 60 + s % 3});
    return samples;
}

// The record points to the fixture's person and protocol, and the window works on the fixture's
// data manager. Tests change these members in place between two calls of Open.
class RampAnalyzeWindow : public AnalyzeFixture {
protected:
    void SetUp() override {
        AnalyzeFixture::SetUp();
        person.FirstName = "Eva";
        person.LastName = "Lund";
        person.Height = 180;
        person.Weight = 80500;
        // A separate person with Eva's ID: the tests can change height and weight here without
        // touching the stored Eva, while lookups by person still find her.
        person.ID = eva->ID;
        person.Group = club;
        // The level times follow from these numbers. A workload of 150 W is (150 - 50) / 25 = 4
        // steps above the start, so it begins after 120 + 4 x 60 = 360 seconds and its label reads
        // 6:00 - 7:00. The 175 W and 200 W stages follow a minute apart.
        protocol.ID = 7;
        protocol.Warmup = true;
        protocol.WarmupDuration = 120;
        protocol.StartWorkload = 50;
        protocol.StepWorkload = 25;
        protocol.StepDuration = 60;
        test = NewTest<CIxoRamp>(eva, "ramp");
        test.Person = &person;
        test.Protocol = &protocol;
        // The quarter second makes Created a value that whole seconds cannot express. Tags and
        // signals are tied to a test by it, so it has to be matched exactly as stored.
        test.Created = DateTime::EncodeDate(2015, 3, 5) + DateTime::EncodeTime(14, 7, 9) + 0.25 / 86400;
        // In kilograms and different from the person's 80500 grams, so a mix-up of the weight at
        // the test with the present one would show in the results.
        test.PersonWeight = 75.0;
        test.MaxHeartRate = 190;
        test.Recorded = 1;
        test.Power1 = 150;
        test.Power2 = 175;
        test.Power3 = 200;
        test.Rate1 = 120;
        test.Rate2 = 140;
        test.Rate3 = 160;
        test.Data = Recorded(600);
    }
    void TearDown() override {
        // The window goes before the base fixture takes down the data manager that the window
        // refers to.
        window.reset();
        AnalyzeFixture::TearDown();
    }
    void SetStages(const float (&powers)[3], const int (&rates)[3]) {
        test.Power1 = powers[0], test.Power2 = powers[1], test.Power3 = powers[2];
        test.Rate1 = rates[0], test.Rate2 = rates[1], test.Rate3 = rates[2];
    }
    TRampAnalyzeForm& Open(bool metric = true) {
        // The new window is complete before the assignment deletes the old one. A reference from
        // an earlier Open is dangling afterwards, so tests that open twice go on through window or
        // take the new reference.
        window = std::make_unique<TRampAnalyzeForm>(test, metric, &main, nullptr, *m);
        return *window;
    }
    // Stores the test under Eva so that tags, signals and updates reach a row.
    void Store() {
        // Works on a copy that has the stored Eva and no protocol. The new row's ID alone goes
        // back into test, which keeps its own person and protocol for display.
        CIxoRamp stored = test;
        stored.Person = eva;
        stored.Protocol = nullptr;
        ASSERT_TRUE(m->AddRampTest(&stored, false));
        test.ID = stored.ID;
    }
    // Column first, then row, and row 0 is the heading, so with a sample for every second the
    // sample of second s stands in row s + 1. Qt's own currentRow() leaves the heading out and is
    // one lower.
    std::string Cell(int column, int row) const { return grid_cells::Cell(*window->TestDataStringGrid, column, row); }
    static std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }
    static std::string Text(const QLabel* label) { return label->text().toStdString(); }
    std::vector<TestTag> StoredTags() {
        // Read from the store by Created and table name, not from the window, so it shows what was
        // saved and not what is displayed.
        return analysis_store::Tags(*m, test.Created, TestKindOf<CIxoRamp>::table);
    }
    void SaveTag(int second, const QString& text) { analysis_window::SaveTag(*window, second, text); }
    static std::vector<QPointF> PointsOf(QXYSeries* series) {
        // A copy, so that points taken before an action can be compared with those after it.
        const auto points = series->points();
        return {points.begin(), points.end()};
    }
    bool CooldownInLegend() const {
        // The legend is asked once the window has been shown and its pending events have run, so
        // the answer is that of the displayed chart.
        window->show();
        QApplication::processEvents();
        return window->TestChartChart()->legend()->markers(window->CooldownSeries).front()->isVisible();
    }

    CIxoRampProtocol protocol;
    CIxoRamp test;
    FakeMainWindow main;
    std::unique_ptr<TRampAnalyzeForm> window;
};

TEST_F(RampAnalyzeWindow, ShowsThePersonTheTestAndTheLevels) {
    test.BorgOn = true;
    test.BorgScale = {11, 13, 15};
    TRampAnalyzeForm& w = Open();
    EXPECT_EQ(Text(w.FirstNameEdit), "Eva");
    EXPECT_EQ(Text(w.GroupNameEdit), "Club");
    EXPECT_EQ(Text(w.MonthEdit), "06") << "this window writes day and month with two digits";
    EXPECT_EQ(Text(w.DateOfTestEdit), "5.3.2015  14:07:09");
    EXPECT_EQ(w.windowTitle().toStdString(), "Incremental Analysis - Eva Lund, 5.3.2015  14:07:09");
    EXPECT_EQ(Cell(3, 0), "Power (watt)");
    EXPECT_EQ(Text(w.TestTypeEdit), "Incremental");
    EXPECT_EQ(Text(w.SupervisorEdit), "Sue");
    EXPECT_EQ(Text(w.TestMaxHREdit), "190");
    EXPECT_EQ(Text(w.Power1Edit), "150");
    EXPECT_EQ(Text(w.HeartRate3Edit), "160");
    EXPECT_EQ(Text(w.Level1Label), "6:00 - 7:00 [min]");
    EXPECT_EQ(Text(w.Level2Label), "7:00 - 8:00 [min]");
    EXPECT_EQ(Text(w.Level3Label), "8:00 - 9:00 [min]");
    // Measured powers and heart rates cannot be edited; the maximal heart rate can, because Wmax
    // is extrapolated up to it.
    EXPECT_TRUE(w.Power1Edit->isReadOnly());
    EXPECT_EQ(w.HeartRate3Edit->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(w.TestMaxHREdit->isReadOnly());
    EXPECT_TRUE(w.UpdateMaxHRButton->isEnabled());
    EXPECT_EQ(w.AnalyzePageControl->count(), 4);

    // The heading takes row 0, so the third value, 15, stands in row 3 under number 3.
    EXPECT_EQ(grid_cells::Cell(*w.BorgStringGrid, 0, 3), "3");
    EXPECT_EQ(grid_cells::Cell(*w.BorgStringGrid, 1, 3), "15");
    EXPECT_EQ(grid_cells::RowCount(*w.BorgStringGrid), 12);

    // Opening the window is enough to enter the test among the last used objects; no button is
    // pressed here.
    const auto used = m->GetLastUsedObjects(1);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0]->ReferenceID, static_cast<int>(TestKind::Incremental));
}

TEST_F(RampAnalyzeWindow, BodyMeasuresInEitherUnit) {
    struct Case {
        int heightCm;
        int grams;
        double testKg;
        bool metric;
        const char* height;
        const char* weight;
        const char* testWeight;
    };
    // Values are cut, not rounded: 180 cm are 70.87 inches and read 5'10'', 152 cm are 59.84 and
    // read 4'11'', 80 kg are 176.4 lbs. In metric units 80.7 kg reads 80. 183 cm, 72.05 inches,
    // checks the step to a full foot.
    const Case cases[] = {
        {180, 80000, 80.0, false, "5'10''", "176", "176"},
        {183, 80000, 80.0, false, "6'0''", "176", "176"},
        {152, 80000, 80.0, false, "4'11''", "176", "176"},
        {180, 80500, 80.7, true, "180", "80", "80"},
    };
    for (const Case& c : cases) {
        person.Height = c.heightCm;
        person.Weight = c.grams;
        test.PersonWeight = c.testKg;
        TRampAnalyzeForm& w = Open(c.metric);
        EXPECT_EQ(Text(w.HeightEdit), c.height) << c.heightCm;
        EXPECT_EQ(Text(w.WeightEdit), c.weight) << c.grams;
        EXPECT_EQ(Text(w.TestWeightEdit), c.testWeight) << c.testKg;
        EXPECT_EQ(Text(w.WeightLabel), c.metric ? "Weight (kg):" : "Weight (lbs):");
    }
    EXPECT_EQ(person.Weight, 80500) << "the person keeps grams";
}

TEST_F(RampAnalyzeWindow, LevelLabelsWithoutAProtocolOrWhenAPowerRepeats) {
    // Stage 3 now repeats the 175 W of stage 2 and has no step of its own in the protocol, so its
    // label has blank limits while stage 2 keeps its time.
    test.Power3 = test.Power2;
    Open();
    EXPECT_EQ(Text(window->Level2Label), "7:00 - 8:00 [min]");
    EXPECT_EQ(Text(window->Level3Label), " -  min");

    test.Protocol = nullptr;
    Open();
    for (const QLabel* label : {window->Level1Label, window->Level2Label, window->Level3Label})
        EXPECT_EQ(Text(label), "");

    test.Protocol = &protocol;
    // From 50 W in steps of 0 the workload never reaches 150 W, so the search for the stage's time
    // has to stop by itself.
    protocol.StepWorkload = 0;
    Open();
    EXPECT_EQ(Text(window->Level1Label), " -  min") << "the walk ends";
}

TEST_F(RampAnalyzeWindow, TheAnalysisChartDrawsTheLevelsAndTheLineThroughWmax) {
    test.Power1 = 100;
    test.Power2 = 150;
    test.Power3 = 200;
    TRampAnalyzeForm& w = Open();
    // The heart rate rises 20 bpm per 50 W, and 190 is 30 bpm above the last stage: 200 + 30 x 50
    // / 20 = 275.
    ASSERT_EQ(w.Analysis().Wmax, 275);
    EXPECT_EQ(PointsOf(w.HRPointsSeries),
              (std::vector<QPointF>{QPointF(100, 120), QPointF(150, 140), QPointF(200, 160)}));
    const auto line = PointsOf(w.HRLineSeries);
    ASSERT_EQ(line.size(), 2u);
    // The line starts 20 W before the first stage and ends 20 W past Wmax. At 0.4 bpm per watt
    // that gives 120 - 8 = 112 at 80 W and 160 + 38 = 198 at 295 W.
    EXPECT_EQ(line[0].x(), 80);
    EXPECT_NEAR(line[0].y(), 112, 1e-4);
    EXPECT_EQ(line[1].x(), 295);
    EXPECT_NEAR(line[1].y(), 198, 1e-4);
    EXPECT_EQ(w.AnalyzeChartBottomAxis()->max(), 500);
    EXPECT_EQ(w.AnalyzeChartLeftAxis()->min(), 30);
    EXPECT_EQ(w.AnalyzeChartLeftAxis()->max(), 220);

    // A stage without a heart rate clears the points as well as the line, though a result can
    // still come from the other two stages.
    test.Rate2 = 0;
    Open();
    EXPECT_TRUE(PointsOf(window->HRPointsSeries).empty());
    EXPECT_TRUE(PointsOf(window->HRLineSeries).empty());

    test.Rate2 = 140;
    // (100 + 150) / 2 is 125, so stage 3 has no distance from the mean of the first two to divide
    // by. The three points are still drawn.
    test.Power3 = 125;  // (P1 + P2) / 2: no slope
    Open();
    EXPECT_EQ(PointsOf(window->HRPointsSeries).size(), 3u);
    EXPECT_TRUE(PointsOf(window->HRLineSeries).empty());
}

// Extrapolating a heart rate that falls or stays flat would give a Wmax far
// below the workloads done (or negative) and a chart line drawn backwards.
TEST_F(RampAnalyzeWindow, AHeartRateThatDoesNotRiseGivesNoResultAndTheWindowSaysWhy) {
    const std::string notRising = RampText("_NoWmaxHeartRateNotRising");
    struct Case {
        const char* what;
        float powers[3];
        int rates[3];
        std::string reason;
    };
    // In the second case the last stage is already at the maximal 190, so there is nothing left to
    // extrapolate and 200 W might pass for a result; the fall still has to rule it out. A zero
    // marks a value the stage lacks, which leaves the third case two stages with equal rates and
    // the fourth just one stage.
    const Case cases[] = {
        {"falling", {150, 175, 200}, {150, 148, 140}, notRising},
        {"falling, the last at the maximal heart rate", {150, 175, 200}, {196, 194, 190}, notRising},
        {"flat over two stages", {0, 175, 200}, {0, 150, 150}, notRising},
        {"one stage",
         {0, 0, 200},
         {0, 0, 150},
         RampText("_NoWmaxTooFewStagesBoth") + " " + RampText("_StageHeartRateRule")},
    };
    for (const Case& c : cases) {
        SetStages(c.powers, c.rates);
        TRampAnalyzeForm& w = Open();
        EXPECT_FALSE(w.Analysis().Wmax) << c.what;
        EXPECT_EQ(Text(w.VO2lminEdit), "\u2013") << c.what;
        EXPECT_EQ(Text(w.VO2mlkgminEdit), "\u2013") << c.what;
        EXPECT_EQ(Text(w.ClassifyEdit), kClassNames[0]) << c.what;
        EXPECT_FALSE(w.ResultNoteLabel->isHidden()) << c.what;
        EXPECT_EQ(Text(w.ResultNoteLabel), c.reason) << c.what;
        EXPECT_TRUE(PointsOf(w.HRLineSeries).empty()) << c.what;
        // The report and the clipboard are checked against the same reason as the window, so the
        // three cannot tell the user different things.
        const report::Report report = w.BuildReport();
        EXPECT_EQ(report.Parameter("ResultNote"), c.reason) << c.what;
        EXPECT_EQ(report.Parameter("MaximalO2lmin"), "\u2013") << c.what;
        EXPECT_EQ(report.Parameter("MaximalO2mlkgmin"), "\u2013") << c.what;
        // The note has to stand on the line right below the empty uptake, which is why the search
        // text spans the line break.
        const std::string clipboard = w.ClipboardText();
        EXPECT_NE(clipboard.find("(ml/kg/min):\t\u2013\n" + c.reason + "\n"), std::string::npos)
            << c.what;
    }

    // A rising line has its result and no note.
    test.Power1 = 150, test.Power2 = 175, test.Power3 = 200;
    test.Rate1 = 120, test.Rate2 = 140, test.Rate3 = 160;
    TRampAnalyzeForm& w = Open();
    EXPECT_TRUE(w.Analysis().Wmax);
    EXPECT_TRUE(w.ResultNoteLabel->isHidden());
    EXPECT_EQ(PointsOf(w.HRLineSeries).size(), 2u);
    EXPECT_EQ(w.BuildReport().Parameter("ResultNote"), "");
}

// Two stages give Wmax and the uptake along the line through them, but the
// norms classify the three-level formula's value only: the class box says
// "Can't classify" and the note names the stage left out. The three stages lie
// on one line, so every pair gives the three stages' Wmax of 275 W:
// 200 W + (190 - 166) bpm x 50 W / 16 bpm.
TEST_F(RampAnalyzeWindow, AStageWithoutAHeartRateIsLeftOutAndTheOtherTwoGiveNoClass) {
    // 275 x 12.48 + 217 = 3649 ml/min, which is 48.65 ml/kg/min at 75 kg and 3.65 l/min.
    const double vo2mlkgmin = (275 * 12.48 + 217) / 75;
    test.Power1 = 100, test.Power2 = 150, test.Power3 = 200;
    // Round 0 leaves no stage out and is the control: the same Wmax and uptake, but with a class
    // and without a note.
    for (int missing = 0; missing <= 3; ++missing) {
        test.Rate1 = missing == 1 ? 0 : 134;
        test.Rate2 = missing == 2 ? 0 : 150;
        test.Rate3 = missing == 3 ? 0 : 166;
        TRampAnalyzeForm& w = Open();
        EXPECT_EQ(w.Analysis().Wmax, 275) << missing;
        EXPECT_EQ(Text(w.VO2mlkgminEdit), Format::Fixed(vo2mlkgmin, 2)) << missing;
        EXPECT_EQ(Text(w.VO2lminEdit), Format::Fixed(vo2mlkgmin * 75 / 1000, 2)) << missing;
        const report::Report report = w.BuildReport();
        const std::string clipboard = w.ClipboardText();
        if (missing == 0) {
            EXPECT_GT(w.Analysis().ClassNumber, 0) << "three stages are classified";
            EXPECT_TRUE(w.ResultNoteLabel->isHidden());
            continue;
        }
        const std::string note = FormatText(RampText("_StageLeftOutHeartRate"), {missing}) + " " +
                                 RampText("_StageHeartRateRule");
        // The expected note is built from the same text as the window's, so a number that was not
        // filled in would go unnoticed in the comparison. Looking for the stage number catches
        // that.
        EXPECT_NE(note.find("Stage " + std::to_string(missing) + " "), std::string::npos) << note;
        EXPECT_EQ(Text(w.ClassifyEdit), kClassNames[0]) << missing;
        EXPECT_EQ(w.Analysis().ClassNumber, 0) << missing;
        EXPECT_FALSE(w.ResultNoteLabel->isHidden()) << missing;
        EXPECT_EQ(Text(w.ResultNoteLabel), note) << missing;
        EXPECT_EQ(report.Parameter("ResultNote"), note) << missing;
        EXPECT_EQ(report.Parameter("Classification"), kClassNames[0]) << missing;
        EXPECT_NE(clipboard.find(note + "\n"), std::string::npos) << missing;
    }

    // Equal workloads: Wmax is the last stage's, no uptake, and the class of
    // the formula's -1, which the note no longer denies.
    test.Power1 = test.Power2 = test.Power3 = 150;
    test.Rate1 = 120, test.Rate2 = 140, test.Rate3 = 160;
    TRampAnalyzeForm& w = Open();
    // With 150 W at all three stages the heart rate rises over no change in workload, so no line
    // can be extrapolated. An empty uptake together with a Wmax is therefore a valid state.
    EXPECT_EQ(w.Analysis().Wmax, 150);
    EXPECT_EQ(Text(w.VO2mlkgminEdit), "\u2013");
    EXPECT_EQ(Text(w.ClassifyEdit), kClassNames[1]);
    const std::string note = Text(w.ResultNoteLabel);
    EXPECT_EQ(note, TextCtrl::Instance().GetText("RampAnalyzeForm", "_NoWmaxWorkloadNotRising"));
    EXPECT_EQ(note.find("class"), std::string::npos) << note;
}

// A stage counts only with both a workload and a heart rate; the note names the
// one it lacks. Only a recorded stage lost its heart rate by the rule of its
// last 15 seconds: a test entered by hand is not told that rule.
TEST_F(RampAnalyzeWindow, TheNoteNamesTheValueAStageLacks) {
    const std::string rule = RampText("_StageHeartRateRule");
    struct Case {
        const char* what;
        float powers[3];
        int rates[3];
        std::string note;  // the recorded test's; a hand-entered one's is the same without the rule
        bool namesTheRule;
    };
    // A stage with one value is dropped whole: in the first case the 166 bpm of stage 3 do not
    // count without a workload. The heart-rate rule goes with the cases that lack a heart rate,
    // also where a workload is missing too.
    const Case cases[] = {
        {"stage 3 without a workload", {150, 175, 0}, {150, 160, 166},
         FormatText(RampText("_StageLeftOutWorkload"), {3}), false},
        {"stage 3 without a heart rate", {150, 175, 200}, {150, 160, 0},
         FormatText(RampText("_StageLeftOutHeartRate"), {3}), true},
        {"stage 2 without either", {150, 0, 200}, {150, 0, 166}, FormatText(RampText("_StageLeftOutBoth"), {2}),
         true},
        {"two stages without a heart rate", {150, 175, 200}, {0, 0, 166}, RampText("_NoWmaxTooFewStagesHeartRate"),
         true},
        {"two stages without a workload", {0, 0, 200}, {150, 160, 166}, RampText("_NoWmaxTooFewStagesWorkload"),
         false},
        {"one stage without a workload, one without a heart rate", {0, 175, 200}, {150, 0, 166},
         RampText("_NoWmaxTooFewStagesBoth"), true},
    };
    // These two values are for the worked figures at the end: the uptake per kilogram and the
    // extrapolation up to 185 bpm.
    test.PersonWeight = 72;
    test.MaxHeartRate = 185;
    for (const bool recorded : {true, false}) {
        test.Recorded = recorded ? 1 : 0;
        // A test entered by hand has no samples, so the stages' powers and rates are all the
        // window can work from.
        test.Data = recorded ? Recorded(600) : Samples();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (recorded ? ", recorded" : ", entered by hand"));
            SetStages(c.powers, c.rates);
            TRampAnalyzeForm& w = Open();
            const std::string note = recorded && c.namesTheRule ? c.note + " " + rule : c.note;
            EXPECT_EQ(Text(w.ResultNoteLabel), note);
            EXPECT_EQ(w.BuildReport().Parameter("ResultNote"), note);
            EXPECT_NE(w.ClipboardText().find(note + "\n"), std::string::npos);
            // The note is searched as a whole, so neither its own text nor an added rule may bring
            // up the heart rate when just a workload is missing.
            if (!c.namesTheRule) {
                EXPECT_EQ(note.find("heart rate"), std::string::npos) << note;
            }
        }
    }

    // The case as it was met: Wmax and the uptake come from stages 1 and 2,
    // 175 W + (185 - 160) bpm x 25 W / 10 bpm = 237.5 W.
    SetStages({150, 175, 0}, {150, 160, 166});
    TRampAnalyzeForm& w = Open();
    // Wmax is cut to whole watts, but the uptake comes from the uncut 237.5: 237.5 x 12.48 + 217 =
    // 3181 ml/min. From 237 W it would be 3175 and show as 3.17 instead of 3.18.
    EXPECT_EQ(w.Analysis().Wmax, 237);
    EXPECT_EQ(Text(w.VO2lminEdit), Format::Fixed(3.181, 2));
    EXPECT_EQ(Text(w.VO2mlkgminEdit), Format::Fixed(3181.0 / 72, 2));
}

TEST_F(RampAnalyzeWindow, GridRowsHoldTheSamplesOldestFirst) {
    test.Data = Recorded(3);
    // Entry 0 is the newest sample, second 3, so the value has to turn up in row 4, the last
    // sample's row.
    test.Data[0].Power = -5;  // a field the run never writes negative still reads as it is stored
    TRampAnalyzeForm& w = Open();
    EXPECT_EQ(grid_cells::RowCount(*w.TestDataStringGrid), 6);
    EXPECT_EQ(Cell(0, 1), "0");
    EXPECT_EQ(Cell(1, 1), "90");
    // Row 2 is second 1, whose value is 60 + 1 % 3 = 61. The grid puts this column before the
    // power, the reverse of their order in the sample.
    EXPECT_EQ(Cell(2, 2), "61");
    EXPECT_EQ(Cell(3, 1), "100");
    EXPECT_EQ(Cell(0, 4), "3");
    EXPECT_EQ(Cell(3, 4), "-5");
    EXPECT_EQ(Cell(4, 0), "Tag");
    // The up-down ends at the last recorded second, not at the number of samples, which is 4.
    EXPECT_EQ(w.TagUpDown->maximum(), 3);
}

TEST_F(RampAnalyzeWindow, TheTestChartEndsAtTheLastSecondWithTheCooldownOverItsLastMinute) {
    // 754 seconds are 12:34, so the last minute begins at 720 and the band covers 720 to 754. The
    // wording that switches it on is found in the second line of the information as well.
    test.Data = Recorded(754);
    test.AdditionalInfo = "Run.\nCool Down on.";
    TRampAnalyzeForm& w = Open();
    EXPECT_EQ(w.TestChartTimeMax(), 754);
    EXPECT_EQ(PointsOf(w.HeartRateSeries).size(), 755u);
    EXPECT_EQ(PointsOf(w.HeartRateSeries).front().x(), 0);
    auto area = PointsOf(w.CooldownSeries->upperSeries());
    ASSERT_EQ(area.size(), 2u);
    EXPECT_EQ(area[0], QPointF(720, w.TestChartLeftAxis()->max()));
    EXPECT_EQ(area[1], QPointF(754, w.TestChartLeftAxis()->max()));
    EXPECT_TRUE(CooldownInLegend());

    // A test that ends on a full minute has a last minute without length: the band keeps its two
    // points, both at the same second.
    test.Data = Recorded(720);
    Open();
    area = PointsOf(window->CooldownSeries->upperSeries());
    ASSERT_EQ(area.size(), 2u);
    EXPECT_EQ(area[0].x(), area[1].x());

    // The search is case-sensitive. With a small c the band, its legend entry and the drop in
    // heart rate are all absent.
    test.AdditionalInfo = "cool down on.";
    Open();
    EXPECT_TRUE(PointsOf(window->CooldownSeries->upperSeries()).empty());
    EXPECT_FALSE(CooldownInLegend());
    EXPECT_TRUE(window->HRDropEdit->isHidden());
}

TEST_F(RampAnalyzeWindow, TheCooldownDropRunsFromTheStartOfTheLastPartialMinute) {
    test.AdditionalInfo = "Cool Down on.";
    // 150 samples: entry 30 is second 119, entry 0 second 149.
    test.Data = Recorded(149, [](int s) { return 200 - s; });
    Open();
    EXPECT_FALSE(window->HRDropEdit->isHidden());
    EXPECT_EQ(Text(window->HRDropEdit), "30");

    // 120 samples are two full minutes with nothing over, so the start and the end are the same
    // entry and the drop is 0, which is still shown.
    test.Data = Recorded(119);
    Open();
    EXPECT_EQ(Text(window->HRDropEdit), "0");

    // 30 samples end at entry 29, so there is no entry 30 to start from; the box and its label are
    // hidden instead of showing a number.
    test.Data = Recorded(29);
    Open();
    EXPECT_TRUE(window->HRDropEdit->isHidden());
    EXPECT_TRUE(window->CooldownDropLabel->isHidden());
}

TEST_F(RampAnalyzeWindow, TimeAxisLabelsComeFromTheTicks) {
    TRampAnalyzeForm& w = Open();
    EXPECT_EQ(w.TestChartAxisLabel(120), "2");
    // A tick between full minutes has an empty label. The next check, 1080, lies beyond the 600
    // seconds of this test, so a label depends on the tick and not on the length of the recording.
    EXPECT_EQ(w.TestChartAxisLabel(90), "");
    EXPECT_EQ(w.TestChartAxisLabel(1080), "18");
    EXPECT_EQ(TRampAnalyzeForm::SecondsToText(754), "12:34");
    const QStringList labels = w.TestChartBottomAxis()->categoriesLabels();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.first(), "0");
    EXPECT_EQ(labels.last(), "10");
}

TEST_F(RampAnalyzeWindow, ATagIsStoredOnceAndShownAtItsSecondsHeartRate) {
    Store();
    TRampAnalyzeForm& w = Open();
    SaveTag(10, "first\r\nline");
    // Second 10 is in row 11. The line break of a new tag becomes one space, in the grid and in
    // the store.
    EXPECT_EQ(Cell(4, 11), "first line");
    ASSERT_EQ(w.TagSeries->Count(), 1);
    // The point sits on the heart-rate line: 90 + 10 / 4 is 92 in whole numbers.
    EXPECT_EQ(w.TagSeries->Point(0), QPointF(10, 92));
    auto stored = StoredTags();
    ASSERT_EQ(stored.size(), 1u);
    ASSERT_EQ(w.Analysis().Tags.size(), 1u);
    // The window's tag has to carry the ID of its row, because later saves and removals act on
    // that row.
    EXPECT_EQ(stored[0].ID, w.Analysis().Tags[0].ID);
    EXPECT_EQ(stored[0].Info, "first line");
    EXPECT_FALSE(w.SaveBitBtn->isEnabled());
    EXPECT_TRUE(w.RemoveBitBtn->isEnabled());

    // Saving at a second that has a tag changes that tag: still one row and one point, with the
    // window and the store agreeing on its ID.
    SaveTag(10, "new\nlines");
    stored = StoredTags();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].ID, w.Analysis().Tags[0].ID);
    EXPECT_EQ(w.TagSeries->Count(), 1);

    Open();
    stored = StoredTags();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Info, "new\nlines") << "a re-saved tag keeps its line break";
    EXPECT_EQ(window->TagSeries->Count(), 1);

    window->TagUpDown->setValue(20);
    // Enabled by hand because second 20 has no tag. The handler is then called directly, so it has
    // to find that out for itself.
    window->RemoveBitBtn->setEnabled(true);
    window->RemoveBitBtnClick();
    EXPECT_EQ(StoredTags().size(), 1u) << "nothing at a free second";
    EXPECT_TRUE(window->RemoveBitBtn->isEnabled()) << "not even the buttons change";

    SaveTag(10, "again");
    // Removing has to clear the stored row, the grid cell and the chart point together, and leave
    // both buttons disabled.
    window->RemoveBitBtn->click();
    EXPECT_TRUE(StoredTags().empty());
    EXPECT_EQ(Cell(4, 11), "");
    EXPECT_EQ(window->TagSeries->Count(), 0);
    EXPECT_FALSE(window->SaveBitBtn->isEnabled());
    EXPECT_FALSE(window->RemoveBitBtn->isEnabled());
}

// A tag stands in the row of the sample of its second. A second the test
// skipped has no row for its tag, and the row after the gap stays the next
// second's; the tag is its point on the heart-rate line, and the up-down
// reaches its second, where no row is selected and the memo shows it.
TEST_F(RampAnalyzeWindow, ATagAtASecondWithoutASampleHasItsPointButNoRow) {
    test.Data = Recorded(20);
    // Newest first, entry i is second 20 - i, so index and second happen to be equal here.
    test.Data.erase(test.Data.begin() + 10);  // second 10 is missing
    Store();
    // Added out of order on purpose of the check: a tag has to find its row by its second, not by
    // its position in the list.
    AddTag(test, TestKindOf<CIxoRamp>::table, 10, "gap");
    AddTag(test, TestKindOf<CIxoRamp>::table, 11, "eleven");
    AddTag(test, TestKindOf<CIxoRamp>::table, 5, "kept");
    TRampAnalyzeForm& w = Open();
    // Up to second 9 the row is the second plus 1. After the gap the two are equal, so row 11
    // holds second 11 and has to show that second's tag.
    EXPECT_EQ(Cell(0, 11), "11");
    EXPECT_EQ(Cell(4, 11), "eleven");
    EXPECT_EQ(Cell(4, 6), "kept");
    const std::vector<std::string> seconds = w.SampleColumnTexts(0);
    EXPECT_EQ(std::count(seconds.begin(), seconds.end(), "10"), 0);
    const std::vector<std::string> tagCells = w.SampleColumnTexts(4);
    EXPECT_EQ(std::count(tagCells.begin(), tagCells.end(), "gap"), 0);
    // At 10 between 92 at 9 and 92 at 11.
    EXPECT_EQ(TagPointsByX(*w.TagSeries), (std::vector<QPointF>{{5, 91}, {10, 92}, {11, 92}}));

    // Set to 9 and stepped from there, as with the arrow button, which shows that the missing
    // second is not skipped.
    w.TagUpDown->setValue(9);
    w.TagUpDown->stepBy(1);
    EXPECT_EQ(w.TagTimeEdit->text(), "10");
    EXPECT_EQ(w.TagInfoMemo->toPlainText(), "gap");
    EXPECT_EQ(w.TestDataStringGrid->currentRow(), -1);
    EXPECT_TRUE(w.RemoveBitBtn->isEnabled());
    w.TagUpDown->stepBy(1);
    EXPECT_EQ(w.TagTimeEdit->text(), "11");
    // Index 10 without the heading is row 11 for Cell, the row of second 11.
    EXPECT_EQ(w.TestDataStringGrid->currentRow(), 10);
    EXPECT_EQ(w.TagInfoMemo->toPlainText(), "eleven");
}

TEST_F(RampAnalyzeWindow, SignalsAddedUnderTheExactCreatedShowAndDeleteOneByOne) {
    Store();
    test.Data = Recorded(754);
    TRampAnalyzeForm& w = Open();
    // A dialog that returns false was cancelled; the grid keeps its five columns.
    w.SetAddSignalDialog([](QWidget*, int, const std::string&, double) { return false; });
    w.AddSignalItemClick();
    EXPECT_EQ(w.TestDataStringGrid->columnCount(), 5);

    int seconds = -1;
    // Names follow the window's present number of signals, so S2 and S3 come out right only if
    // each added signal is in the list before the next dialog opens.
    w.SetAddSignalDialog([&](QWidget*, int testSeconds, const std::string& table, double created) {
        seconds = testSeconds;
        TestSignal signal;
        signal.TestCreated = created;
        signal.TableName = table;
        signal.SignalName = "S" + std::to_string(w.Analysis().Signals.size() + 1);
        signal.Data = {1.5, 2.25};
        return m->AddSignal(signal);
    });
    for (int i = 0; i < 3; ++i) w.AddSignalItemClick();
    // 754 / 60 in single precision lies just below 12.5667, so turned back into seconds and cut it
    // gives 753.
    EXPECT_EQ(seconds, 753) << "from the single-precision minutes";
    EXPECT_EQ(w.TestDataStringGrid->columnCount(), 8);
    EXPECT_EQ(Cell(5, 0), "S1");
    // A signal's first value stands in row 1, so row 2 shows the second one, 2.25, written with a
    // decimal comma.
    EXPECT_EQ(Cell(7, 2), "2,25");
    EXPECT_EQ(w.SignalSeries().size(), 3u);

    Open();
    ASSERT_EQ(window->Analysis().Signals.size(), 3u) << "found again for a Created with a fraction";
    const auto items = window->DeleteSignalsItem->actions();
    ASSERT_EQ(items.size(), 3);
    // Removing the middle one shows that the menu entry belongs to its own signal. S3 then moves
    // up from column 7 to column 6.
    items[1]->trigger();
    ASSERT_EQ(window->Analysis().Signals.size(), 2u);
    EXPECT_EQ(window->Analysis().Signals[1].SignalName, "S3");
    EXPECT_EQ(window->SignalSeries().size(), 2u);
    // Counted in the chart itself, because the window's list could shrink while the removed curve
    // is still drawn.
    int curves = 0;
    for (QAbstractSeries* series : window->TestChartChart()->series())
        if (series->objectName() == "SignalSeries") ++curves;
    EXPECT_EQ(curves, 2);
    EXPECT_EQ(Cell(6, 0), "S3");
}

TEST_F(RampAnalyzeWindow, UpdateStoresTheMaximalHeartRateOnceAndRefillsTheSame) {
    Store();
    AddSignal(test, TestKindOf<CIxoRamp>::table, "S1");
    TRampAnalyzeForm& w = Open();
    SaveTag(10, "tag");
    // Taken before the update, which fills the window again. Equal counts afterwards show that
    // rows, tags, curves and signals were replaced and not added a second time.
    const int rows = grid_cells::RowCount(*w.TestDataStringGrid);
    const auto series = w.TestChartChart()->series().size();
    // Text that is not a number is taken as 200, and the box shows that value afterwards.
    w.TestMaxHREdit->setText("abc");
    w.UpdateMaxHRButton->click();
    EXPECT_EQ(w.TestRecord().MaxHeartRate, 200);
    // The new value is checked in the window's record, in the database row and in the data
    // manager's own test, since a later window may read any of them.
    EXPECT_EQ(Int("SELECT MaxHeartRate FROM TesvalR60RampTests WHERE ID = " + std::to_string(test.ID)), 200);
    EXPECT_EQ(m->FindTest(TestKind::Incremental, eva->ID, test.ID)->MaxHeartRate, 200);
    EXPECT_FALSE(w.UpdateMaxHRButton->isEnabled());
    EXPECT_EQ(grid_cells::RowCount(*w.TestDataStringGrid), rows);
    EXPECT_EQ(w.TagSeries->Count(), 1);
    EXPECT_EQ(w.TestChartChart()->series().size(), series);
    EXPECT_EQ(w.SignalSeries().size(), 1u);
    EXPECT_EQ(PointsOf(w.HRPointsSeries).size(), 3u);
    EXPECT_EQ(Text(w.TestMaxHREdit), "200");
}

TEST_F(RampAnalyzeWindow, AFailingStoreChangesNothingShown) {
    Store();
    TRampAnalyzeForm& w = Open();
    SaveTag(10, "kept");
    // Kept as an address to compare later: after a failed update the window must still use the
    // calculator it had.
    const RampAnalyze* calculator = &w.Analysis();
    // From here to the reset below SQLite refuses writes but still reads, so a new tag, an edited
    // tag, a removal and an update all fail in turn.
    ASSERT_EQ(Exec("PRAGMA query_only = 1"), SQLITE_OK);
    SaveTag(20, "new");
    SaveTag(10, "edited");
    w.TagUpDown->setValue(10);
    w.RemoveBitBtn->click();
    w.TestMaxHREdit->setText("150");
    w.UpdateMaxHRButton->click();
    ASSERT_EQ(Exec("PRAGMA query_only = 0"), SQLITE_OK);
    ASSERT_EQ(w.Analysis().Tags.size(), 1u);
    EXPECT_EQ(w.Analysis().Tags[0].Info, "kept");
    ASSERT_EQ(w.TagSeries->Count(), 1);
    // The label is checked besides the stored text, because the edited tag must not appear on the
    // chart when saving it failed.
    EXPECT_EQ(w.TagSeries->Label(0), "kept");
    EXPECT_EQ(w.TestRecord().MaxHeartRate, 190);
    EXPECT_EQ(&w.Analysis(), calculator) << "the calculator is not rebuilt";
    EXPECT_FALSE(prompts.Texts().empty()) << "the database's error text is shown";
}

TEST_F(RampAnalyzeWindow, AHandEnteredTestKeepsTheGeneralAndAnalyzePagesOnly) {
    test.Recorded = 0;
    test.Data.clear();
    Store();
    TRampAnalyzeForm& w = Open();
    // The two pages for the samples and their graph are gone, and the heart-rate chart is hidden.
    // The level times remain, as they come from the protocol and the powers and not from samples.
    EXPECT_EQ(w.AnalyzePageControl->count(), 2);
    EXPECT_EQ(w.AnalyzePageControl->currentWidget(), w.AnalyzeTabSheet);
    EXPECT_TRUE(w.AnalyzeChart->isHidden());
    EXPECT_EQ(Text(w.Level1Label), "6:00 - 7:00 [min]");
    const int borgRows = grid_cells::RowCount(*w.BorgStringGrid);
    w.TestMaxHREdit->setText("180");
    w.UpdateMaxHRButton->click();
    EXPECT_EQ(w.TestRecord().MaxHeartRate, 180);
    // An update fills the window again, which must neither bring back the removed pages nor add to
    // the Borg rows.
    EXPECT_EQ(w.AnalyzePageControl->count(), 2);
    EXPECT_EQ(grid_cells::RowCount(*w.BorgStringGrid), borgRows);
    EXPECT_EQ(Text(w.VO2lminEdit), Format::Fixed(w.Analysis().VO2lmin, 2));
}

TEST_F(RampAnalyzeWindow, TheReportHasTheGraphPageOnlyForARecordedTestWhenAsked) {
    // The settings are shared by the whole process, so the report type is saved here and restored
    // at the end.
    const int savedReportType = Settings::Instance().ReportType;
    Settings::Instance().ReportType = 1;
    Open();
    report::Report withGraph = window->BuildReport();
    EXPECT_EQ(withGraph.Name(), "RampAnalyze");
    ASSERT_EQ(withGraph.PageCount(), 2);
    EXPECT_FALSE(withGraph.Pages()[0].FindImage("RampAnalyzeChart")->png.empty());
    EXPECT_FALSE(withGraph.Pages()[1].FindImage("TestGraphBitmap")->png.empty());

    Settings::Instance().ReportType = 0;
    EXPECT_EQ(window->BuildReport().PageCount(), 1);
    Settings::Instance().ReportType = 1;
    // The graph page is still asked for; what is missing now is a recording to draw.
    test.Recorded = 0;
    test.Data.clear();
    Open();
    EXPECT_EQ(window->BuildReport().PageCount(), 1);
    Settings::Instance().ReportType = savedReportType;
}

// The printers themselves are the shared analysis-window suite's.
TEST_F(RampAnalyzeWindow, PrintingWritesTheJobAndAMissingPrinterLeavesTheChart) {
    Open();
    // The fake printer writes its jobs into the fixture's directory, so a print can be checked as
    // a file.
    FakePrinters printers({"Office"}, dir.path());
    window->PrintReport();
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(printers.jobs[0].file)));

    // Taken before the failing print: the chart on screen goes into the report, and its line, its
    // size and the pages have to be as they were when printing breaks off.
    const auto points = PointsOf(window->HRLineSeries);
    const QSize size = window->AnalyzeChart->size();
    ThrowingPrinters jammed;
    window->PrintReport();
    ASSERT_EQ(prompts.Texts().size(), 1u);
    EXPECT_EQ(PointsOf(window->HRLineSeries), points);
    EXPECT_EQ(window->AnalyzeChart->size(), size);
    EXPECT_EQ(window->AnalyzePageControl->count(), 4);
}

TEST_F(RampAnalyzeWindow, TheClipboardHoldsTheHeadAndEverySampleWithItsTag) {
    Store();
    test.Data = Recorded(2);
    Open();
    SaveTag(1, "go");
    ASSERT_TRUE(window->CopyToClipboard());
    const std::string text = QApplication::clipboard()->text().toStdString();
    // A row is an empty field, then second, heart rate, power, 60 + s % 3 and tag; the grid has
    // the third and fourth in the other order. Sample rows end in \r\n, the lines of the head in
    // \n.
    EXPECT_TRUE(text.ends_with("\t0\t90\t100\t60\t\r\n\t1\t90\t100\t61\tgo\r\n\t2\t90\t100\t62\t\r\n")) << text;
    EXPECT_EQ(text.find("Eva Lund\n"), 0u);
    EXPECT_NE(text.find("6:00 - 7:00 [min]\t150\t120\n"), std::string::npos);
}

// The browser's opener is the shared analysis-window suite's.
TEST_F(RampAnalyzeWindow, TheRunWindowsOpenerShowsTheStoredTest) {
    Store();
    const TestIds ids{static_cast<int>(TestKind::Incremental), eva->ID, test.ID};
    // The run window's Analyze goes through the program's data manager.
    GetDataManager()->SetDatabase(OpenDatabase(Path(), prompts));
    {
        WindowFactory factory;
        factory.InstallRunWindowOpeners();
        // The pointer turns null if the window is destroyed elsewhere, and a cast of null fails
        // the expectation without a crash. The opened window belongs to nobody here, so the test
        // deletes it.
        QPointer<QWidget> opened = analysis_openers::Open(AnalysisWindow::Incremental, ids, true, &main);
        EXPECT_TRUE(dynamic_cast<TRampAnalyzeForm*>(opened.data()));
        delete opened.data();
    }
    // The openers are registered globally and would otherwise stay in place after the factory that
    // installed them is gone.
    UninstallEveryAnalysisOpener();
    // Static because the program's data manager outlives this test, and the database it is left
    // with reports through these prompts. Moving it to an in-memory database also takes it off the
    // test's file.
    static StderrPrompts quiet;
    GetDataManager()->SetDatabase(OpenDatabase(":memory:", quiet));
}

TEST_F(RampAnalyzeWindow, PagesFitAt9And12Points) {
    // The signal, the Borg values and the cooldown bring out the optional column, rows and boxes,
    // so the pages are measured at their fullest.
    AddSignal(test, TestKindOf<CIxoRamp>::table, "EMG");
    test.BorgOn = true;
    test.BorgScale = {9, 11, 13};
    test.AdditionalInfo = "Cool Down on.";
    Open();
    for (QWidget* page : {window->GeneralInformationTabSheet, window->AnalyzeTabSheet, window->TestDataTabSheet,
                          window->TestGraphTabSheet}) {
        // Each page is made current before its shots, as a tab widget shows one page at a time.
        window->AnalyzePageControl->setCurrentWidget(page);
        const std::string name = "ramp-analyze-" + page->objectName().toStdString();
        for (const auto& shot : widget_shots::ShootAtFontSizes(*window, name, QSize(657, 428)))
            EXPECT_TRUE(shot.clipped.empty()) << name << " at " << shot.pointSize << " pt: " << shot.clipped.front();
    }
}

}  // namespace
