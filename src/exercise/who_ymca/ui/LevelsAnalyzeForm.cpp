/*
 * Fills the analysis window from a record copy and its calculator, and sends edits of tags and
 * signals back through the base form. The constructor only lays out and connects; Start supplies
 * the two pointers that everything else reads, so it must run first. Signal edits end in ShowTest,
 * which fills all pages anew. The clipboard input is partly read back from the filled controls and
 * therefore depends on ShowTest as well.
 */
#include "exercise/who_ymca/ui/LevelsAnalyzeForm.h"

#include <QAction>
#include <QChartView>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <algorithm>

#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "base/ui/ChartKit.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/QtText.h"
#include "base/ui/ReportPrinting.h"
#include "config/TextCtrl.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/StoredTestAnalyze.h"
#include "exercise/frame/ui/ClassColors.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/who_ymca/LevelsReport.h"

TLevelsAnalyzeForm::TLevelsAnalyzeForm(const Kind& kind, bool metricUnits, MainWindowAccess* mainWindow,
                                       QWidget* owner, CIxoBDataManager& data)
    : TBaseAnalyzeForm(mainWindow, owner), kind_(kind), metricUnits_(metricUnits), data_(data) {
    resize(678, 398);
    SetTagColumn(4);
    AnalyzePageControl->setCurrentWidget(AnalyzeTabSheet);
    TestDataStringGrid->setToolTip("Right-Click to Add/Delete Signals");
    int column = 0;
    // The five widths go to columns 0 to 4, the last being the tag column set above; signal
    // columns start at 5.
    for (int width : {53, 55, 78, 90, 93}) TestDataStringGrid->setColumnWidth(column++, width);
    connect(SaveBitBtn, &QPushButton::clicked, this, Guarded([this] { SaveBitBtnClick(); }));
    connect(RemoveBitBtn, &QPushButton::clicked, this, Guarded([this] { RemoveBitBtnClick(); }));
    connect(AddSignalItem, &QAction::triggered, this, Guarded([this] { AddSignalItemClick(); }));
}

TLevelsAnalyzeForm::~TLevelsAnalyzeForm() = default;

void TLevelsAnalyzeForm::Start(const CIxoBaseTest& copy, StoredTestAnalyze& analysis,
                               const CIxoBaseTest& callersRecord) {
    // Only the addresses are kept, so the copy and the calculator must stay alive as long as the
    // window uses them.
    test_ = &copy;
    analysis_ = &analysis;
    FitToText();
    UseAddSignalForm(data_);
    // This comes before the title, which takes its date from DateOfTestEdit, filled in here.
    ShowTest();
    setWindowTitle(
        ToQString(FormatText(Text(KindText::Caption), {PersonCopy().FirstName, PersonCopy().LastName,
                                                       DateOfTestEdit->text().toStdString()})));
    // The tabs go only after everything is filled, since ShowTest writes to the controls of all
    // pages.
    HideRecordingTabs();
    data_.AddLastUsedTest(callersRecord, kind_.testKind);
}

// ---- filling ----

void TLevelsAnalyzeForm::ShowTest() {
    ShowPersonFields(BirthDayDigits::NoLeadingZero);
    FillUnitsAndTestInfo();
    FillBorgRows(test_->BorgOn, analysis_->BorgScale, 9);
    FillSampleRows(analysis_->Data, kind_.powerFactor, 1);
    ShowTags(analysis_->Tags, analysis_->Data);
    FillSignalColumns(analysis_->Signals, 5, [this](int index) { DeleteSignalClick(index); });
    FillTestChart();
    FillResults();
    FillLevels();
    FillAnalyzeChart();
    FillCooldownDrop();
    DrawMaxHrLines(test_->MaxHeartRate);
    // Samples are held newest first, so the front one has the highest second and limits where a
    // tag can be put. Without samples the old maximum stays.
    if (!analysis_->Data.empty()) TagUpDown->setMaximum(analysis_->Data.front().Second);
}

void TLevelsAnalyzeForm::FillUnitsAndTestInfo() {
    if (metricUnits_)
        ShowBodyFields(true, Text(KindText::WeightMetric), Text(KindText::TestWeightMetric),
                       test_->PersonWeight);
    else
        ShowBodyFields(false, Text(KindText::WeightPounds), Text(KindText::TestWeightPounds),
                       test_->PersonWeight);
    TestTypeEdit->setText(kind_.testType);
    DateOfTestEdit->setText(ToQString(Format::DateTimeWith(test_->Created, "d.M.yyyy H:mm:ss")));
    SupervisorEdit->setText(ToQString(test_->Supervisor));
    AdditionalInfoMemo->setPlainText(ToQString(test_->AdditionalInfo));
    TestMaxHREdit->setText(QString::number(test_->MaxHeartRate));
}

