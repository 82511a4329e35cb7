// What every stored aerobic test's analysis window does alike, one row per
// window: the report goes to the printer, a failing printer is told in the
// kind's words and leaves the window as it was, without a printer the report
// opens in the preview, and the opener reads the stored test with its samples
// into a window of its own. A second whose belt read no heart rate is a gap in
// every window's sample grid, heart-rate curves and clipboard text, and the
// windows that draw an average heart-rate curve leave it out of that; a tag on
// such a second stays a tag. A tag at a second without a sample is seen and
// kept at its own second without a grid row, and only a window that saves
// tags takes typing into its Tag box. A window closed with its tags shown
// goes alone. A test that read no heart rate still draws every tag, in the
// window and in the report's test graph.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QValueAxis>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/FormatSettings.h"
#include "base/ui/ReportPreviewForm.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "exercise/astrand/ui/AstrandAnalyzeForm.h"
#include "exercise/frame/AnalyzeReport.h"
#include "exercise/frame/ui/GridCells.h"
#include "exercise/frame/ui/LabelledPointSeries.h"
#include "exercise/manual/ui/ManualAnalyzeForm.h"
#include "exercise/manual/ui/NewManualAnalyzeForm.h"
#include "exercise/protocols/ui/CustomAnalyzeForm.h"
#include "exercise/protocols/ui/RampAnalyzeForm.h"
#include "exercise/pwc/ui/PWCAnalyzeForm.h"
#include "exercise/who_ymca/ui/WHOAnalyzeForm.h"
#include "exercise/who_ymca/ui/YmcaAnalyzeForm.h"
#include "support/AnalysisStore.h"
#include "support/BeltDropouts.h"
#include "support/ui/AnalysisWindowFixture.h"
#include "support/ui/AnalysisWindowInput.h"
#include "support/ui/FakePrinters.h"
#include "support/ui/SeriesPoints.h"

namespace {

using StoredTestOpener = QWidget* (*)(const TestIds&, bool, MainWindowAccess*, CIxoBDataManager&);

// A text as a template argument: the section and key of a window's text.
template <size_t N>
struct WindowTextName {
    constexpr WindowTextName(const char (&s)[N]) { std::copy_n(s, N, text); }
    char text[N];
};

// A window of the suite: its form, its record, its opener and where its
// "no printer" text stands in the language file.
template <class F, class R, StoredTestOpener O, WindowTextName Section, WindowTextName Key>
struct AnalysisWindowRow {
    using Form = F;
    using Record = R;
    static constexpr StoredTestOpener open = O;
    static std::string NoPrinter() { return TextCtrl::Instance().GetText(Section.text, Key.text); }
};

using WhoRow = AnalysisWindowRow<TWHOAnalyzeForm, CIxoWHO, OpenWhoAnalysis, "WHOAnalyzeForm", "_NoPrinter">;
using YmcaRow =
    AnalysisWindowRow<TYmcaAnalyzeForm, CIxoYMCA, OpenYmcaAnalysis, "YmcaAnalyzeForm", "_NoPrinter">;
using AstrandRow = AnalysisWindowRow<TAstrandAnalyzeForm, CIxoAstrand, OpenAstrandAnalysis,
                                     "AstrandAnalyzeForm", "_CantFindPrinter">;
using PwcRow =
    AnalysisWindowRow<TPWCAnalyzeForm, CIxoPWC, OpenPwcAnalysis, "PWCAnalyzeForm", "_CantFindPrinter">;
using CustomRow = AnalysisWindowRow<TCustomAnalyzeForm, CIxoCustom, OpenCustomAnalysis, "CustomAnalyzeForm",
                                    "_PrinterNotFound">;
using IncrementalRow =
    AnalysisWindowRow<TRampAnalyzeForm, CIxoRamp, OpenRampAnalysis, "RampAnalyzeForm", "_NoPrinter">;
using ManualRow = AnalysisWindowRow<TNewManualAnalyzeForm, CIxoManual, OpenManualAnalysis,
                                    "NewManualAnalyzeForm", "_NoPrinter">;
// The older window's texts are fixed, not the language file's.
struct OlderManualRow : AnalysisWindowRow<TManualAnalyzeForm, CIxoManual, OpenOlderManualAnalysis, "", ""> {
    static std::string NoPrinter() { return "Cannot find default printer. \nReport printing aborted."; }
};

// A PWC test draws its samples over its stages' time.
void GiveStages(CIxoPWC& test) { test.TimePeriod = 120; }
template <class Record>
void GiveStages(Record&) {}

template <class Row>
class AnalysisWindows : public AnalysisWindowFixture<typename Row::Form, typename Row::Record> {
protected:
    void TearDown() override {
        opened_.reset();
        AnalysisWindowFixture<typename Row::Form, typename Row::Record>::TearDown();
    }
    // The window the kind's opener builds over the stored test, as the browser
    // opens it; null when it built none of the kind.
    typename Row::Form* OpenStored() {
        opened_.reset(Row::open(this->StoredIds(), true, &this->main, *this->m));
        return dynamic_cast<typename Row::Form*>(opened_.get());
    }

