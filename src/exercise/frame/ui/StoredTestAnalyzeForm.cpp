/*
 * Fills the pages of a stored test's analysis window, takes edits to its tags and signals, and
 * builds its report. Start receives the test copy and its analysis and has ShowTest fill
 * everything from them; signal edits change the analysis and run ShowTest again, while tag edits
 * go through the base's helpers without a refill. The Kind record selects what differs between
 * tests, such as the cooldown rule and the opening page. The samples in analysis_->Data run from
 * newest to oldest, and the chart's end and its curves depend on that order.
 */
#include "exercise/frame/ui/StoredTestAnalyzeForm.h"

#include <QAction>
#include <QChartView>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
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
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/ResultNote.h"
#include "exercise/frame/StoredTestAnalyze.h"
#include "exercise/frame/ui/ClassColors.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"

// Wires the buttons and the menu item only; the test arrives with Start, and the handlers need it.
StoredTestAnalyzeForm::StoredTestAnalyzeForm(const Kind& kind, bool metricUnits, MainWindowAccess* mainWindow,
                                             QWidget* owner, CIxoBDataManager& data)
    : TBaseAnalyzeForm(mainWindow, owner), kind_(kind), metricUnits_(metricUnits), data_(data) {
    // Counted from 0, so the tag column is the last of the five that SetSampleColumnWidths sets,
    // and the signal columns begin at 5.
    SetTagColumn(4);
    TestDataStringGrid->setToolTip("Right-Click to Add/Delete Signals");
    connect(SaveBitBtn, &QPushButton::clicked, this, Guarded([this] { SaveBitBtnClick(); }));
    connect(RemoveBitBtn, &QPushButton::clicked, this, Guarded([this] { RemoveBitBtnClick(); }));
    connect(AddSignalItem, &QAction::triggered, this, Guarded([this] { AddSignalItemClick(); }));
}

StoredTestAnalyzeForm::~StoredTestAnalyzeForm() = default;

// Keeps the addresses of `copy` and `analysis`, not copies, so both must outlive every use of the
// window. `callersRecord` may be null; then the list of last used tests is left alone.
void StoredTestAnalyzeForm::Start(const CIxoBaseTest& copy, StoredTestAnalyze& analysis,
                                  const CIxoBaseTest* callersRecord) {
    test_ = &copy;
    analysis_ = &analysis;
    FitToText();
    UseAddSignalForm(data_);
    // Must run before the caption is made, since Caption takes the date from DateOfTestEdit.
    ShowTest();
    // Without its text in the language file the window keeps its design caption.
    if (const std::string caption = Caption(); !caption.empty()) setWindowTitle(ToQString(caption));
    // Comes after the first ShowTest, so even pages that are about to leave have been filled once.
    RemoveSamplePages();
    if (callersRecord) data_.AddLastUsedTest(*callersRecord, kind_.testKind);
}

void StoredTestAnalyzeForm::SetSampleColumnWidths(const std::array<int, 5>& widths) {
    int column = 0;
    for (int width : widths) TestDataStringGrid->setColumnWidth(column++, width);
}

std::string StoredTestAnalyzeForm::Caption() const {
    return FormatText(Text(KindText::Caption),
                      {PersonCopy().FirstName, PersonCopy().LastName, DateOfTestEdit->text().toStdString()});
}

// ---- filling ----

void StoredTestAnalyzeForm::ShowTest() {
    ShowPersonFields(kind_.birthDay);
    FillTestInformation();
    // A removed page is gone for good: it is never filled again.
    if (!samplePagesRemoved_) {
        FillBorgRows(test_->BorgOn, analysis_->BorgScale, kind_.borgRows);
        FillSampleGrid();
        ShowTags(analysis_->Tags, analysis_->Data);
        // The signals follow the tag column.
        FillSignalColumns(analysis_->Signals, TagColumn() + 1,
                          [this](int index) { DeleteSignalClick(index); });
        FillTestChart();
    }
    FillAnalyzePage();
    const std::string note = ResultNote();
    ResultNoteLabel->setText(ToQString(note));
    // An empty note hides its label, so it takes no room on the page.
    ResultNoteLabel->setVisible(!note.empty());
    FillCooldownDrop();
    if (!samplePagesRemoved_ && kind_.maxHrLines) DrawMaxHrLines(test_->MaxHeartRate);
}

