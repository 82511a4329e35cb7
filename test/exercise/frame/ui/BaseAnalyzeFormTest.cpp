#include <gtest/gtest.h>

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLineEdit>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTableWidget>
#include <QValueAxis>

#include "base/Paths.h"
#include "config/TextCtrl.h"
#include "data/TestTag.h"
#include "exercise/frame/AnalyzeReport.h"
#include "exercise/frame/ui/BaseAnalyzeForm.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "support/ui/RecordingMainWindow.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/WidgetShots.h"

namespace {

// The smallest analysis window: the base as a kind's window sees it.
class PlainAnalyzeForm : public TBaseAnalyzeForm {
public:
    explicit PlainAnalyzeForm(MainWindowAccess* mainWindow = nullptr) : TBaseAnalyzeForm(mainWindow, nullptr) {}
    bool CopyToClipboard() override {
        ++exports;
        return true;
    }
    void PrintReport() override { ++prints; }
    std::string TestChartAxisLabel(double value) const override {
        const int s = static_cast<int>(value);
        return s % 60 == 0 ? std::to_string(s / 60) : "";
    }
    using TBaseAnalyzeForm::FillBorgRows;
    using TBaseAnalyzeForm::FormActivate;

    // Samples of the seconds first.. with a tag text each and a spare row below them.
    void FillSamples(const std::vector<std::string>& tags, int first = 0) {
        std::vector<TestParams::TestData> newestFirst;
        std::vector<TestTag> tagList;
        for (size_t k = tags.size(); k-- > 0;) {
            const int second = first + static_cast<int>(k);
            newestFirst.push_back({second, 120, 0, 0, 60});
            TestTag tag;
            tag.Seconds = second;
            tag.Info = tags[k];
            if (!tag.Info.empty()) tagList.push_back(tag);
        }
        FillSampleRows(newestFirst, 1, 1);
        ShowTags(tagList, newestFirst);
    }
    std::string TagCell(int dataRow) const { return grid_cells::Cell(*TestDataStringGrid, TagColumn(), dataRow + 1); }

    int exports = 0;
    int prints = 0;
};

class BaseAnalyzeFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
    }
};

TEST_F(BaseAnalyzeFormTest, MaxHrLinesSpanTheTimeAxisAndAreReplacedWhenDrawnAgain) {
    PlainAnalyzeForm form;
    form.SetTestChartTimeRange(0, 14);
    form.DrawMaxHrLines(200);
    form.DrawMaxHrLines(200);
    ASSERT_EQ(form.TMaxHRSeries->count(), 2);
    EXPECT_EQ(form.TMaxHRSeries->at(0), QPointF(0, 200));
    EXPECT_EQ(form.TMaxHRSeries->at(1), QPointF(13, 200));
    ASSERT_EQ(form.TSeventyFiveMaxHRSeries->count(), 2);
    EXPECT_EQ(form.TSeventyFiveMaxHRSeries->at(0), QPointF(0, 150));
    EXPECT_EQ(form.TSeventyFiveMaxHRSeries->at(1), QPointF(13, 150));
    ASSERT_EQ(form.TMaxHRTitleSeries->count(), 1);
    EXPECT_EQ(form.TMaxHRTitleSeries->at(0), QPointF(2, 200));
    ASSERT_EQ(form.TSeventyFiveMaxHRTitleSeries->count(), 1);
    EXPECT_EQ(form.TSeventyFiveMaxHRTitleSeries->at(0), QPointF(2, 150));
    EXPECT_EQ(TBaseAnalyzeForm::LineLabel(form.TMaxHRTitleSeries), "Max HR");
    EXPECT_EQ(TBaseAnalyzeForm::LineLabel(form.TSeventyFiveMaxHRTitleSeries), "75 % of Max HR");
    // The title points stay out of the legend.
    for (QAbstractSeries* title : {static_cast<QAbstractSeries*>(form.TMaxHRTitleSeries),
                                   static_cast<QAbstractSeries*>(form.TSeventyFiveMaxHRTitleSeries)})
        for (QLegendMarker* marker : form.TestChartChart()->legend()->markers(title))
            EXPECT_FALSE(marker->isVisible());
}