    // The stored test of seconds 0 to 240 that skipped 220, whose belt read
    // nothing at 100 and 150, with tags at 100, 200 and 230, opened as the
    // browser opens it; null when no window of the kind was built.
    typename Row::Form* OpenSkippingSecond220() {
        auto& samples = this->test.Data;
        samples.clear();
        for (int s = 240; s >= 0; --s)
            if (s != 220) samples.push_back({s, s == 100 || s == 150 ? 0 : 100 + s / 10, 100, 0, 60});
        GiveStages(this->test);
        this->StoreTest();
        this->AddTag(this->test, Table(), 100, "lost");
        this->AddTag(this->test, Table(), 200, "read");
        this->AddTag(this->test, Table(), 230, "after");
        if (this->HasFatalFailure()) return nullptr;
        return OpenStored();
    }
    // The stored test of samples at 1 to 9 and 11 to 20 (heart rate 100 +
    // second) with a signal of a value per sample, whose tags lie at 0 before
    // the first sample, at 10 in the skip and at 25 after the newest sample,
    // as the run's tag window stamps them by its own clock, and at 5 on a
    // sample; opened as the browser opens it, null when no window was built.
    typename Row::Form* OpenWithTagsWithoutSamples() {
        auto& samples = this->test.Data;
        samples.clear();
        for (int s = 20; s >= 1; --s)
            if (s != 10) samples.push_back({s, 100 + s, 100, 0, 60});
        GiveStages(this->test);
        this->StoreTest();
        for (size_t i = 0; i < samples.size(); ++i) signalValues.push_back(0.5 + static_cast<double>(i));
        analysis_store::StoreSignal(*this->m, this->test.Created, Table(), "EMG", signalValues);
        this->AddTag(this->test, Table(), 0, "before");
        this->AddTag(this->test, Table(), 10, "gap");
        this->AddTag(this->test, Table(), 25, "after");
        this->AddTag(this->test, Table(), 5, "five");
        if (this->HasFatalFailure()) return nullptr;
        return OpenStored();
    }
    static std::string Table() { return TestKindOf<typename Row::Record>::table; }
    std::vector<double> signalValues;
    // The stored tags as "second:text", sorted.
    std::vector<std::string> StoredTags() const {
        std::vector<std::string> tags = analysis_store::StoredTags(*this->m, this->test.Created, Table());
        std::sort(tags.begin(), tags.end());
        return tags;
    }

private:
    std::unique_ptr<QWidget> opened_;
};

using Rows = ::testing::Types<WhoRow, YmcaRow, AstrandRow, PwcRow, CustomRow, IncrementalRow, ManualRow,
                              OlderManualRow>;
TYPED_TEST_SUITE(AnalysisWindows, Rows);

TYPED_TEST(AnalysisWindows, TheReportGoesToThePrinter) {
    auto& w = this->Open();
    FakePrinters printers({"Office"}, this->dir.path());
    w.PrintReport();
    EXPECT_EQ(printers.jobs.size(), 1u);
    EXPECT_TRUE(this->prompts.Texts().empty());
}

// A printer that fails while printing is told in the kind's words; the window
// stays as it was.
TYPED_TEST(AnalysisWindows, AFailingPrinterIsToldAndLeavesTheWindow) {
    auto& w = this->Open();
    const QString title = w.windowTitle();
    const int pages = w.AnalyzePageControl->count();
    QWidget* chartParent = w.AnalyzeChart->parentWidget();
    {
        ThrowingPrinters broken;
        w.PrintReport();
    }
    const std::vector<std::string> texts = this->prompts.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], TypeParam::NoPrinter());
    EXPECT_EQ(w.windowTitle(), title);
    EXPECT_EQ(w.AnalyzePageControl->count(), pages);
    EXPECT_EQ(w.AnalyzeChart->parentWidget(), chartParent);
    EXPECT_TRUE(w.template findChildren<TReportPreviewForm*>().isEmpty());

    FakePrinters printers({"Office"}, this->dir.path());
    w.PrintReport();
    EXPECT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(this->prompts.Texts().size(), 1u);
}

// Without a printer the report opens in the preview beside the window, whose
// Make PDF saves it; nothing is told about a printer.
TYPED_TEST(AnalysisWindows, WithoutAPrinterTheReportOpensInThePreview) {
    auto& w = this->Open();
    FakePrinters none({}, this->dir.path());
    w.PrintReport();
    EXPECT_TRUE(this->prompts.Texts().empty());
    const QList<TReportPreviewForm*> previews = w.template findChildren<TReportPreviewForm*>();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_TRUE(previews[0]->isVisible());
    EXPECT_FALSE(previews[0]->isModal());
    const report::Report expected = w.BuildReport();
    EXPECT_EQ(previews[0]->ShownReport().Name(), expected.Name());
    EXPECT_EQ(previews[0]->ShownReport().PageCount(), expected.PageCount());
    EXPECT_GE(expected.PageCount(), 1);
}

TYPED_TEST(AnalysisWindows, TheOpenerReadsTheStoredTestWithItsSamplesIntoTheWindowsCopyOnly) {
    this->StoreTest();
    const TestIds ids = this->StoredIds();
    this->Cached()->Data.clear();
    QPointer<QWidget> opened = TypeParam::open(ids, true, &this->main, *this->m);
    auto* form = dynamic_cast<typename TypeParam::Form*>(opened.data());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->TestRecord().Data.size(), static_cast<size_t>(this->kLastSecond + 1));
    EXPECT_TRUE(this->Cached()->Data.empty()) << "not into the cache";
    EXPECT_TRUE(form->testAttribute(Qt::WA_DeleteOnClose));
    form->show();
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opened.isNull());
    EXPECT_EQ(TypeParam::open({ids.kind, ids.personId, ids.testId + 100}, true, &this->main, *this->m),
              nullptr);
}