void TLevelsAnalyzeForm::AddTagPoint(int second, const std::string& info) {
    AddTagPointOnSample(second, info, analysis_->Data);
}

void TLevelsAnalyzeForm::FillTestChart() {
    // Clearing comes before the early return below, so a second run without samples leaves no old
    // curves or cool-down area.
    for (QLineSeries* series : {RpmSeries, HeartRateSeries, PowerSeries}) series->clear();
    ClearCooldownArea();
    const std::vector<TestParams::TestData>& samples = analysis_->Data;
    if (test_->Recorded == 0 || samples.empty()) return;
    SetTestChartTimeRange(0, samples.front().Second);
    QList<QPointF> rpm, heartRate, power;
    // Walking backwards turns the newest-first list into points with rising time.
    for (auto sample = samples.rbegin(); sample != samples.rend(); ++sample) {
        const double x = sample->Second;
        rpm.append(QPointF(x, sample->Rpm));
        heartRate.append(QPointF(x, sample->HeartRate));
        // With a factor of 6, a sample of 100 W is drawn at 600 kpm/min; with 1 it stays at 100.
        power.append(QPointF(x, sample->Power * kind_.powerFactor));
    }
    // Each curve is swapped in as a whole, which spares the chart an update for every point.
    RpmSeries->replace(rpm);
    HeartRateSeries->replace(heartRate);
    PowerSeries->replace(power);
    // The result is empty when there is no cool-down to mark; the area was already cleared above.
    if (const auto band = analyze_frame::CooldownAfter(test_->AdditionalInfo, samples, MainPhaseEnd()))
        SetCooldownArea(band->start, band->end, TestChartLeftAxis()->max());
}

void TLevelsAnalyzeForm::FillResults() {
    // Zero stands for "no value": YmcaAnalyze, for one, turns its -1 into 0 in ApplyValidityRule.
    // The number fields are then emptied so that no 0.00 looks like a result.
    if (analysis_->VO2lmin == 0) {
        ClassifyEdit->setText(ToQString(Text(KindText::OutOfTable)));
        VO2lminEdit->clear();
        VO2mlkgminEdit->clear();
        return;
    }
    ClassifyEdit->setText(ToQString(analysis_->ClassText));
    const int classNumber = analysis_->ClassNumber;
    // The class number indexes a fixed list of colours, so a number outside it sets no colour.
    if (classNumber >= 0 && classNumber < static_cast<int>(ClassColors.size()))
        SetClassColour(ClassColors[static_cast<size_t>(classNumber)]);
    VO2lminEdit->setText(ToQString(Format::Fixed(analysis_->VO2lmin, 2)));
    VO2mlkgminEdit->setText(ToQString(Format::Fixed(analysis_->VO2mlkgmin, 2)));
}

void TLevelsAnalyzeForm::FillCooldownDrop() {
    // The same inputs as in FillTestChart, so the drop is shown exactly when the chart has a
    // cool-down to mark.
    const auto band = analyze_frame::CooldownAfter(test_->AdditionalInfo, analysis_->Data, MainPhaseEnd());
    CooldownDropLabel->setVisible(band.has_value());
    HRDropEdit->setVisible(band.has_value());
    HRDropEdit->setText(band ? QString::number(band->drop) : QString());
}

void TLevelsAnalyzeForm::HideRecordingTabs() {
    if (test_->Recorded == 0) {
        // The pages go from the window; their controls stay, unseen, for the editing code.
        for (QWidget* page : {TestDataTabSheet, TestGraphTabSheet}) {
            // The index is looked up anew for each page because removing a tab shifts those after
            // it. It is -1 for a page already gone.
            const int index = AnalyzePageControl->indexOf(page);
            if (index >= 0) AnalyzePageControl->removeTab(index);
            page->hide();
        }
    }
    // Removing tabs can change the current page, so the analysis page is chosen again at the end.
    AnalyzePageControl->setCurrentWidget(AnalyzeTabSheet);
}

std::string TLevelsAnalyzeForm::TestChartAxisLabel(double value) const {
    return analyze_frame::TestChartAxisLabelText(Format::Float(value));
}

