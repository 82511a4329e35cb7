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
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/StoredTestAnalyze.h"
#include "exercise/frame/ui/ClassColors.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"

StoredTestAnalyzeForm::StoredTestAnalyzeForm(const Kind& kind, bool metricUnits, MainWindowAccess* mainWindow,
                                             QWidget* owner, CIxoBDataManager& data)
    : TBaseAnalyzeForm(mainWindow, owner), kind_(kind), metricUnits_(metricUnits), data_(data) {
    resize(678, 398);
    SetTagColumn(4);
    AnalyzePageControl->setCurrentWidget(AnalyzeTabSheet);
    TestDataStringGrid->setToolTip("Right-Click to Add/Delete Signals");
    int column = 0;
    for (int width : {53, 55, 78, 90, 93}) TestDataStringGrid->setColumnWidth(column++, width);
    connect(SaveBitBtn, &QPushButton::clicked, this, Guarded([this] { SaveBitBtnClick(); }));
    connect(RemoveBitBtn, &QPushButton::clicked, this, Guarded([this] { RemoveBitBtnClick(); }));
    connect(AddSignalItem, &QAction::triggered, this, Guarded([this] { AddSignalItemClick(); }));
}

StoredTestAnalyzeForm::~StoredTestAnalyzeForm() = default;

void StoredTestAnalyzeForm::Start(const CIxoBaseTest& copy, StoredTestAnalyze& analysis,
                                  const CIxoBaseTest& callersRecord) {
    test_ = &copy;
    analysis_ = &analysis;
    FitToText();
    UseAddSignalForm(data_);
    ShowTest();
    setWindowTitle(
        ToQString(FormatText(Text(KindText::Caption), {PersonCopy().FirstName, PersonCopy().LastName,
                                                       DateOfTestEdit->text().toStdString()})));
    RemoveSamplePages();
    data_.AddLastUsedTest(callersRecord, kind_.testKind);
}

// ---- filling ----

void StoredTestAnalyzeForm::ShowTest() {
    ShowPersonFields(kind_.birthDay);
    FillTestInformation();
    // A removed page is gone for good: it is never filled again.
    if (!samplePagesRemoved_) {
        FillBorgRows(test_->BorgOn, analysis_->BorgScale, kind_.borgRows);
        FillSampleRows(analysis_->Data, kind_.powerFactor, kind_.spareSampleRows);
        ShowTags(analysis_->Tags, analysis_->Data);
        FillSignalColumns(analysis_->Signals, 5, [this](int index) { DeleteSignalClick(index); });
        FillTestChart();
    }
    FillAnalyzePage();
    FillCooldownDrop();
    if (samplePagesRemoved_) return;
    DrawMaxHrLines(test_->MaxHeartRate);
    if (!analysis_->Data.empty()) TagUpDown->setMaximum(analysis_->Data.front().Second);
}

void StoredTestAnalyzeForm::FillTestInformation() {
    if (metricUnits_)
        ShowBodyFields(true, Text(KindText::WeightMetric), Text(KindText::TestWeightMetric),
                       test_->PersonWeight);
    else
        ShowBodyFields(false, Text(KindText::WeightPounds), Text(KindText::TestWeightPounds),
                       test_->PersonWeight);
    TestTypeEdit->setText(ToQString(Text(KindText::TestType)));
    DateOfTestEdit->setText(ToQString(Format::DateTimeWith(test_->Created, "d.M.yyyy H:mm:ss")));
    SupervisorEdit->setText(ToQString(test_->Supervisor));
    AdditionalInfoMemo->setPlainText(ToQString(test_->AdditionalInfo));
    TestMaxHREdit->setText(QString::number(test_->MaxHeartRate));
}

void StoredTestAnalyzeForm::AddTagPoint(int second, const std::string& info) {
    AddTagPointOnSample(second, info, analysis_->Data);
}

void StoredTestAnalyzeForm::FillTestChart() {
    for (QLineSeries* series : {RpmSeries, HeartRateSeries, PowerSeries}) series->clear();
    ClearCooldownArea();
    const std::vector<TestParams::TestData>& samples = analysis_->Data;
    if (test_->Recorded == 0 || samples.empty()) return;
    SetTestChartTimeRange(0, samples.front().Second);
    QList<QPointF> rpm, heartRate, power;
    for (auto sample = samples.rbegin(); sample != samples.rend(); ++sample) {
        const double x = sample->Second;
        rpm.append(QPointF(x, sample->Rpm));
        heartRate.append(QPointF(x, sample->HeartRate));
        power.append(QPointF(x, sample->Power * kind_.powerFactor));
    }
    RpmSeries->replace(rpm);
    HeartRateSeries->replace(heartRate);
    PowerSeries->replace(power);
    if (const auto band = analyze_frame::CooldownAfter(test_->AdditionalInfo, samples, MainPhaseEnd()))
        SetCooldownArea(band->start, band->end, TestChartLeftAxis()->max());
}