TEST_F(BaseAnalyzeFormTest, AnUnsavedTagEditIsUndoneWhenAnotherRowIsPicked) {
    PlainAnalyzeForm form;
    form.FillSamples({"", "", "", "", "", "old five", "", "\r\n"});
    form.TagUpDown->setValue(5);
    EXPECT_EQ(form.TagInfoMemo->toPlainText(), "old five");
    EXPECT_FALSE(form.SaveBitBtn->isEnabled());
    EXPECT_TRUE(form.RemoveBitBtn->isEnabled());
    EXPECT_EQ(form.TestDataStringGrid->currentRow(), 5);

    form.TagInfoMemo->setPlainText("  new five\n");
    EXPECT_EQ(form.TagCell(5), "new five");
    EXPECT_TRUE(form.SaveBitBtn->isEnabled());

    form.TagUpDown->setValue(6);
    EXPECT_EQ(form.TagCell(5), "old five");
    EXPECT_EQ(form.TagInfoMemo->toPlainText(), "");
    EXPECT_FALSE(form.SaveBitBtn->isEnabled());
    EXPECT_FALSE(form.RemoveBitBtn->isEnabled());

    // A cell holding only a line break counts as empty; picking a row in the grid moves the up-down.
    form.TestDataStringGrid->setCurrentCell(7, 2);
    EXPECT_EQ(form.TagUpDown->value(), 7);
    EXPECT_EQ(form.TagTimeEdit->text(), "7");
    EXPECT_FALSE(form.RemoveBitBtn->isEnabled());
    EXPECT_EQ(form.TagEditor().SelectedRow(), 7);

    // An edit saved by the derived window stays when the row is left.
    form.TestDataStringGrid->setCurrentCell(1, 0);
    form.TagInfoMemo->setPlainText("saved one");
    form.SetSelectedTagCell("saved one", 1);
    form.TagUpDown->setValue(2);
    EXPECT_EQ(form.TagCell(1), "saved one");

    // A second past the samples is the last sample's; the spare row below it
    // has nothing to tag and leaves the editor there.
    form.TagUpDown->setValue(50);
    EXPECT_EQ(form.TagUpDown->value(), 7);
    EXPECT_EQ(form.TagEditor().SelectedRow(), 7);
    form.TestDataStringGrid->setCurrentCell(8, 0);
    EXPECT_EQ(form.TagUpDown->value(), 7);
    EXPECT_EQ(form.TagEditor().SelectedRow(), 7);
    form.TagInfoMemo->setPlainText("seven");
    EXPECT_EQ(form.TagCell(7), "seven");
    EXPECT_EQ(form.TagCell(8), "");
}

// A test that began after second 0 shows its first sample's second, not the row.
TEST_F(BaseAnalyzeFormTest, TheUpDownOfATestThatBeganLaterStartsAtItsFirstSample) {
    PlainAnalyzeForm form;
    form.FillSamples({"", "six", ""}, 5);
    EXPECT_EQ(form.TagTimeEdit->text(), "5");
    EXPECT_EQ(form.TagUpDown->minimum(), 5);
    EXPECT_EQ(form.TagUpDown->maximum(), 7);
    form.TagUpDown->stepBy(1);
    EXPECT_EQ(form.TagTimeEdit->text(), "6");
    EXPECT_EQ(form.TagInfoMemo->toPlainText(), "six");
    EXPECT_EQ(form.TestDataStringGrid->currentRow(), 1);
    form.TagUpDown->setValue(0);
    EXPECT_EQ(form.TagTimeEdit->text(), "5");
    EXPECT_EQ(form.TestDataStringGrid->currentRow(), 0);
}

// Without a sample there is no second to tag: the up-down stays at 0 and a
// typed text offers no Save that could not store it.
TEST_F(BaseAnalyzeFormTest, WithoutSamplesNothingCanBeSaved) {
    PlainAnalyzeForm form;
    form.FillSamples({});
    EXPECT_EQ(form.TagUpDown->minimum(), 0);
    EXPECT_EQ(form.TagUpDown->maximum(), 0);
    form.TagUpDown->stepUp();
    EXPECT_EQ(form.TagTimeEdit->text(), "0");
    form.TagInfoMemo->setPlainText("nowhere");
    EXPECT_FALSE(form.SaveBitBtn->isEnabled());
}