// The series that draw the samples' heart rates as read: the test chart's, and
// the analysis chart's copy of it where a window has one.
std::vector<QLineSeries*> SampleHeartRateSeries(TBaseAnalyzeForm& w) { return {w.HeartRateSeries}; }
std::vector<QLineSeries*> SampleHeartRateSeries(TPWCAnalyzeForm& w) {
    return {w.HeartRateSeries, w.AnalyzeActualHRSeries};
}
std::vector<QLineSeries*> SampleHeartRateSeries(TAstrandAnalyzeForm& w) {
    return {w.HeartRateSeries, w.AnalyzeActualHRSeries};
}
std::vector<QLineSeries*> SampleHeartRateSeries(TCustomAnalyzeForm& w) {
    return {w.HeartRateSeries, w.HRSeries};
}
std::vector<QLineSeries*> SampleHeartRateSeries(ManualAnalysisWindow& w) {
    return {w.HeartRateSeries, w.HRSeries};
}

// The "Average Heart Rate" series of the windows that draw one, else null.
QLineSeries* AverageHeartRateSeries(TPWCAnalyzeForm& w) { return w.AnalyzeHRSeries; }
QLineSeries* AverageHeartRateSeries(TAstrandAnalyzeForm& w) { return w.AnalyzeHRSeries; }
QLineSeries* AverageHeartRateSeries(TCustomAnalyzeForm& w) { return w.AverageHRSeries; }
QLineSeries* AverageHeartRateSeries(ManualAnalysisWindow& w) { return w.AverageHRSeries; }
QLineSeries* AverageHeartRateSeries(TWHOAnalyzeForm&) { return nullptr; }
QLineSeries* AverageHeartRateSeries(TYmcaAnalyzeForm&) { return nullptr; }
QLineSeries* AverageHeartRateSeries(TRampAnalyzeForm&) { return nullptr; }

// The tab-separated fields of the text's last `count` non-empty lines, each
// line given at least six: every kind ends its clipboard text with a line per
// sample, the second in the second field and the heart rate in the third.
std::vector<std::vector<std::string>> SampleLineCells(const std::string& text, size_t count) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    std::vector<std::vector<std::string>> rows;
    for (size_t i = lines.size() - std::min(count, lines.size()); i < lines.size(); ++i) {
        std::vector<std::string>& cells = rows.emplace_back();
        std::istringstream cellsIn(lines[i]);
        for (std::string cell; std::getline(cellsIn, cell, '\t');) cells.push_back(cell);
        cells.resize(std::max<size_t>(cells.size(), 6));
    }
    return rows;
}

// The second and heart-rate fields of the text's last `count` lines.
std::vector<std::pair<std::string, std::string>> SampleLineFields(const std::string& text, size_t count) {
    std::vector<std::pair<std::string, std::string>> fields;
    for (const std::vector<std::string>& cells : SampleLineCells(text, count))
        fields.emplace_back(cells[1], cells[2]);
    return fields;
}

// A stored test whose belt lost contact for the last seconds of each 20-s
// stretch, the newest second among them: the grid shows "–" in the
// heart-rate cells of exactly those seconds and the reading elsewhere, the
// heart-rate curves leave them out, the clipboard text shows "–" for them, a
// tag there sits on the line joining the readings around them, and the
// average curve still groups the test's seconds ten by ten.
TYPED_TEST(AnalysisWindows, ASecondWithoutAHeartRateIsAGapInTheGridTheCurvesAndTheClipboard) {
    const auto heartRate = LosingContactAtStageEnds([](int second) { return 100 + second / 10; }, 20, 3);
    std::vector<int> lost;
    for (auto& sample : this->test.Data) {
        sample.HeartRate = heartRate(sample.Second);
        if (sample.HeartRate == 0) lost.insert(lost.begin(), sample.Second);
    }
    ASSERT_EQ(lost, (std::vector<int>{18, 19, 20, 38, 39, 40, 58, 59, 60}));
    GiveStages(this->test);
    this->StoreTest();
    const std::string table = TestKindOf<typename TypeParam::Record>::table;
    this->AddTag(this->test, table, 10, "read");
    this->AddTag(this->test, table, 19, "lost");
    auto* form = this->OpenStored();
    ASSERT_TRUE(form);
    auto& w = *form;

    std::vector<std::string> cells;
    std::vector<std::pair<std::string, std::string>> lines;
    std::vector<QPointF> curve;
    for (int second = 0; second <= this->kLastSecond; ++second) {
        const bool read = std::find(lost.begin(), lost.end(), second) == lost.end();
        cells.push_back(read ? std::to_string(heartRate(second)) : "–");
        lines.emplace_back(std::to_string(second), cells.back());
        if (read) curve.emplace_back(second, heartRate(second));
    }
    EXPECT_EQ(w.SampleColumnTexts(1), cells);
    for (QLineSeries* series : SampleHeartRateSeries(w))
        EXPECT_EQ(PointsOf(series), curve) << series->name().toStdString();
    const std::string clipboard = static_cast<StoredTestAnalyzeForm&>(w).ClipboardText();
    EXPECT_EQ(SampleLineFields(clipboard, lines.size()), lines);
    // At 19, between 101 at 17 and 102 at 21.
    EXPECT_EQ(TagPointsByX(*w.TagSeries), (std::vector<QPointF>{{10, 101}, {19, 101.5}}));

    if (QLineSeries* average = AverageHeartRateSeries(w)) {
        // Ten seconds a group, each of one heart rate and at least five read.
        std::vector<QPointF> expected;
        for (int group = 0; group < 6; ++group) expected.emplace_back(group * 10 + 4.5, 100 + group);
        EXPECT_EQ(PointsOf(average), expected);
    }
}