std::vector<std::string> TLevelsAnalyzeForm::SampleColumnTexts(int column) const {
    std::vector<std::string> texts;
    const int samples = static_cast<int>(analysis_->Data.size());
    // Sample rows start at 1, so three samples are read from rows 1 to 3.
    for (int row = 1; row <= samples; ++row) texts.push_back(grid_cells::Cell(*TestDataStringGrid, column, row));
    return texts;
}

void TLevelsAnalyzeForm::FillClipboardCommon(levels_clipboard::Common& input, int maxWorkload) const {
    input.firstName = PersonCopy().FirstName;
    input.lastName = PersonCopy().LastName;
    input.dateOfTest = DateOfTestEdit->text().toStdString();
    input.maxWorkload = maxWorkload;
    input.maxHeartRate = test_->MaxHeartRate;
    // Both values are taken as displayed, so the clipboard has the window's rounding to two
    // decimals and stays empty where the window does.
    input.vo2lmin = VO2lminEdit->text().toStdString();
    input.vo2mlkgmin = VO2mlkgminEdit->text().toStdString();
    input.samples = analysis_->Data;
    // Column 2 supplies the cadence texts, so a change in the grid's column order must be followed
    // here.
    input.cadenceCells = SampleColumnTexts(2);
    input.tagCells = SampleColumnTexts(TagColumn());
}

// ---- editing ----

void TLevelsAnalyzeForm::SaveBitBtnClick() {
    const auto second = EditorSecond(analysis_->Data);
    if (!second) return;
    // The save stands first in the condition on purpose: it runs for both kinds, and only then
    // does the kind's flag decide whether the memo is refreshed. Swapped, a kind without the flag
    // would never save.
    if (!SaveTagAt(data_, analysis_->Tags, kind_.tableName, test_->Created, *second, TagUpDown->value()) ||
        !kind_.memoShowsStoredTag)
        return;
    const auto saved = std::find_if(analysis_->Tags.begin(), analysis_->Tags.end(),
                                    [&](const TestTag& tag) { return tag.Seconds == *second; });
    // With no tag listed at that second there is no stored form to show, and the memo keeps its
    // text.
    if (saved == analysis_->Tags.end()) return;
    // The grid already holds the stored form; the buttons stay as the save left them.
    const QSignalBlocker blocker(TagInfoMemo);
    TagInfoMemo->setPlainText(ToQString(saved->Info));
}

void TLevelsAnalyzeForm::RemoveBitBtnClick() {
    const auto second = EditorSecond(analysis_->Data);
    if (!second) return;
    RemoveTagAt(data_, analysis_->Tags, *second, TagUpDown->value());
}

void TLevelsAnalyzeForm::AddSignalItemClick() {
    // The dialog needs the last sample's second as its limit, and front() on an empty list is
    // undefined.
    if (analysis_->Data.empty()) return;
    if (!RunAddSignalDialog(analysis_->Data.front().Second, kind_.tableName, test_->Created)) return;
    // The calculator's own list has to be reloaded first, as ShowTest draws the signal columns
    // from it.
    analysis_->LoadSignals();
    ShowTest();
}

void TLevelsAnalyzeForm::DeleteSignalClick(int index) {
    // The calculator's list is handed over itself, so no reload follows; the window is refilled
    // only when the deletion reports success.
    if (DeleteSignalAt(data_, analysis_->Signals, index)) ShowTest();
}

// ---- print and export ----

report::Report TLevelsAnalyzeForm::BuildReport() {
    report::Report report = BuildKindReport();
    // The analysis chart is found by its item name, so pages without that item are passed over.
    // The picture's size comes from the item found, which is why the kind's report must be built
    // first.
    for (report::Page& page : report.Pages())
        if (report::ImageItem* chart = FindReportImage(page, levels_report::kAnalyzeChart))
            chart->png = chart_kit::ChartPicture(*AnalyzeChart, AnalyzeChartPictureSize(*chart));
    PutChartIntoReport(report);
    PutLogoIntoReport(report);
    return report;
}

void TLevelsAnalyzeForm::PrintReport() {
    // The report is passed as a function that builds it, and a false result brings up the kind's
    // no-printer text.
    if (!PrintBuiltReport([this] { return BuildReport(); }))
        UserPrompts::Instance().ShowMessage(Text(KindText::NoPrinter));
}

bool TLevelsAnalyzeForm::CopyToClipboard() {
    QGuiApplication::clipboard()->setText(ToQString(ClipboardText()));
    return true;
}
