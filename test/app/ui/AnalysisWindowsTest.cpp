// What every stored aerobic test's analysis window does alike, one row per
// window: the report goes to the printer, a failing printer is told in the
// kind's words and leaves the window as it was, without a printer the report
// opens in the preview, and the opener reads the stored test with its samples
// into a window of its own. The windows that draw an average heart-rate curve
// leave the seconds without a heart rate out of it.
#include <gtest/gtest.h>

#include <QChartView>
#include <QCoreApplication>
#include <QLineSeries>
#include <QPointer>
#include <QTabWidget>
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "base/ui/ReportPreviewForm.h"
#include "config/TextCtrl.h"
#include "exercise/astrand/ui/AstrandAnalyzeForm.h"
#include "exercise/manual/ui/ManualAnalyzeForm.h"
#include "exercise/manual/ui/NewManualAnalyzeForm.h"
#include "exercise/protocols/ui/CustomAnalyzeForm.h"
#include "exercise/protocols/ui/RampAnalyzeForm.h"
#include "exercise/pwc/ui/PWCAnalyzeForm.h"
#include "exercise/who_ymca/ui/WHOAnalyzeForm.h"
#include "exercise/who_ymca/ui/YmcaAnalyzeForm.h"
#include "support/ui/AnalysisWindowFixture.h"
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

template <class Row>
class AnalysisWindows : public AnalysisWindowFixture<typename Row::Form, typename Row::Record> {};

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

// The "Average Heart Rate" curve of the windows that draw one: each point is
// the mean of the seconds of its group of ten that read a heart rate, and a
// group where fewer than five did draws none. A stage at 150 bpm whose belt
// lost contact seven times, never more than five times in a group, draws
// every point at 150 bpm; the group that lost six seconds draws no point.
template <class Row>
class AverageHeartRateCurve : public AnalysisWindowFixture<typename Row::Form, typename Row::Record> {};

using CurveRows = ::testing::Types<PwcRow, AstrandRow, CustomRow, ManualRow, OlderManualRow>;
TYPED_TEST_SUITE(AverageHeartRateCurve, CurveRows);

QLineSeries* AverageHeartRateSeries(TPWCAnalyzeForm& w) { return w.AnalyzeHRSeries; }
QLineSeries* AverageHeartRateSeries(TAstrandAnalyzeForm& w) { return w.AnalyzeHRSeries; }
QLineSeries* AverageHeartRateSeries(TCustomAnalyzeForm& w) { return w.AverageHRSeries; }
QLineSeries* AverageHeartRateSeries(ManualAnalysisWindow& w) { return w.AverageHRSeries; }

// A PWC test draws its samples over its stages' time.
void GiveStages(CIxoPWC& test) { test.TimePeriod = 120; }
template <class Record>
void GiveStages(Record&) {}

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