// What a window does with tags beyond showing them: the manual windows only
// show them, and the PWC clipboard text carries none.
bool EditsTags(const ManualAnalysisWindow&) { return false; }
bool EditsTags(const StoredTestAnalyzeForm&) { return true; }
bool CopiesTags(const TPWCAnalyzeForm&) { return false; }
bool CopiesTags(const StoredTestAnalyzeForm&) { return true; }

// The tag field of each sample line of a clipboard text by the line's second:
// every kind that copies tags ends a sample line with the tag, in the sixth
// field (after an empty first one).
std::map<std::string, std::string> TagFieldsBySecond(const std::string& text, size_t samples) {
    std::map<std::string, std::string> tags;
    for (const std::vector<std::string>& cells : SampleLineCells(text, samples)) tags[cells[1]] = cells[5];
    return tags;
}

// A stored test whose belt read nothing at seconds 100 and 150, with tags at
// 100 and 200, and at 230 after a second the test skipped (220): each tag
// stands in the grid row of the sample of its second and in that sample's
// clipboard line, and its point sits on the heart-rate curve as drawn, between
// the readings around a gap. Where the window edits tags, the tag at 100 is
// removed and one is saved at 150, each at once in the store, the grid, the
// chart and the clipboard text.
TYPED_TEST(AnalysisWindows, ATagOnASecondWithoutAHeartRateStaysATag) {
    auto* form = this->OpenSkippingSecond220();
    ASSERT_TRUE(form);
    auto& w = *form;
    const auto& samples = this->test.Data;

    const auto expectTags = [&](const std::map<int, std::string>& tags, const std::vector<QPointF>& points,
                                const std::string& when) {
        std::vector<std::string> cells;
        std::map<std::string, std::string> lines;
        for (auto sample = samples.rbegin(); sample != samples.rend(); ++sample) {
            const auto tag = tags.find(sample->Second);
            cells.push_back(tag != tags.end() ? tag->second : "");
            lines[std::to_string(sample->Second)] = cells.back();
        }
        EXPECT_EQ(w.SampleColumnTexts(w.TagColumn()), cells) << when;
        EXPECT_EQ(TagPointsByX(*w.TagSeries), points) << when;
        if (CopiesTags(w)) {
            const std::string clipboard = static_cast<StoredTestAnalyzeForm&>(w).ClipboardText();
            EXPECT_EQ(TagFieldsBySecond(clipboard, samples.size()), lines) << when;
        }
    };
    // 109 at 99 and 110 at 101; 120 at 200; 123 at 230.
    expectTags({{100, "lost"}, {200, "read"}, {230, "after"}}, {{100, 109.5}, {200, 120}, {230, 123}},
               "opened");
    if (!EditsTags(w)) return;

    w.TagUpDown->setValue(100);
    ASSERT_TRUE(w.RemoveBitBtn->isEnabled());
    w.RemoveBitBtn->click();
    EXPECT_EQ(this->StoredTags(), (std::vector<std::string>{"200:read", "230:after"}));
    expectTags({{200, "read"}, {230, "after"}}, {{200, 120}, {230, 123}}, "removed at 100");

    analysis_window::SaveTag(w, 150, "new");
    EXPECT_EQ(this->StoredTags(), (std::vector<std::string>{"150:new", "200:read", "230:after"}));
    // 114 at 149 and 115 at 151.
    expectTags({{150, "new"}, {200, "read"}, {230, "after"}}, {{150, 114.5}, {200, 120}, {230, 123}},
               "saved at 150");

    // Past the skipped second 220, the up-down names the second itself.
    analysis_window::SaveTag(w, 230, "edited");
    EXPECT_EQ(this->StoredTags(), (std::vector<std::string>{"150:new", "200:read", "230:edited"}));
    expectTags({{150, "new"}, {200, "read"}, {230, "edited"}}, {{150, 114.5}, {200, 120}, {230, 123}},
               "edited at 230");
    EXPECT_TRUE(this->prompts.Texts().empty());
}