TEST_F(BaseAnalyzeFormTest, BorgRowsGetTheirExplanationFromTheValue) {
    PlainAnalyzeForm form;
    QTableWidget& grid = *form.BorgStringGrid;
    EXPECT_EQ(grid_cells::RowCount(grid), 9);
    EXPECT_EQ(grid_cells::Cell(grid, 0, 0), "Minute");
    EXPECT_EQ(grid_cells::Cell(grid, 2, 0), "Explanation");
    const auto row = [&](int r, const std::string& minute, const std::string& value) {
        grid_cells::SetCell(grid, 0, r, minute);
        grid_cells::SetCell(grid, 1, r, value);
        return grid_cells::Cell(grid, 2, r);
    };
    EXPECT_EQ(row(1, "3", "13"), "Somewhat hard");
    EXPECT_EQ(row(2, "4", "0"), "");
    EXPECT_EQ(row(3, "5", "21"), "");
    EXPECT_EQ(row(4, "6", "x"), "");
    EXPECT_EQ(row(5, "7", "8"), "");  // a value without a text of its own
    EXPECT_EQ(form.BorgExplanations().size(), 15u);
}

TEST_F(BaseAnalyzeFormTest, TheLastActivatedWindowOwnsPrintAndExportUntilOneCloses) {
    RecordingMainWindow main;
    auto* first = new PlainAnalyzeForm(&main);
    QPointer<PlainAnalyzeForm> second = new PlainAnalyzeForm(&main);
    first->FormActivate();
    EXPECT_TRUE(main.printEnabled);
    EXPECT_TRUE(main.exportEnabled);
    second->FormActivate();
    EXPECT_EQ(main.handlersOf, second.data());
    main.printHandler(nullptr);
    EXPECT_TRUE(main.exportHandler());
    EXPECT_EQ(second->prints, 1);
    EXPECT_EQ(second->exports, 1);
    EXPECT_EQ(first->prints, 0);

    first->FormActivate();
    second->show();
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull()) << "a closed analysis window deletes itself";
    EXPECT_FALSE(main.printEnabled);
    EXPECT_FALSE(main.exportEnabled);
    delete first;
}

TEST_F(BaseAnalyzeFormTest, TimeAxisLabelsAndZoomFollowTheRange) {
    PlainAnalyzeForm form;
    form.resize(800, 600);
    form.AnalyzePageControl->setCurrentWidget(form.TestGraphTabSheet);
    form.show();
    QCoreApplication::processEvents();
    form.SetTestChartTimeRange(0, 390);
    QStringList labels = form.TestChartBottomAxis()->categoriesLabels();
    EXPECT_EQ(labels.first(), "0");
    EXPECT_EQ(labels.last(), "6");
    EXPECT_DOUBLE_EQ(form.TestChartTimeMax(), 390);

    QChart& chart = *form.TestChartChart();
    const QRectF plot = chart.plotArea();
    // The upper half of the left part of the plot area.
    form.TestChartZoom(QRectF(plot.left(), plot.top(), plot.width() / 2, plot.height() / 2));
    EXPECT_NEAR(form.TestChartTimeMax(), 195, 0.5);
    EXPECT_NEAR(form.TestChartLeftAxis()->min(), (1 + 220) / 2.0, 0.5);
    EXPECT_NEAR(form.TestChartLeftAxis()->max(), 220, 0.5);
    EXPECT_NEAR(form.TestChartRightAxis()->min(), 700, 1);
    EXPECT_NEAR(form.TestChartRightAxis()->max(), 1400, 1);
    labels = form.TestChartBottomAxis()->categoriesLabels();
    EXPECT_EQ(labels.last(), "3");
}