void StoredTestAnalyzeForm::FillResults() {
    if (analysis_->VO2lmin == 0) {
        ClassifyEdit->setText(ToQString(Text(KindText::OutOfTable)));
        VO2lminEdit->clear();
        VO2mlkgminEdit->clear();
        return;
    }
    ClassifyEdit->setText(ToQString(analysis_->ClassText));
    const int classNumber = analysis_->ClassNumber;
    if (classNumber >= 0 && classNumber < static_cast<int>(ClassColors.size()))
        SetClassColour(ClassColors[static_cast<size_t>(classNumber)]);
    VO2lminEdit->setText(ToQString(Format::Fixed(analysis_->VO2lmin, 2)));
    VO2mlkgminEdit->setText(ToQString(Format::Fixed(analysis_->VO2mlkgmin, 2)));
}

void StoredTestAnalyzeForm::FillCooldownDrop() {
    const auto band = analyze_frame::CooldownAfter(test_->AdditionalInfo, analysis_->Data, MainPhaseEnd());
    CooldownDropLabel->setVisible(band.has_value());
    HRDropEdit->setVisible(band.has_value());
    HRDropEdit->setText(band ? QString::number(band->drop) : QString());
}

void StoredTestAnalyzeForm::RemoveSamplePages() {
    if (test_->Recorded == 0) {
        // The pages leave the window; their controls stay, unseen, for the
        // base's tag editor and font handling.
        for (QWidget* page : {TestDataTabSheet, TestGraphTabSheet}) {
            const int index = AnalyzePageControl->indexOf(page);
            if (index >= 0) AnalyzePageControl->removeTab(index);
            page->hide();
        }
        samplePagesRemoved_ = true;
    }
    AnalyzePageControl->setCurrentWidget(AnalyzeTabSheet);
}

std::string StoredTestAnalyzeForm::TestChartAxisLabel(double value) const {
    return analyze_frame::TestChartAxisLabelText(Format::Float(value));
}

std::vector<std::string> StoredTestAnalyzeForm::SampleColumnTexts(int column) const {
    std::vector<std::string> texts;
    const int samples = static_cast<int>(analysis_->Data.size());
    for (int row = 1; row <= samples; ++row)
        texts.push_back(grid_cells::Cell(*TestDataStringGrid, column, row));
    return texts;
}

// ---- editing ----

void StoredTestAnalyzeForm::SaveBitBtnClick() {
    const auto second = EditorSecond(analysis_->Data);
    if (!second) return;
    if (!SaveTagAt(data_, analysis_->Tags, kind_.tableName, test_->Created, *second, TagUpDown->value()) ||
        !kind_.memoShowsStoredTag)
        return;
    const auto saved = std::find_if(analysis_->Tags.begin(), analysis_->Tags.end(),
                                    [&](const TestTag& tag) { return tag.Seconds == *second; });
    if (saved == analysis_->Tags.end()) return;
    // The grid already holds the stored form; the buttons stay as the save left them.
    const QSignalBlocker blocker(TagInfoMemo);
    TagInfoMemo->setPlainText(ToQString(saved->Info));
}

void StoredTestAnalyzeForm::RemoveBitBtnClick() {
    const auto second = EditorSecond(analysis_->Data);
    if (!second) return;
    RemoveTagAt(data_, analysis_->Tags, *second, TagUpDown->value());
}

void StoredTestAnalyzeForm::AddSignalItemClick() {
    if (analysis_->Data.empty()) return;
    if (!RunAddSignalDialog(analysis_->Data.front().Second, kind_.tableName, test_->Created)) return;
    analysis_->LoadSignals();
    ShowTest();
}

void StoredTestAnalyzeForm::DeleteSignalClick(int index) {
    if (DeleteSignalAt(data_, analysis_->Signals, index)) ShowTest();
}

// ---- print and export ----

QSize StoredTestAnalyzeForm::AnalyzeChartPictureSize(const report::ImageItem& picture) const {
    return chart_kit::PictureSizeFor(picture.box.width, picture.box.height);
}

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
    if (!PrintBuiltReport([this] { return BuildReport(); }))
        UserPrompts::Instance().ShowMessage(Text(KindText::NoPrinter));
}

bool StoredTestAnalyzeForm::CopyToClipboard() {
    QGuiApplication::clipboard()->setText(ToQString(ClipboardText()));
    return true;
}