// The tag up-down of a test that skipped second 220 names the second of the
// sample in its row and steps from row to row across the skip, page steps
// too; it stays between the first and the last sample, and a second without
// a sample goes to the nearest sample's, the earlier of two as near. The grid
// follows it and picking a grid row moves it there. Where the window edits
// tags, Remove and Save act at the second it shows.
TYPED_TEST(AnalysisWindows, TheTagUpDownNamesTheSecondOfItsRow) {
    auto* form = this->OpenSkippingSecond220();
    ASSERT_TRUE(form);
    auto& w = *form;
    QSpinBox& upDown = *w.TagUpDown;
    // The grid row of a sample's second: rows run on where the test skipped.
    const auto gridRow = [](int second) { return second < 220 ? second + 1 : second; };
    const auto expectAt = [&](int second, const std::string& when) {
        EXPECT_EQ(upDown.value(), second) << when;
        EXPECT_EQ(w.TagTimeEdit->text().toStdString(), std::to_string(second)) << when;
        EXPECT_EQ(w.TestDataStringGrid->currentRow() + 1, gridRow(second)) << when;
        EXPECT_EQ(grid_cells::Cell(*w.TestDataStringGrid, 0, gridRow(second)), std::to_string(second)) << when;
    };
    EXPECT_EQ(upDown.minimum(), 0);
    EXPECT_EQ(upDown.maximum(), 240);
    EXPECT_EQ(w.TagTimeEdit->text(), "0") << "opened";

    upDown.setValue(219);
    expectAt(219, "set to 219");
    upDown.stepBy(1);
    expectAt(221, "a step up from 219");
    upDown.stepBy(-1);
    expectAt(219, "a step down from 221");
    upDown.setValue(220);
    expectAt(219, "set to the skipped 220");
    upDown.setValue(215);
    upDown.stepBy(10);
    expectAt(226, "ten rows up from 215");

    upDown.setValue(500);
    expectAt(240, "set past the last sample");
    upDown.stepBy(1);
    expectAt(240, "a step up from the last sample");
    upDown.setValue(-7);
    expectAt(0, "set before the first sample");
    upDown.stepBy(-1);
    expectAt(0, "a step down from the first sample");

    w.TestDataStringGrid->setCurrentCell(gridRow(230) - 1, 2);
    expectAt(230, "the grid row of 230 picked");
    EXPECT_EQ(w.TagInfoMemo->toPlainText(), "after");
    if (!EditsTags(w)) return;

    ASSERT_TRUE(w.RemoveBitBtn->isEnabled());
    w.RemoveBitBtn->click();
    EXPECT_EQ(this->StoredTags(), (std::vector<std::string>{"100:lost", "200:read"}));
    EXPECT_EQ(grid_cells::Cell(*w.TestDataStringGrid, w.TagColumn(), gridRow(230)), "");

    upDown.stepBy(-9);
    expectAt(221, "nine rows down from 230");
    w.TagInfoMemo->setPlainText("across");
    ASSERT_TRUE(w.SaveBitBtn->isEnabled());
    w.SaveBitBtn->click();
    EXPECT_EQ(this->StoredTags(), (std::vector<std::string>{"100:lost", "200:read", "221:across"}));
    EXPECT_EQ(grid_cells::Cell(*w.TestDataStringGrid, w.TagColumn(), gridRow(221)), "across");
    EXPECT_EQ(TagPointsByX(*w.TagSeries), (std::vector<QPointF>{{100, 109.5}, {200, 120}, {221, 122}}));
    EXPECT_FALSE(w.SaveBitBtn->isEnabled());
    EXPECT_TRUE(w.RemoveBitBtn->isEnabled());
    EXPECT_TRUE(this->prompts.Texts().empty());
}

// Every cell of the grid, the header row included.
std::vector<std::string> GridTexts(const QTableWidget& grid) {
    std::vector<std::string> texts;
    for (int row = 0; row < grid_cells::RowCount(grid); ++row)
        for (int column = 0; column < grid.columnCount(); ++column)
            texts.push_back(grid_cells::Cell(grid, column, row));
    return texts;
}