TEST_F(BaseAnalyzeFormTest, TagPointsCarryTheirOwnLabelsAsMarks) {
    PlainAnalyzeForm form;
    form.resize(800, 600);
    form.AnalyzePageControl->setCurrentWidget(form.TestGraphTabSheet);
    form.show();
    form.SetTestChartTimeRange(0, 300);
    form.TagSeries->Add(60, 120, "start");
    form.TagSeries->Add(200, 140, "end");
    EXPECT_TRUE(form.TagSeries->Marks().empty());
    form.ShowTagsCheckBox->setChecked(true);
    ASSERT_EQ(form.TagSeries->Marks().size(), 2u);
    EXPECT_EQ(form.TagSeries->Marks()[1]->text(), "end");
    form.TagSeries->RemoveAtX(60);
    ASSERT_EQ(form.TagSeries->Count(), 1);
    EXPECT_EQ(form.TagSeries->Label(0), "end");
    EXPECT_EQ(form.TagSeries->Point(0), QPointF(200, 140));
    form.ShowTagsCheckBox->setChecked(false);
    EXPECT_TRUE(form.TagSeries->Marks().empty());
}

TEST_F(BaseAnalyzeFormTest, TheTestChartGoesIntoTheGraphPageOfAReport) {
    PlainAnalyzeForm form;
    form.HeartRateSeries->append(0, 100);
    form.HeartRateSeries->append(100, 150);
    report::Report report("Plain");
    report.AddPage();
    form.PutChartIntoReport(report);  // no graph page: nothing happens
    EXPECT_EQ(report.PageCount(), 1);

    analyze_report::AddTestGraphPage(report);
    ASSERT_TRUE(TBaseAnalyzeForm::FindReportPage(report, "TestGraphPage"));
    form.PutChartIntoReport(report);
    report::ImageItem* image =
        TBaseAnalyzeForm::FindReportImage(*TBaseAnalyzeForm::FindReportPage(report, "TestGraphPage"), "TestGraphBitmap");
    ASSERT_TRUE(image);
    const QImage picture = QImage::fromData(image->png.data(), static_cast<int>(image->png.size()), "PNG");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(1000, 750));
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::white)) << "the chart is printed on white";
    picture.save(QString(TESVAL_TEST_ARTIFACTS_DIR) + "/base-analyze-report-chart.png");
    EXPECT_FALSE(TBaseAnalyzeForm::FindReportPage(report, "BaseAnalyzePage"));

    TBaseAnalyzeForm::SetTranslatedReportParam(report, "MaxHRText", TextCtrl::Instance().GetText("BaseAnalyze", "PhoneText"));
    EXPECT_EQ(report.Parameter("MaxHRText"), "Phone:");
}

TEST_F(BaseAnalyzeFormTest, PagesAndCaptionsFitAt9And12Points) {
    PlainAnalyzeForm form;
    form.FillSamples({"a", "b"});
    for (QWidget* page : {form.GeneralInformationTabSheet, form.AnalyzeTabSheet, form.TestDataTabSheet,
                          form.TestGraphTabSheet}) {
        form.AnalyzePageControl->setCurrentWidget(page);
        const std::string name = "base-analyze-" + page->objectName().toStdString();
        for (const auto& shot : widget_shots::ShootAtFontSizes(form, name, QSize(662, 408)))
            EXPECT_TRUE(shot.clipped.empty()) << name << " at " << shot.pointSize << " pt: " << shot.clipped.front();
    }
    EXPECT_EQ(form.AnalyzePageControl->tabText(0), "General Information");
    EXPECT_EQ(form.SexRadioGroup->Item(1)->text(), "Female");
}

TEST_F(BaseAnalyzeFormTest, TheBorgGridShowsEveryExplanationWholeAt9And12Points) {
    PlainAnalyzeForm form;
    // The longest explanations first, in sight, and more ratings than the grid has rows.
    form.FillBorgRows(true, {6, 20, 7, 19, 13, 15, 9, 17, 11, 12, 14}, 9);
    ASSERT_EQ(grid_cells::Cell(*form.BorgStringGrid, 2, 1), "No exertion at all");
    form.AnalyzePageControl->setCurrentWidget(form.TestDataTabSheet);
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "base-analyze-borg", QSize(662, 408)))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

}  // namespace