void StoredTestAnalyzeForm::FillTestInformation() {
    if (metricUnits_)
        ShowBodyFields(true, Text(KindText::WeightMetric), Text(KindText::TestWeightMetric),
                       test_->PersonWeight);
    else
        ShowBodyFields(false, Text(KindText::WeightPounds), Text(KindText::TestWeightPounds),
                       test_->PersonWeight);
    TestTypeEdit->setText(ToQString(Text(KindText::TestType)));
    DateOfTestEdit->setText(ToQString(Format::DateTimeWith(test_->Created, kind_.dateOfTestFormat)));
    SupervisorEdit->setText(ToQString(test_->Supervisor));
    AdditionalInfoMemo->setPlainText(ToQString(AdditionalInfoText()));
    TestMaxHREdit->setText(QString::number(test_->MaxHeartRate));
}

void StoredTestAnalyzeForm::FillSampleGrid() {
    FillSampleRows(analysis_->Data, kind_.powerFactor, kind_.spareSampleRows);
}

// This is the text for the memo; the cooldown steps read test_->AdditionalInfo directly and do not
// follow a change made here.
std::string StoredTestAnalyzeForm::AdditionalInfoText() const { return test_->AdditionalInfo; }

// The `::` is needed: inside the class the member of the same name hides the free function.
std::string StoredTestAnalyzeForm::ResultNote() const { return ::ResultNote(*analysis_); }

void StoredTestAnalyzeForm::AddTagPoint(int second, const std::string& info) {
    AddTagPointOnCurve(second, info, analysis_->Data);
}

// The second of the newest sample, which stands at the front. Without a recording or samples there
// is no end, and FillTestChart leaves the chart empty.
std::optional<double> StoredTestAnalyzeForm::TestChartEnd() const {
    if (test_->Recorded == 0 || analysis_->Data.empty()) return std::nullopt;
    return analysis_->Data.front().Second;
}

void StoredTestAnalyzeForm::FillTestChart() {
    // Cleared before the check for an end, so a refill without samples cannot leave old curves or
    // an old cooldown area standing.
    for (QLineSeries* series : {RpmSeries, HeartRateSeries, PowerSeries}) series->clear();
    ClearCooldownArea();
    const auto end = TestChartEnd();
    if (!end) return;
    SetTestChartTimeRange(0, TestChartEndWithTags(*end));
    ShowSamplesOnTestChart();
    // Last, because the area is drawn up to the left axis's maximum as it is at this moment, after
    // the time range and curves are in place.
    if (const auto area = CooldownArea()) SetCooldownArea(area->from, area->to, TestChartLeftAxis()->max());
}

void StoredTestAnalyzeForm::ShowSamplesOnTestChart() {
    const std::vector<TestParams::TestData>& samples = analysis_->Data;
    QList<QPointF> rpm, power;
    // Walked from back to front to get rising times: a line series joins its points in list order.
    // The lists are then handed over whole, which spares the chart an update for each point.
    for (auto sample = samples.rbegin(); sample != samples.rend(); ++sample) {
        const double x = sample->Second;
        rpm.append(QPointF(x, sample->Rpm));
        // The sample grid is given the same factor, so table and curve show power in the same
        // unit.
        power.append(QPointF(x, sample->Power * kind_.powerFactor));
    }
    RpmSeries->replace(rpm);
    HeartRateSeries->replace(chart_kit::ChartPoints(analyze_frame::ReadHeartRatePoints(samples)));
    PowerSeries->replace(power);
}