// A tag whose second has no sample is seen and kept at its own second: it has
// its point on the heart-rate line (level with the nearest reading before the
// first or after the newest sample), inside the test chart's time range, and
// the up-down reaches its second, where no grid row is selected, the Tag box
// shows its text and typing writes no cell (an unsaved edit of the row left
// goes back first). No grid row is added for it, so each signal value stays
// on its sample's row. Where the window edits tags, Save stores the box's
// text at that second and Remove removes the tag and the second from the
// up-down; reopened, every tag is at its own second.
TYPED_TEST(AnalysisWindows, ATagAtASecondWithoutASampleIsSeenAndKeptAtItsSecond) {
    auto* form = this->OpenWithTagsWithoutSamples();
    ASSERT_TRUE(form);
    auto& w = *form;
    QTableWidget& grid = *w.TestDataStringGrid;
    QSpinBox& upDown = *w.TagUpDown;
    const bool editsTags = EditsTags(w);
    const std::vector<std::string> sampleSeconds = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9", "11",
                                                    "12", "13", "14", "15", "16", "17", "18", "19", "20"};
    std::vector<std::string> tagCells(sampleSeconds.size());
    tagCells[4] = "five";
    std::vector<std::string> signalCells;
    for (double value : this->signalValues) signalCells.push_back(Format::Float(value));

    const auto expectShown = [&](const std::vector<QPointF>& points, const std::string& when) {
        std::vector<std::string> secondCells;
        for (int row = 1; row < grid_cells::RowCount(grid); ++row)
            if (const std::string cell = grid_cells::Cell(grid, 0, row); !cell.empty()) secondCells.push_back(cell);
        EXPECT_EQ(secondCells, sampleSeconds) << when << ": a grid row is a sample";
        EXPECT_EQ(w.SampleColumnTexts(w.TagColumn()), tagCells) << when;
        EXPECT_EQ(w.SampleColumnTexts(w.TagColumn() + 1), signalCells) << when;
        EXPECT_EQ(TagPointsByX(*w.TagSeries), points) << when;
        for (const QPointF& point : points) {
            EXPECT_GE(point.x(), w.TestChartTimeMin()) << when << " " << point.x();
            EXPECT_LE(point.x(), w.TestChartTimeMax()) << when << " " << point.x();
        }
    };
    const auto expectAtTag = [&](int second, const QString& text, const std::string& when) {
        EXPECT_EQ(upDown.value(), second) << when;
        EXPECT_EQ(w.TagTimeEdit->text().toStdString(), std::to_string(second)) << when;
        EXPECT_EQ(w.TagInfoMemo->toPlainText(), text) << when;
        EXPECT_EQ(grid.currentRow(), -1) << when;
        EXPECT_TRUE(grid.selectedItems().isEmpty()) << when;
        EXPECT_EQ(w.RemoveBitBtn->isEnabled(), editsTags) << when;
    };
    // 101 at 1; 109 at 9 and 111 at 11; 120 at 20.
    expectShown({{0, 101}, {5, 105}, {10, 110}, {25, 120}}, "opened");
    EXPECT_EQ(upDown.minimum(), 0);
    EXPECT_EQ(upDown.maximum(), 25);
    expectAtTag(0, "before", "opened at 0");
    upDown.stepBy(1);
    EXPECT_EQ(grid.currentRow(), 0) << "the sample of 1";
    upDown.setValue(9);
    upDown.stepBy(1);
    expectAtTag(10, "gap", "a step up from 9");
    upDown.stepBy(1);
    EXPECT_EQ(upDown.value(), 11);
    EXPECT_EQ(grid.currentRow(), 9) << "the sample of 11";
    upDown.stepBy(9);
    EXPECT_EQ(upDown.value(), 20);
    upDown.stepBy(1);
    expectAtTag(25, "after", "a step up from 20");
    upDown.setValue(23);
    expectAtTag(25, "after", "set to 23, nearer to 25 than to 20");

    // Typing at a tag without a sample writes no cell; an edit of the row left
    // goes back first.
    upDown.setValue(9);
    const std::vector<std::string> cells = GridTexts(grid);
    if (editsTags) {
        w.TagInfoMemo->setPlainText("unsaved");
        EXPECT_EQ(grid_cells::Cell(grid, w.TagColumn(), 9), "unsaved");
    }
    upDown.stepBy(1);
    expectAtTag(10, "gap", "a step up from 9 with an unsaved edit");
    QTest::keyClick(w.TagInfoMemo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w.TagInfoMemo, " typed");
    EXPECT_EQ(GridTexts(grid), cells);
    EXPECT_EQ(w.SaveBitBtn->isEnabled(), editsTags);

    if (editsTags) {
        w.SaveBitBtn->click();
        EXPECT_EQ(this->StoredTags(), (std::vector<std::string>{"0:before", "10:gap typed", "25:after", "5:five"}));
        EXPECT_EQ(GridTexts(grid), cells);
        EXPECT_FALSE(w.SaveBitBtn->isEnabled());
        EXPECT_TRUE(w.RemoveBitBtn->isEnabled());
        expectShown({{0, 101}, {5, 105}, {10, 110}, {25, 120}}, "saved at 10");

        w.RemoveBitBtn->click();
        EXPECT_EQ(this->StoredTags(), (std::vector<std::string>{"0:before", "25:after", "5:five"}));
        expectShown({{0, 101}, {5, 105}, {25, 120}}, "removed at 10");
        EXPECT_EQ(upDown.value(), 9) << "the nearest second left, the earlier of two";
        EXPECT_EQ(grid.currentRow(), 8) << "the sample of 9";
        upDown.stepBy(1);
        EXPECT_EQ(upDown.value(), 11) << "10 has left the up-down";

        upDown.setValue(0);
        expectAtTag(0, "before", "back at 0");
        w.RemoveBitBtn->click();
        EXPECT_EQ(this->StoredTags(), (std::vector<std::string>{"25:after", "5:five"}));
        EXPECT_EQ(upDown.minimum(), 1);
        EXPECT_EQ(upDown.value(), 1);
        EXPECT_EQ(grid.currentRow(), 0) << "the sample of 1";
        expectShown({{5, 105}, {25, 120}}, "removed at 0");
        EXPECT_TRUE(this->prompts.Texts().empty());
    }

    // Reopened (the window above is gone), every stored tag is where it was stored.
    auto* reopened = this->OpenStored();
    ASSERT_TRUE(reopened);
    if (editsTags) {
        EXPECT_EQ(TagPointsByX(*reopened->TagSeries), (std::vector<QPointF>{{5, 105}, {25, 120}}));
        EXPECT_EQ(reopened->TagUpDown->minimum(), 1);
    } else {
        EXPECT_EQ(TagPointsByX(*reopened->TagSeries),
                  (std::vector<QPointF>{{0, 101}, {5, 105}, {10, 110}, {25, 120}}));
        reopened->TagUpDown->setValue(10);
        EXPECT_EQ(reopened->TagInfoMemo->toPlainText(), "gap");
    }
    reopened->TagUpDown->setValue(25);
    EXPECT_EQ(reopened->TagInfoMemo->toPlainText(), "after");
    EXPECT_EQ(reopened->TestChartTimeMax(), 25);
}

// The user closes a window whose tags are shown in the test graph, however the
// marks came and went before: the window goes and the program stays (under
// AddressSanitizer a mark deleted twice is a finding).
TYPED_TEST(AnalysisWindows, ClosingWithItsTagsShownEndsOnlyTheWindow) {
    this->StoreTest();
    this->AddTag(this->test, this->Table(), 20, "first");
    this->AddTag(this->test, this->Table(), 40, "second");
    // What happens once the tags are shown; it answers how many marks are drawn then.
    struct Way {
        const char* name;
        std::function<size_t(typename TypeParam::Form&)> then;
    };
    const std::vector<Way> ways = {
        {"shown", [](auto&) -> size_t { return 2; }},
        {"shown, hidden and shown again",
         [](auto& w) -> size_t {
             w.ShowTagsCheckBox->setChecked(false);
             EXPECT_TRUE(w.TagSeries->Marks().empty());
             w.ShowTagsCheckBox->setChecked(true);
             return 2;
         }},
        {"one removed while shown",
         [](auto& w) -> size_t {
             if (!EditsTags(w)) return 2;
             w.TagUpDown->setValue(20);
             EXPECT_TRUE(w.RemoveBitBtn->isEnabled());
             w.RemoveBitBtn->click();
             return 1;
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        QPointer<QWidget> opened = TypeParam::open(this->StoredIds(), true, &this->main, *this->m);
        auto* form = dynamic_cast<typename TypeParam::Form*>(opened.data());
        ASSERT_TRUE(form);
        form->show();
        form->AnalyzePageControl->setCurrentWidget(form->TestGraphTabSheet);
        form->ShowTagsCheckBox->setChecked(true);
        const size_t marks = way.then(*form);
        EXPECT_EQ(form->TagSeries->Marks().size(), marks);
        ASSERT_TRUE(form->testAttribute(Qt::WA_DeleteOnClose));
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(opened.isNull());
    }
}

// Where the report's picture of the test chart draws each tag point and its
// mark: the chart laid out at the picture's size, as the picture lays it out.
struct TagInPicture {
    QPointF point;
    QRectF mark;
};
std::vector<TagInPicture> TagsAtPictureSize(TBaseAnalyzeForm& w, QSize size) {
    QChart& chart = *w.TestChartChart();
    const QRectF geometry = chart.geometry();
    chart.setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    std::vector<TagInPicture> tags;
    const auto marks = w.TagSeries->Marks();
    for (int i = 0; i < w.TagSeries->Count(); ++i)
        tags.push_back({chart.mapToPosition(w.TagSeries->Point(i), w.TagSeries->Series()),
                        marks.at(static_cast<size_t>(i))->sceneBoundingRect()});
    chart.setGeometry(geometry);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return tags;
}

// The report's picture of the test chart; null where the report has no test graph.
QImage TestGraphPicture(StoredTestAnalyzeForm& w) {
    report::Report report = w.BuildReport();
    report::Page* page = TBaseAnalyzeForm::FindReportPage(report, analyze_report::kTestGraphPage);
    report::ImageItem* image =
        page ? TBaseAnalyzeForm::FindReportImage(*page, analyze_report::kTestGraphBitmap) : nullptr;
    if (!image) return {};
    return QImage::fromData(image->png.data(), static_cast<int>(image->png.size()), "PNG");
}

// A pixel of the tag points' yellow within `radius` of `at`.
bool TagYellowNear(const QImage& picture, QPointF at, int radius) {
    const QPoint centre = at.toPoint();
    for (int y = centre.y() - radius; y <= centre.y() + radius; ++y)
        for (int x = centre.x() - radius; x <= centre.x() + radius; ++x) {
            if (!picture.valid(x, y)) continue;
            const QColor c = picture.pixelColor(x, y);
            if (c.red() > 220 && c.green() > 220 && c.blue() < 60) return true;
        }
    return false;
}

// A dark pixel inside `box` that the picture without marks does not have.
bool MarkDrawnIn(const QImage& withMarks, const QImage& withoutMarks, QRectF box) {
    const QRect inside = box.toAlignedRect().intersected(withMarks.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(withMarks.pixel(x, y)) < 100 && withMarks.pixel(x, y) != withoutMarks.pixel(x, y))
                return true;
    return false;
}

// Sets the report type for the scope: 1 adds the test graph page.
class ScopedReportType {
public:
    explicit ScopedReportType(int type) : previous_(Settings::Instance().ReportType) {
        Settings::Instance().ReportType = type;
    }
    ~ScopedReportType() { Settings::Instance().ReportType = previous_; }
    ScopedReportType(const ScopedReportType&) = delete;
    ScopedReportType& operator=(const ScopedReportType&) = delete;

private:
    int previous_;
};

// The older manual window's report has no test graph.
bool ReportShowsTheTestGraph(const TManualAnalyzeForm&) { return false; }
bool ReportShowsTheTestGraph(const StoredTestAnalyzeForm&) { return true; }

// A test whose belt read no heart rate at all, or that has no sample, still
// shows each stored tag: its point stands at its second at the foot of the
// left axis as the window sets it, inside the plot, and its mark shows when
// the tags are ticked, in the window and in the report's test graph. A tag
// saved or edited in the tag editor, while the chart is zoomed in, stands
// there too, not at the foot of the zoomed view.
TYPED_TEST(AnalysisWindows, EveryTagOfATestWithoutAHeartRateIsDrawnInsideThePlot) {
    struct Case {
        const char* what;
        bool samples;
        std::map<int, std::string> stored;
        // Saved in the editor where the window saves tags: a new tag, or a stored one's new text.
        std::map<int, QString> saved;
        std::vector<std::string> storedAfterSaving;  // "second:text", sorted
    };
    const std::vector<Case> cases = {
        {"a belt that read nothing",
         true,
         {{0, "first"}, {30, "middle"}, {60, "newest"}, {70, "after the newest sample"}},
         {{45, "saved"}, {30, "edited"}, {70, "edited after"}},
         {"0:first", "30:edited", "45:saved", "60:newest", "70:edited after"}},
        {"no sample", false, {{7, "seven"}}, {{7, "edited"}}, {"7:edited"}},
    };
    const ScopedReportType graphs(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        this->test.Created += 1;
        for (auto& sample : this->test.Data) sample.HeartRate = 0;
        if (!c.samples) this->test.Data.clear();
        GiveStages(this->test);
        this->StoreTest();
        for (const auto& [second, info] : c.stored) this->AddTag(this->test, this->Table(), second, info);
        auto* form = this->OpenStored();
        ASSERT_TRUE(form);
        auto& w = *form;
        w.resize(900, 700);
        w.show();
        w.AnalyzePageControl->setCurrentWidget(w.TestGraphTabSheet);
        w.ShowTagsCheckBox->setChecked(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const double foot = w.TestChartLeftAxis()->min();

        const auto expectDrawn = [&](const std::set<int>& seconds, const std::string& when) {
            std::vector<QPointF> points;
            for (int second : seconds) points.emplace_back(second, foot);
            EXPECT_EQ(TagPointsByX(*w.TagSeries), points) << when;
            QChart& chart = *w.TestChartChart();
            const auto marks = w.TagSeries->Marks();
            ASSERT_EQ(marks.size(), static_cast<size_t>(w.TagSeries->Count())) << when;
            for (int i = 0; i < w.TagSeries->Count(); ++i) {
                const QPointF point = w.TagSeries->Point(i);
                EXPECT_TRUE(chart.plotArea().contains(chart.mapToPosition(point, w.TagSeries->Series())))
                    << when << ": the point at " << point.x();
                EXPECT_TRUE(marks[static_cast<size_t>(i)]->isVisible())
                    << when << ": the mark at " << point.x();
                EXPECT_FALSE(marks[static_cast<size_t>(i)]->text().isEmpty()) << when;
            }
            if (!ReportShowsTheTestGraph(w)) return;
            const QImage withMarks = TestGraphPicture(w);
            ASSERT_FALSE(withMarks.isNull()) << when;
            w.ShowTagsCheckBox->setChecked(false);
            const QImage withoutMarks = TestGraphPicture(w);
            w.ShowTagsCheckBox->setChecked(true);
            const std::vector<TagInPicture> inPicture = TagsAtPictureSize(w, withMarks.size());
            for (size_t i = 0; i < inPicture.size(); ++i) {
                const double second = w.TagSeries->Point(static_cast<int>(i)).x();
                EXPECT_TRUE(TagYellowNear(withMarks, inPicture[i].point, 3))
                    << when << ": the report's point at " << second;
                EXPECT_TRUE(MarkDrawnIn(withMarks, withoutMarks, inPicture[i].mark))
                    << when << ": the report's mark at " << second;
            }
        };
        std::set<int> seconds;
        for (const auto& tag : c.stored) seconds.insert(tag.first);
        expectDrawn(seconds, "opened");
        if (!EditsTags(w)) continue;

        // Saved while the chart shows the upper half of its left axis.
        QChart& chart = *w.TestChartChart();
        const QRectF plot = chart.plotArea();
        w.TestChartZoom(QRectF(plot.left(), plot.top(), plot.width(), plot.height() / 2));
        ASSERT_GT(w.TestChartLeftAxis()->min(), foot + 50);
        for (const auto& [second, info] : c.saved) {
            analysis_window::SaveTag(w, second, info);
            seconds.insert(second);
        }
        chart.zoomReset();
        expectDrawn(seconds, "saved in the editor");
        EXPECT_EQ(this->StoredTags(), c.storedAfterSaving);
        EXPECT_TRUE(this->prompts.Texts().empty());
    }
}

// Typed keys and a paste go into the Tag cell of the row only where the window
// saves tags; a window that only shows tags keeps its Tag box read-only.
TYPED_TEST(AnalysisWindows, KeysTypedIntoTheTagBoxReachTheCellOnlyWhereTagsAreSaved) {
    this->StoreTest();
    this->AddTag(this->test, this->Table(), 30, "stored");
    auto* form = this->OpenStored();
    ASSERT_TRUE(form);
    auto& w = *form;
    w.TagUpDown->setValue(30);
    ASSERT_EQ(w.TagInfoMemo->toPlainText(), "stored");
    const QString clipboard = QApplication::clipboard()->text();
    QApplication::clipboard()->setText(" pasted");
    QTest::keyClick(w.TagInfoMemo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w.TagInfoMemo, " typed");
    QTest::keyClick(w.TagInfoMemo, Qt::Key_V, Qt::ControlModifier);
    QApplication::clipboard()->setText(clipboard);
    const std::string cell = grid_cells::Cell(*w.TestDataStringGrid, w.TagColumn(), 31);
    EXPECT_EQ(w.TagInfoMemo->isReadOnly(), !EditsTags(w));
    if (EditsTags(w)) {
        EXPECT_EQ(cell, "stored typed pasted");
        EXPECT_TRUE(w.SaveBitBtn->isEnabled());
    } else {
        EXPECT_EQ(cell, "stored");
        EXPECT_EQ(w.TagInfoMemo->toPlainText(), "stored");
        EXPECT_FALSE(w.SaveBitBtn->isEnabled());
    }
}

// The "Average Heart Rate" curve of the windows that draw one: each point is
// the mean of the seconds of its group of ten that read a heart rate, and a
// group where fewer than five did draws none. A stage at 150 bpm whose belt
// lost contact seven times, never more than five times in a group, draws
// every point at 150 bpm; the group that lost six seconds draws no point.
template <class Row>
class AverageHeartRateCurve : public AnalysisWindowFixture<typename Row::Form, typename Row::Record> {};

using CurveRows = ::testing::Types<PwcRow, AstrandRow, CustomRow, ManualRow, OlderManualRow>;
TYPED_TEST_SUITE(AverageHeartRateCurve, CurveRows);

TYPED_TEST(AverageHeartRateCurve, LeavesTheSecondsWithoutAHeartRateOut) {
    // Five in the first ten seconds, two in the third ten, six in the fifth.
    const std::vector<int> lost = {1, 3, 5, 7, 9, 22, 27, 40, 41, 42, 43, 44, 49};
    auto& data = this->test.Data;
    data.clear();
    for (int s = 119; s >= 0; --s) {
        const bool read = std::find(lost.begin(), lost.end(), s) == lost.end();
        data.push_back({s, read ? 150 : 0, 100, 0, 60});
    }
    GiveStages(this->test);
    auto& w = this->Open();
    std::vector<QPointF> expected;
    for (int group = 0; group < 12; ++group)
        if (group != 4) expected.emplace_back(group * 10 + 4.5, 150);
    EXPECT_EQ(PointsOf(AverageHeartRateSeries(w)), expected);
}

}  // namespace