// The stretch of the chart to mark as cooldown, or nothing. FillCooldownDrop tests the same
// conditions for its text, so a new rule has to go into both or the marked area and the drop will
// disagree.
std::optional<analyze_frame::Span> StoredTestAnalyzeForm::CooldownArea() const {
    switch (kind_.cooldown) {
        case Cooldown::None: return std::nullopt;
        case Cooldown::AfterMainPhase:
            if (const auto band =
                    analyze_frame::CooldownAfter(test_->AdditionalInfo, analysis_->Data, MainPhaseEnd()))
                return analyze_frame::Span{static_cast<double>(band->start), static_cast<double>(band->end)};
            return std::nullopt;
        case Cooldown::LastMinute:
            if (!analyze_frame::HasCooldown(test_->AdditionalInfo)) return std::nullopt;
            return analyze_frame::CooldownSpan(analysis_->Data);
    }
    return std::nullopt;
}

void StoredTestAnalyzeForm::FillResults() {
    VO2lminEdit->setText(ToQString(analyze_frame::FixedOrDash(analysis_->VO2lmin)));
    VO2mlkgminEdit->setText(ToQString(analyze_frame::FixedOrDash(analysis_->VO2mlkgmin)));
    // Zero or less means there is no result: the class shows the no-value mark, and neither class
    // text nor colour is set.
    if (analysis_->VO2mlkgmin <= 0) {
        ClassifyEdit->setText(QString::fromUtf8(analyze_frame::kNoValue));
        return;
    }
    ClassifyEdit->setText(ToQString(analysis_->ClassText));
    const int classNumber = analysis_->ClassNumber;
    // A number outside the colour list, such as -1, still shows its class text but sets no colour.
    if (classNumber >= 0 && classNumber < static_cast<int>(ClassColors.size()))
        SetClassColour(ClassColors[static_cast<size_t>(classNumber)]);
}

void StoredTestAnalyzeForm::FillCooldownDrop() {
    std::optional<analyze_frame::CooldownBand> band;
    if (kind_.cooldown == Cooldown::AfterMainPhase) {
        band = analyze_frame::CooldownAfter(test_->AdditionalInfo, analysis_->Data, MainPhaseEnd());
    } else if (kind_.cooldown == Cooldown::LastMinute && analyze_frame::HasCooldown(test_->AdditionalInfo)) {
        // Less than a minute of samples has no start of the last minute to measure from.
        band = analyze_frame::LastMinuteCooldown(analysis_->Data);
    }
    // Label and edit appear and vanish together, and without a band the text is emptied too, so no
    // drop from an earlier fill remains.
    CooldownDropLabel->setVisible(band.has_value());
    HRDropEdit->setVisible(band.has_value());
    HRDropEdit->setText(band ? ToQString(analyze_frame::CooldownDropText(*band)) : QString());
}

// Takes the sample pages away only from a hand-entered test with nothing recorded; one with a
// recording keeps them. Without those pages the window opens on the analysis page, whatever
// opensOnAnalyzePage says.
void StoredTestAnalyzeForm::RemoveSamplePages() {
    if (kind_.enteredByHand && test_->Recorded == 0) {
        // The pages leave the window; their controls stay, unseen, for the
        // base's tag editor and font handling.
        for (QWidget* page : {TestDataTabSheet, TestGraphTabSheet}) {
            // indexOf gives -1 for a page that is no longer in the control, which makes a second
            // call harmless.
            const int index = AnalyzePageControl->indexOf(page);
            if (index >= 0) AnalyzePageControl->removeTab(index);
            page->hide();
        }
        samplePagesRemoved_ = true;
    }
    AnalyzePageControl->setCurrentWidget(kind_.opensOnAnalyzePage || samplePagesRemoved_ ? AnalyzeTabSheet
                                                                                         : TestDataTabSheet);
}

std::string StoredTestAnalyzeForm::TestChartAxisLabel(double value) const {
    return analyze_frame::TestChartAxisLabel(value);
}

std::vector<std::string> StoredTestAnalyzeForm::SampleColumnTexts(int column) const {
    std::vector<std::string> texts;
    const int samples = static_cast<int>(analysis_->Data.size());
    // Samples start at grid row 1, and the count comes from the data, not the grid: 300 samples
    // give the texts of rows 1 to 300, without the spare rows below them.
    for (int row = 1; row <= samples; ++row)
        texts.push_back(grid_cells::Cell(*TestDataStringGrid, column, row));
    return texts;
}

// ---- editing ----

std::optional<int> StoredTestAnalyzeForm::SignalTestSeconds() const {
    // Without samples a signal has no time span to lie in, and AddSignalItemClick then ends before
    // it opens the dialog.
    if (analysis_->Data.empty()) return std::nullopt;
    return analysis_->Data.front().Second;
}

void StoredTestAnalyzeForm::SaveBitBtnClick() {
    const auto second = EditorSecond();
    if (!second) return;
    const bool saved = SaveTagAt(data_, analysis_->Tags, kind_.tableName, test_->Created, *second);
    // Typed leaves the memo as the operator wrote it, and Stored refreshes it only after a
    // successful save. The remaining case goes on even after a failed save and brings back the
    // text still held for that second, if there is one.
    if (kind_.memoAfterSave == MemoAfterSave::Typed) return;
    if (!saved && kind_.memoAfterSave == MemoAfterSave::Stored) return;
    const auto stored = std::find_if(analysis_->Tags.begin(), analysis_->Tags.end(),
                                     [&](const TestTag& tag) { return tag.Seconds == *second; });
    if (stored == analysis_->Tags.end()) return;
    // The grid already holds the stored form; the buttons stay as the save left them.
    const QSignalBlocker blocker(TagInfoMemo);
    TagInfoMemo->setPlainText(ToQString(stored->Info));
}

void StoredTestAnalyzeForm::RemoveBitBtnClick() {
    const auto second = EditorSecond();
    if (!second) return;
    RemoveTagAt(data_, analysis_->Tags, *second);
}

void StoredTestAnalyzeForm::AddSignalItemClick() {
    const auto testSeconds = SignalTestSeconds();
    if (!testSeconds) return;
    if (!RunAddSignalDialog(*testSeconds, kind_.tableName, test_->Created)) return;
    // The dialog's result is not in the analysis yet; the signals have to be loaded again before
    // ShowTest, which fills the grid from analysis_->Signals.
    analysis_->LoadSignals();
    ShowTest();
}

// `index` is the signal's place at the last fill. The closing ShowTest is therefore needed for
// more than display: it gives the remaining columns delete callbacks numbered afresh. A deletion
// that does not go through leaves the grid as it is.
void StoredTestAnalyzeForm::DeleteSignalClick(int index) {
    CheckSignalIndex(index);
    if (!DeleteSignalAt(data_, analysis_->Signals, index)) return;
    // A page removed for good is not filled again: the series goes here.
    DropSignalSeries(index);
    ShowTest();
}

// ---- print and export ----

QSize StoredTestAnalyzeForm::AnalyzeChartPictureSize(const report::ImageItem& picture) const {
    return chart_kit::PictureSizeFor(picture.box.width, picture.box.height);
}

// The kind's report comes first because it supplies the pages and picture boxes that the later
// steps fill. Each page is searched for the analysis chart's picture, and a page without one is
// passed over. The chart is rendered to the size of its box at the time of the call, so the report
// shows the window's present state.
report::Report StoredTestAnalyzeForm::BuildReport() {
    report::Report report = BuildKindReport();
    for (report::Page& page : report.Pages())
        if (report::ImageItem* chart = FindReportImage(page, kind_.analyzeChartPicture))
            chart->png = chart_kit::ChartPicture(*AnalyzeChart, AnalyzeChartPictureSize(*chart));
    PutChartIntoReport(report);
    PutLogoIntoReport(report);
    return report;
}

void StoredTestAnalyzeForm::PrintReport() {
    // Passes a builder instead of a finished report, leaving it to the print helper when to build.
    // The no-printer message appears only when the helper returns false.
    if (!PrintOrPreviewBuiltReport(this, [this] { return BuildReport(); }))
        UserPrompts::Instance().ShowMessage(Text(KindText::NoPrinter));
}

bool StoredTestAnalyzeForm::CopyToClipboard() {
    // Replaces whatever text the clipboard held before.
    QGuiApplication::clipboard()->setText(ToQString(ClipboardText()));
    return true;
}
