// The Wingate analysis window over single-bout tests stored through the data
// manager: what it shows in either units, the limit lines on the shown
// chart, a test whose analysis failed, export, the report, and screenshots.
#include "anaerobic/analysis/ui/TesvalZorqWingateAnalysisForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QValueAxis>
#include <algorithm>
#include <string>
#include <vector>
#include <cmath>
#include <filesystem>

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/WingateDisplay.h"
#include "anaerobic/analysis/ZorqClosedFormBouts.h"
#include "anaerobic/analysis/ZorqStoredTestSupport.h"
#include "anaerobic/export/TestDataExporter.h"
#include "anaerobic/export/WingateReport.h"
#include "anaerobic/export/ui/ZorqExportForm.h"
#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "base/Paths.h"
#include "base/ui/LongSeries.h"
#include "base/ui/ReportPreviewForm.h"
#include "base/ui/WindowContext.h"
#include "config/TextCtrl.h"
#include "data/TestKind.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "support/TempDir.h"
#include "support/ui/PdfPages.h"
#include "support/ui/RecordingMainWindow.h"
#include "support/ui/ScriptedFileDialogs.h"
#include "support/ui/ScriptedModalRunner.h"
#include "support/ui/SprintWindowFixture.h"
#include "support/ui/TabStops.h"
#include "support/ui/WidgetShots.h"

using namespace zorq_test;

namespace {

// Each test runs the same path: Store puts a test in the data manager and gives back its ids, Open
// builds the window from those ids, and ShowActive lays it out and activates it. Anything that
// turns seconds into pixels or sends mouse events needs ShowActive first, because the chart has
// its real geometry only after that. The mouse helpers send events straight to the widgets, so
// drags and zooms run synchronously and can be checked on the next line.
class WingateAnalysisFormTest : public SprintWindowFixture {
protected:
    // The base set-up runs first because eva and the data manager are used straight after it.
    // Weight is in grams, so 80'900 is 80.9 kg. The odd 900 g matters: the window shows 80 for the
    // person but 81 for the test, which tells truncating from rounding. The change is saved
    // through UpdatePerson, and a failure there stops the test before its body runs.
    void SetUp() override {
        SprintWindowFixture::SetUp();
        eva->Weight = 80'900;
        eva->Height = 180;
        eva->Sex = "F";
        ASSERT_TRUE(m->UpdatePerson(eva));
    }

    // A stored single-bout test in its own log, 30 s at 5 kg of Eva weighing 80.9 kg.
    TestIds Store(std::vector<int32_t> log = SlowingLog(kSteadyInterval, 30), double grams = 80'900,
                  int32_t seconds = 30) {
        // PersonWeight and BrakeWeight are in grams as well, and PersonWeight belongs to the test,
        // so passing 0 here leaves Eva's own weight untouched.
        CIxoTesvalZorqTest test(eva);
        test.Supervisor = "Sue";
        test.Created = DateTime::EncodeDate(2012, 6, 15) + DateTime::EncodeTime(10, 20, 30);
        test.PersonWeight = grams;
        test.BrakeWeight = 5'000;
        test.TestDuration = seconds;
        test.FlyWheelLog = std::move(log);
        const CIxoTesvalZorqTest* cached = m->AddZorqTest(&test);
        // EXPECT is used because ASSERT would need a function returning void. When storing fails
        // the id becomes -1, and the test goes on to its own check of the opened window.
        EXPECT_NE(cached, nullptr);
        return {static_cast<int>(TestKind::Anaerobic), eva->ID, cached ? cached->ID : -1};
    }
    // Opens through the same function the program calls and leaves the window in the fixture's
    // list. A null result stays null through the cast, so callers assert the form before using it.
    // The cast itself is unchecked and relies on that function creating this form type.
    TTesvalZorqWingateAnalysisForm* Open(const TestIds& ids, bool metric = true) {
        QWidget* window = OpenZorqWingateAnalysis(ids, metric, &mainWindow, *m);
        windows.emplace_back(window);
        return static_cast<TTesvalZorqWingateAnalysisForm*>(window);
    }
    // The fixed size keeps plot widths, and so the pixel positions, alike in all tests that call
    // this. Processing the events lets the show, resize and activation take effect before a caller
    // reads geometry or main window handlers.
    void ShowActive(TTesvalZorqWingateAnalysisForm* form) {
        form->resize(900, 620);
        form->show();
        QApplication::setActiveWindow(form);
        QApplication::processEvents();
    }

    // The name must be the object name of a label inside the form, since the lookup result is used
    // without a null check.
    static std::string Label(QWidget* form, const char* name) {
        return form->findChild<QLabel*>(name)->text().toStdString();
    }
    // Takes the first axis of the given direction, so the chart must have at least one there and
    // it must be a value axis.
    static QValueAxis* Axis(QChartView* view, Qt::Orientation orientation) {
        return static_cast<QValueAxis*>(view->chart()->axes(orientation).front());
    }
    static void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons held) {
        // `button` is the one that changed and `held` the state after the event, as Qt expects: a
        // press has the left button in both, a move has no button but left held, and a release has
        // left as its button and nothing held.
        QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // Drags a zoom rectangle over the power chart from `first` to `last`
    // seconds, well inside its height; gives the point the drag began at.
    static QPoint ZoomPowerChart(TTesvalZorqWingateAnalysisForm* form, double first, double last) {
        // A chart view is a graphics view, which gets its mouse events through its viewport, so
        // the drag is sent there and not to the view.
        QWidget* port = form->FullPowerChart->viewport();
        const QRectF plot = form->FullPowerChart->chart()->plotArea();
        // The rectangle stays 10 pixels inside the top and bottom of the plot, so only its
        // horizontal extent depends on the caller. Seconds become whole pixels, so the zoomed
        // range matches the requested one only to about a pixel.
        const QPoint from(form->PowerChartPixel(first), static_cast<int>(plot.top() + 10));
        const QPoint to(form->PowerChartPixel(last), static_cast<int>(plot.bottom() - 10));
        Mouse(port, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(port, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(port, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        return from;
    }
};

}  // namespace

// Opens one ordinary test in metric units and checks each part of the window against the form's
// own analysis, so what is tested here is that values reach the right fields, not the arithmetic
// behind them.
TEST_F(WingateAnalysisFormTest, ATestShowsItsIndicesTableCurvesAndDetails) {
    auto* form = Open(Store());
    ASSERT_NE(form, nullptr);
    // A successful analysis raises no message; the failing case further down expects exactly one.
    EXPECT_TRUE(prompts.Texts().empty());
    EXPECT_EQ(form->PageControl->currentWidget(), form->TestGraphTabSheet);
    EXPECT_FALSE(form->TestGraphsInnerPageControl->isTabVisible(2));
    EXPECT_EQ(form->windowTitle(), "Wingate Analysis - Eva Lund 15.6.2012 10:20:30");
    EXPECT_TRUE(form->testAttribute(Qt::WA_DeleteOnClose));

    const CIxoTesvalZorqAnalysis& analysis = form->Analysis();
    // The weights passed are the person's whole kilograms (80), the weight in the test (80.9) and
    // metric units. Per-kilogram texts compared below must come out of the same formatting.
    const wingate_display::IndexTexts indices =
        wingate_display::FormatIndices(wingate_display::ReadIndices(analysis), {80, 80.9f, true});
    EXPECT_EQ(Text(form->PPWEdit), indices.peak);
    EXPECT_EQ(Text(form->PPWKgEdit), indices.peakPerKg);
    EXPECT_EQ(Text(form->PDWSKgEdit), indices.dropRatePerKg);
    EXPECT_EQ(Text(form->TimeAtPPEdit), indices.timeAtPeakMs);
    EXPECT_EQ(Text(form->declineEdit), indices.decline);
    EXPECT_NE(Text(form->maxSpeedEdit), "0");

    // Whole kilograms of the person, the test's weight rounded, the brake weight in kilograms.
    EXPECT_EQ(Text(form->WeightEdit), "80");
    // 80'900 g is 80.9 kg, rounded to 81, while the person's own weight above is cut to 80.
    EXPECT_EQ(Text(form->WeightInTestEdit), "81");
    // 5'000 g gives 5 kg; the decimal separator expected throughout is a comma.
    EXPECT_EQ(Text(form->BrakeWeightEdit), "5,0");
    EXPECT_EQ(Text(form->TestDurationEdit), "30");
    EXPECT_EQ(Text(form->HeightEdit), "180");
    EXPECT_EQ(Text(form->GroupNameEdit), "Club");
    EXPECT_EQ(Text(form->TestDateTimeEdit), "15.6.2012 10:20:30");
    EXPECT_EQ(form->SexRadioGroup->ItemIndex(), 1);
    form->SexRadioGroup->Item(0)->click();  // the group only shows the sex
    EXPECT_EQ(form->SexRadioGroup->ItemIndex(), 1);

    const QTableWidget& grid = *form->DataPer5SecStringGrid;
    // The row count is asserted, not just expected, because the cells below are read by index.
    ASSERT_EQ(grid.rowCount(), static_cast<int>(analysis.GetFiveSecondTable().size()));
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), "Time [s]");
    EXPECT_EQ(grid.horizontalHeaderItem(2)->text(), "W/kg");
    EXPECT_EQ(grid.item(0, 0)->text(), "0...5");
    EXPECT_EQ(grid.item(1, 0)->text(), "5...10");
    EXPECT_EQ(grid.item(0, 1)->foreground().color(), QColor(Qt::blue));

    // The raw curve starts hidden; each click of the box turns it over.
    EXPECT_EQ(form->PowerSeries->count(), static_cast<int>(analysis.GetPulseSeries().size()));
    // The averaged curve only has to hold points; the raw curve above must hold one for every
    // pulse, which a bout this short allows without thinning.
    EXPECT_GT(form->PowerAvgSeries->count(), 0);
    EXPECT_FALSE(form->PowerSeries->isVisible());
    form->GraphCheckBox->click();
    EXPECT_TRUE(form->PowerSeries->isVisible());
    form->GraphCheckBox->click();
    EXPECT_FALSE(form->PowerSeries->isVisible());
    // Both limit buttons stay off until a limit line has been moved.
    EXPECT_FALSE(form->LimitsBitBtn->isEnabled());
    EXPECT_FALSE(form->DefaultBitBtn->isEnabled());
    // The window records nothing among the last-used tests.
    EXPECT_TRUE(m->GetLastUsedObjects(1).empty());
}

// The same stored test opened in pounds. The data do not change, so each difference comes from
// display conversion alone.
TEST_F(WingateAnalysisFormTest, PoundUnitsChangeTheWeightsLabelsAndPerPoundValues) {
    auto* form = Open(Store(), false);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Text(form->WeightEdit), "176");  // 80 kg / 0.454
    // One kilogram counts as 1 / 0.454 pounds here: 80.9 / 0.454 is 178.19, shown as 178, and the
    // 5 kg brake gives 11.01, shown as 11,0.
    EXPECT_EQ(Text(form->WeightInTestEdit), "178");
    EXPECT_EQ(Text(form->BrakeWeightEdit), "11,0");
    // 180 cm is 70.9 inches, rounded to 71, which is 5 feet and 11 inches.
    EXPECT_EQ(Text(form->HeightEdit), "5' 11\"");
    EXPECT_EQ(Label(form, "WeightLabel"), "Weight [lb]:");
    EXPECT_EQ(Label(form, "PPWKgLabel"), "Peak Power [W/lb]:");
    EXPECT_EQ(Label(form, "PDWSKgLabel"), "Power Drop [W/s/lb]:");
    EXPECT_EQ(Axis(form->FullPowerChart, Qt::Vertical)->titleText(), "Power [W/lb]");
    EXPECT_EQ(form->DataPer5SecStringGrid->horizontalHeaderItem(2)->text(), "W/lb");
    // The factor is 1 / 0.454 written out. The product is narrowed to float before dividing, so
    // that the expected text is formed from a value of that precision.
    const float pounds = static_cast<float>(80.9 * 2.2026431718061673);
    EXPECT_EQ(Text(form->PPWKgEdit),
              Format::PrecisionNumber(static_cast<float>(form->Analysis().GetPeakPower()) / pounds, 6, 2));
}

// Builds the curves a second time from the form's series and the test's weight, then compares the
// axis ranges with those the charts really carry.
TEST_F(WingateAnalysisFormTest, TheAxesFollowTheCurves) {
    auto* form = Open(Store());
    ASSERT_NE(form, nullptr);
    const wingate_display::Curves curves = wingate_display::BuildCurves(
        form->Analysis().GetPulseSeries(), form->Analysis().GetAverageSeries(), 80.9f);
    EXPECT_DOUBLE_EQ(Axis(form->FullPowerChart, Qt::Horizontal)->max(), curves.powerTime->max);
    // The time axis ends one second after the last averaged point, which pins the rule down
    // independently of the curve builder used above.
    EXPECT_DOUBLE_EQ(Axis(form->FullPowerChart, Qt::Horizontal)->max(),
                     form->Analysis().GetAverageSeries().back().Time + 1);
    EXPECT_DOUBLE_EQ(Axis(form->FullPowerChart, Qt::Vertical)->min(), curves.powerValue->min);
    EXPECT_DOUBLE_EQ(Axis(form->FullRpmChart, Qt::Vertical)->max(), curves.cadenceValue->max);
    EXPECT_DOUBLE_EQ(Axis(form->FullRpmChart, Qt::Horizontal)->min(), curves.cadenceTime->min);
}

// A bout with far more pulses than pixels is drawn thinned, yet the full data stay reachable and
// come back into view when zoomed. Three states are checked: whole bout, one minute, and whole
// bout again.
TEST_F(WingateAnalysisFormTest, ALongBoutDrawsAFewPointsPerPixelAndAZoomShowsEveryPulseOfItsRange) {
    // Half an hour of pedalling whose pulses come unevenly, so that each has a power of its own.
    constexpr int32_t kSeconds = 1800, kStart = 5'000'000;
    // The log continues after the -1 entry from kStart, the same value that stood before it, and
    // the loop adds its pulses from there.
    std::vector<int32_t> log = {kStart - kSteadyInterval, kStart, -1, kStart};
    // The offset (k % 7 - 3) * 300 runs from -900 to +900 ticks and sums to zero over seven
    // pulses, so the mean interval stays kSteadyInterval. For k = 1 it is -600, for k = 7 it is
    // -900. The loop stops after passing 1801 s, one second more than the bout lasts.
    for (int32_t k = 1, t = kStart; t <= kStart + (kSeconds + 1) * kTicksPerSecond; ++k)
        log.push_back(t += kSteadyInterval + (k % 7 - 3) * 300);
    auto* form = Open(Store(std::move(log), 80'900, kSeconds));
    ASSERT_NE(form, nullptr);
    ShowActive(form);
    QLineSeries* power = form->PowerSeries;
    // The series itself holds only the points being drawn; this call gives every pulse behind
    // them.
    const QList<QPointF> pulses = chart_kit::LongSeriesPoints(*power);
    const int columns = static_cast<int>(std::ceil(form->FullPowerChart->chart()->plotArea().width()));
    // More than five pulses per pixel column guarantees that the limit of four per column below
    // can only be met by thinning. With 800 columns that means over 4000 pulses against at most
    // 3202 drawn points.
    ASSERT_GT(pulses.size(), 5 * columns) << "the bout is to hold more pulses than the chart has pixels";
    EXPECT_LE(power->count(), 4 * columns + 2);

    // A rectangle of a minute: every pulse in it, and the one on either side.
    const QPoint from = ZoomPowerChart(form, 900.0, 960.0);
    const QValueAxis* time = Axis(form->FullPowerChart, Qt::Horizontal);
    // The bounds are loose because the drag lands on whole pixels, and with the half hour drawn
    // over at most 900 of them, one pixel is worth two seconds or more.
    ASSERT_GT(time->min(), 800);
    ASSERT_LT(time->max(), 1000);
    // Finds the first pulse inside the visible range; the search after it finds the first one
    // beyond the range.
    const auto first =
        std::find_if(pulses.begin(), pulses.end(), [&](const QPointF& p) { return p.x() >= time->min(); });
    const auto end = std::find_if(first, pulses.end(), [&](const QPointF& p) { return p.x() > time->max(); });
    // Pulses must exist on both sides of the range, or stepping one back from `first` and one past
    // `end` below would leave the list.
    ASSERT_TRUE(first != pulses.begin() && end != pulses.end());
    // The constructor's range excludes its last iterator, so end + 1 takes in the pulse just past
    // the right edge, and first - 1 the one before the left edge. With these two the curve runs on
    // to both edges of the plot.
    EXPECT_EQ(power->points(), QList<QPointF>(first - 1, end + 1));

    // The zoom's reset draws the whole bout coarse again; the data keep every pulse.
    Mouse(form->FullPowerChart->viewport(), QEvent::MouseButtonDblClick, from, Qt::LeftButton,
          Qt::LeftButton);
    EXPECT_LE(power->count(), 4 * columns + 2);
    EXPECT_EQ(chart_kit::LongSeriesPoints(*power), pulses);
}

// The limit lines lie over the same chart that zooms on a drag, so a drag on a line must move only
// that line. The steps build on each other: drag, apply, zoom in, reset the zoom, then restore the
// defaults.
TEST_F(WingateAnalysisFormTest, ALimitLineIsDraggedWithoutZoomingAndZoomAndResetSetTheButtons) {
    auto* form = Open(Store());
    ASSERT_NE(form, nullptr);
    ShowActive(form);
    // This is a reference into the form, so later reads follow each drag and reset without
    // fetching it again.
    const WingateLimitLines& lines = form->LimitLines();
    ASSERT_TRUE(form->StartLine->isVisible() && form->EndLine->isVisible());
    // The lines open at 1 s and at the last value on the time axis they cover; the default button
    // must bring back exactly these.
    EXPECT_EQ(lines.StartLimit(), 1.0);
    EXPECT_EQ(lines.EndLimit(), lines.LastX());
    EXPECT_EQ(form->StartLine->x(), form->PowerChartPixel(1.0));
    EXPECT_EQ(form->EndLine->x(), form->PowerChartPixel(lines.LastX()));
    EXPECT_EQ(form->StartLine->cursor().shape(), Qt::PointingHandCursor);
    const std::string peak = Text(form->PPWEdit);

    QValueAxis* time = Axis(form->FullPowerChart, Qt::Horizontal);
    const double shownFrom = time->min(), shownTo = time->max();
    const int target = form->PowerChartPixel(10.0);
    Mouse(form->StartLine, QEvent::MouseButtonPress, {1, 20}, Qt::LeftButton, Qt::LeftButton);
    // Mouse positions are local to the line widget, so the line's current x is subtracted. With
    // the line at 60 and the target at 300, the move goes to local 240, and the line's left edge
    // is expected at 300.
    Mouse(form->StartLine, QEvent::MouseMove, {target - form->StartLine->x(), 20}, Qt::NoButton,
          Qt::LeftButton);
    EXPECT_EQ(form->StartLine->x(), target);
    Mouse(form->StartLine, QEvent::MouseButtonRelease, {1, 20}, Qt::LeftButton, Qt::NoButton);
    // The limit is read back from a pixel. A 30 s bout across a window 900 wide gives at least
    // about 0.03 s per pixel, so the tolerance allows for a few pixels of rounding.
    EXPECT_NEAR(lines.StartLimit(), 10.0, 0.1);
    EXPECT_DOUBLE_EQ(time->min(), shownFrom);  // no zoom
    EXPECT_DOUBLE_EQ(time->max(), shownTo);
    EXPECT_TRUE(form->LimitsBitBtn->isEnabled() && form->DefaultBitBtn->isEnabled());
    // Moving a line only arms the buttons; the indices are worked out again on this click.
    form->LimitsBitBtn->click();
    EXPECT_NE(Text(form->PPWEdit), peak);  // the bout slows from its start: a lower peak from 10 s on

    // A rectangle well inside the bout hides both lines and disables the buttons.
    QWidget* port = form->FullPowerChart->viewport();
    // The zoom from 12 s to 20 s leaves out both limits, the start at 10 s and the end at the last
    // value, so neither line has a place on the visible chart.
    const QPoint from = ZoomPowerChart(form, 12.0, 20.0);
    ASSERT_GT(time->min(), shownFrom);
    EXPECT_FALSE(form->StartLine->isVisible() || form->EndLine->isVisible());
    EXPECT_FALSE(form->LimitsBitBtn->isEnabled() || form->DefaultBitBtn->isEnabled());
    Mouse(port, QEvent::MouseButtonDblClick, from, Qt::LeftButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(time->min(), shownFrom);
    // The zoom only hid the lines. After the reset they return, and the buttons are on again
    // because the start limit is still off its default.
    EXPECT_TRUE(form->StartLine->isVisible() && form->EndLine->isVisible());
    EXPECT_TRUE(form->LimitsBitBtn->isEnabled() && form->DefaultBitBtn->isEnabled());

    // Restores the limits, the line positions and the indices together, and turns both buttons off
    // since nothing is left to apply or undo.
    form->DefaultBitBtn->click();
    EXPECT_EQ(lines.StartLimit(), 1.0);
    EXPECT_EQ(lines.EndLimit(), lines.LastX());
    EXPECT_EQ(form->StartLine->x(), form->PowerChartPixel(1.0));
    EXPECT_FALSE(form->LimitsBitBtn->isEnabled() || form->DefaultBitBtn->isEnabled());
    EXPECT_EQ(Text(form->PPWEdit), peak);
}

// Uses a cadence profile whose work can be computed exactly, so the indices of a stretch are
// checked against theory and not only against the form's own formatting.
TEST_F(WingateAnalysisFormTest, TheStretchBetweenTheLinesGivesItsIndicesAndDefaultThoseItOpenedWith) {
    // A sprint that peaks at 5 s and fades evenly: from 5 s on the power falls.
    const CadenceProfile sprint = Sprint(110, 150, 90, 30);
    auto* form = Open(Store(ClosedFormLog(sprint, 1, 30)));
    ASSERT_NE(form, nullptr);
    ShowActive(form);
    // The order counts: opened[2] further down is the value of APWEdit.
    QLineEdit* const edits[] = {form->PPWEdit,    form->PPWKgEdit,  form->APWEdit,    form->APWKgEdit,
                                form->MPWEdit,    form->MPWKgEdit,  form->PDWEdit,    form->PDWKgEdit,
                                form->PDWSEdit,   form->PDWSKgEdit, form->PDPercEdit, form->TimeAtPPEdit,
                                form->declineEdit};
    std::vector<std::string> opened;
    for (const QLineEdit* edit : edits) opened.push_back(Text(edit));

    // Presses, moves and releases in the line's own coordinates. The target pixel is worked out
    // first, from the chart as it stands.
    const auto drag = [&](QFrame* line, double seconds) {
        const int target = form->PowerChartPixel(seconds);
        Mouse(line, QEvent::MouseButtonPress, {1, 20}, Qt::LeftButton, Qt::LeftButton);
        Mouse(line, QEvent::MouseMove, {target - line->x(), 20}, Qt::NoButton, Qt::LeftButton);
        Mouse(line, QEvent::MouseButtonRelease, {1, 20}, Qt::LeftButton, Qt::NoButton);
    };
    drag(form->StartLine, 5);
    drag(form->EndLine, 25);
    form->LimitsBitBtn->click();
    // The real limits are read back and used for the expected values, because pixel rounding moves
    // them slightly off 5 and 25.
    const double from = form->LimitLines().StartLimit(), to = form->LimitLines().EndLimit();
    ASSERT_NEAR(from, 5, 0.2);
    ASSERT_NEAR(to, 25, 0.2);
    // The 5 is the brake weight in kilograms, matching the 5'000 g that Store writes; the two must
    // change together.
    const auto work = [&](double a, double b) { return ClosedFormWork(sprint, a, b, 5, FlywheelInertia); };
    const CIxoTesvalZorqAnalysis& analysis = form->Analysis();
    // Power falls throughout the stretch, so its highest one-second mean is the first second and
    // its lowest is the last. Work over one second in joules equals the mean power in watts, which
    // is why no division is needed.
    EXPECT_NEAR(static_cast<double>(analysis.GetPeakPower()), work(from, from + 1),
                0.01 * work(from, from + 1));
    EXPECT_NEAR(static_cast<double>(analysis.GetMinPower()), work(to - 1, to), 0.01 * work(to - 1, to));
    // Over a longer stretch the work is divided by its length: from 5 s to 25 s, by 20. The
    // tolerance is one percent of the expected value, as for the peak and the minimum.
    EXPECT_NEAR(static_cast<double>(analysis.GetMeanPower()), work(from, to) / (to - from),
                0.01 * work(from, to) / (to - from));
    // The edits show the stretch, and so do the report and the export.
    const wingate_display::IndexTexts stretch =
        wingate_display::FormatIndices(wingate_display::ReadIndices(analysis), {80, 80.9f, true});
    EXPECT_EQ(Text(form->PPWEdit), stretch.peak);
    EXPECT_EQ(Text(form->APWKgEdit), stretch.meanPerKg);
    EXPECT_EQ(Text(form->PDWSEdit), stretch.dropRate);
    EXPECT_NE(Text(form->APWEdit), opened[2]);
    EXPECT_EQ(form->BuildReport().Parameter("AvgPower"),
              Format::PrecisionNumber(static_cast<float>(analysis.GetMeanPower()), 7, 2));
    // Each names the stretch; the export keeps its rows and columns, naming it in its title line.
    const auto lineShape = [](const std::string& text) {
        // Holds the number of tabs in each line that ends in a newline, so two exports can be
        // compared by layout whatever their values; text after the last newline is not counted.
        std::vector<long> tabs;
        for (size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
            tabs.push_back(std::count(text.begin() + static_cast<long>(from), text.begin() + static_cast<long>(end), '\t'));
        return tabs;
    };
    const std::string stretchName = Format::PrecisionNumber(from, 5, 1) + " s to " +
                                    Format::PrecisionNumber(to, 5, 1) + " s";
    EXPECT_EQ(form->IndicesGroupBox->title().toStdString(), "Indices from " + stretchName);
    EXPECT_EQ(form->BuildReport().Parameter("AnalysisText"), "Analysis from " + stretchName);
    // The text must be taken before the default button is clicked, because the exporter reads the
    // form's live analysis, which that click sets back to the whole bout.
    const std::string limited = TestDataExporter(&analysis, true).CompactText();
    EXPECT_EQ(limited.substr(0, limited.find('\n')), "Anaerobic Test from " + stretchName);

    form->DefaultBitBtn->click();
    // All thirteen fields must return to the exact text they opened with; the index in the message
    // tells which one did not.
    for (size_t i = 0; i < opened.size(); ++i) EXPECT_EQ(Text(edits[i]), opened[i]) << i;
    EXPECT_EQ(form->IndicesGroupBox->title().toStdString(), "Indices");
    EXPECT_EQ(form->BuildReport().Parameter("AnalysisText"), "Analysis");
    const std::string whole = TestDataExporter(&analysis, true).CompactText();
    EXPECT_EQ(whole.substr(0, whole.find('\n')), "Anaerobic Test");
    // Limiting the stretch may change the title and the numbers, but not the count of lines or the
    // columns in each.
    EXPECT_EQ(lineShape(limited), lineShape(whole));
}

// A test stored with a weight of 0 has nothing to divide by. Per-weight values become a dash in
// the fields, the table and the report, while the plain watt values remain.
TEST_F(WingateAnalysisFormTest, WithoutABodyWeightEveryPerKilogramValueIsADash) {
    auto* form = Open(Store(SlowingLog(kSteadyInterval, 30), 0));
    ASSERT_NE(form, nullptr);
    ShowActive(form);
    for (const QLineEdit* edit :
         {form->PPWKgEdit, form->APWKgEdit, form->MPWKgEdit, form->PDWKgEdit, form->PDWSKgEdit})
        EXPECT_EQ(edit->text(), QString::fromUtf8("\u2013")) << edit->objectName().toStdString();
    EXPECT_NE(Text(form->PPWEdit), "\u2013");
    const QTableWidget& grid = *form->DataPer5SecStringGrid;
    ASSERT_GT(grid.rowCount(), 0);
    for (int row = 0; row < grid.rowCount(); ++row) {
        EXPECT_EQ(grid.item(row, 2)->text(), QString::fromUtf8("\u2013")) << row;
        EXPECT_NE(grid.item(row, 1)->text(), QString::fromUtf8("\u2013")) << row;
    }
    const report::Report r = form->BuildReport();
    for (const char* name : {"PeakPowerKg", "AvgPowerKg", "MinPowerKg", "PowerDropKg", "PowerDropSKg"})
        EXPECT_EQ(r.Parameter(name), "\u2013") << name;
    // The absolute peak is still printed as a number, so the dash is confined to values that need
    // the weight.
    EXPECT_EQ(r.Parameter("PeakPower"),
              Format::PrecisionNumber(static_cast<float>(form->Analysis().GetPeakPower()), 7, 2));
    // No weight in the test to show, and curves in W, in either units.
    EXPECT_EQ(r.Parameter("PersonWeight"), "\u2013");
    for (bool metric : {true, false}) {
        // The metric pass reuses the open window; the pound pass stores a second weightless test
        // and opens a window of its own.
        auto* shown = metric ? form : Open(Store(SlowingLog(kSteadyInterval, 30), 0), false);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->WeightInTestEdit->text(), QString::fromUtf8("\u2013")) << metric;
        EXPECT_EQ(Axis(shown->FullPowerChart, Qt::Vertical)->titleText(), "Power [W]") << metric;
        const std::vector<SeriesPoint> pulses = shown->Analysis().GetPulseSeries();
        const QList<QPointF> drawn = chart_kit::LongSeriesPoints(*shown->PowerSeries);
        ASSERT_EQ(drawn.size(), static_cast<qsizetype>(pulses.size())) << metric;
        // Any point would do as a sample: its height must equal the pulse's power in watts,
        // undivided, to agree with the axis title.
        EXPECT_DOUBLE_EQ(drawn[10].y(), pulses[10].Power) << metric;
    }
}

// A log of three entries gives no analysis. The window still opens with the person's details, and
// opening, printing and exporting each tell the same message exactly once.
TEST_F(WingateAnalysisFormTest, AnAnalysisThatFailedIsToldOnceAndPrintAndExportDoNothingElse) {
    auto* form = Open(Store({-1, 5, 100}));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Analysis not done!"});
    // A failed analysis shows 0 in these fields, unlike a missing body weight, which shows a dash.
    for (QLineEdit* edit :
         {form->PPWEdit, form->PPWKgEdit, form->TimeAtPPEdit, form->declineEdit, form->maxSpeedEdit})
        EXPECT_EQ(Text(edit), "0") << edit->objectName().toStdString();
    EXPECT_EQ(Text(form->FirstNameEdit), "Eva");  // the details are shown
    EXPECT_EQ(form->DataPer5SecStringGrid->rowCount(), 0);
    EXPECT_EQ(form->PowerAvgSeries->count(), 0);
    EXPECT_EQ(form->RpmSeries->count(), 0);
    ShowActive(form);
    EXPECT_FALSE(form->StartLine->isVisible() || form->EndLine->isVisible());
    EXPECT_FALSE(form->LimitsBitBtn->isEnabled() || form->DefaultBitBtn->isEnabled());
    // Resetting the zoom brings lines and buttons back for a good test; with no analysis it must
    // leave them off.
    Mouse(form->FullPowerChart->viewport(), QEvent::MouseButtonDblClick, {100, 100}, Qt::LeftButton,
          Qt::LeftButton);
    EXPECT_FALSE(form->LimitsBitBtn->isEnabled() || form->DefaultBitBtn->isEnabled());

    // Clearing first lets the next comparison count only the message raised by printing; the same
    // is done before the export.
    prompts.Clear();
    bool shown = false;
    // Stands in for the report preview, so the flag proves that no report was shown.
    form->SetReportShower([&](QWidget*, const report::Report&) { shown = true; });
    ASSERT_TRUE(mainWindow.printHandler);
    mainWindow.printHandler(nullptr);
    EXPECT_FALSE(shown);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Analysis not done!"});

    prompts.Clear();
    TempDir out;
    ScriptedFileDialogs dialogs;
    // A usable file name is scripted, so a missing file at the end is due to the failed analysis
    // and not to an unanswered dialog.
    dialogs.answers = {out.File("wingate.xls")};
    ScriptedModalRunner runner;
    runner.steps = {PickExportItem(1)};
    EXPECT_FALSE(mainWindow.exportHandler());
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Analysis not done!"});
    EXPECT_FALSE(std::filesystem::exists(out.File("wingate.xls")));
}

// Follows one window through a successful export, a cancelled one and its closing, with the main
// window's handlers checked along the way.
TEST_F(WingateAnalysisFormTest, ExportWritesTheCompactTextToANewFileAndACancelChangesNothing) {
    const TestIds ids = Store();
    auto* form = Open(ids);
    ASSERT_NE(form, nullptr);
    ShowActive(form);
    // Showing and activating the form is what ties the main window's print and export handlers to
    // it.
    ASSERT_EQ(mainWindow.handlersOf, form);
    EXPECT_TRUE(mainWindow.printEnabled && mainWindow.exportEnabled);
    // A reload of the data manager reaches nothing the window shows.
    const std::string peak = Text(form->PPWEdit);
    m->Reload();
    EXPECT_EQ(Text(form->PPWEdit), peak);

    TempDir out;
    // The chosen name is already in use, so the export has to pick "wingate (1).xls" and leave
    // these bytes alone.
    WriteFileBytes(out.File("wingate.xls"), "taken");
    ScriptedFileDialogs dialogs;
    dialogs.answers = {out.File("wingate.xls")};
    ScriptedModalRunner runner;
    runner.steps = {PickExportItem(1)};
    EXPECT_TRUE(mainWindow.exportHandler());
    ASSERT_EQ(dialogs.proposals.size(), 1u);
    // The proposal is made of the kind of test, the person and the creation time, with underscores
    // in place of the dots and colons shown in the window title.
    EXPECT_EQ(dialogs.proposals.front(), "Anaerobic - Eva Lund - 15_06_2012 10_20_30");
    // The expected text comes from a fresh analysis of the same test, so it does not depend on
    // state the window has gathered since opening.
    CIxoTesvalZorqAnalysis again(form->Analysis().GetTest());
    EXPECT_EQ(ReadFileBytes(out.File("wingate (1).xls")), TestDataExporter(&again, true).CompactText());
    EXPECT_EQ(ReadFileBytes(out.File("wingate.xls")), "taken");
    ASSERT_FALSE(prompts.Texts().empty());
    // rfind with position 0 can match only at the start, so this checks that the last message
    // begins with the success text whatever follows it.
    EXPECT_EQ(
        prompts.Texts().back().rfind(TextCtrl::Instance().GetText("DataExporter", "_ExportedSuccesfully"), 0),
        0u);

    // Cancelled in the destination dialog: no file, the clipboard as it was.
    QApplication::clipboard()->setText("kept");
    runner.steps = {[](QDialog& dialog) { dialog.reject(); }};
    EXPECT_FALSE(mainWindow.exportHandler());
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    // With the plain name and "(1)" both taken, "(2)" is where another export would have landed,
    // so its absence shows that nothing was written.
    EXPECT_FALSE(std::filesystem::exists(out.File("wingate (2).xls")));

    // A QPointer turns null when its object is destroyed, which makes the deletion visible without
    // touching freed memory.
    QPointer<QWidget> alive(form);
    form->close();
    EXPECT_FALSE(mainWindow.printEnabled || mainWindow.exportEnabled);
    // Closing only schedules the deletion. No event loop is running to carry it out, so the
    // deferred delete is sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

// Prints in pounds and compares the report with its text list, with values converted here, and
// with the grid on screen, then writes it out as a PDF.
TEST_F(WingateAnalysisFormTest, TheReportCarriesTheTextsValuesPicturesAndTableRows) {
    auto* form = Open(Store(), false);
    ASSERT_NE(form, nullptr);
    ShowActive(form);
    std::vector<report::Report> shown;
    // Keeps a copy of the report handed over, and checks that the form names itself as the owner
    // of the preview.
    form->SetReportShower([&](QWidget* owner, const report::Report& r) {
        EXPECT_EQ(owner, form);
        shown.push_back(r);
    });
    mainWindow.printHandler(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    report::Report r = shown.front();
    EXPECT_EQ(r.Name(), "WingateAnalyzeReport");
    const auto texts = wingate_report::ReportTexts(false);
    // The size is asserted before the list is read by index below.
    ASSERT_EQ(texts.size(), 32u);
    EXPECT_EQ(texts.front().first, "Caption");
    EXPECT_EQ(texts[11], (std::pair<std::string, std::string>{"BrakeWeightText", "Brake Weight [lb]:"}));
    EXPECT_EQ(texts.back().first, "RpmText");
    for (const auto& [name, text] : texts) {
        EXPECT_EQ(r.Parameter(name), text) << name;
        // A leftover placeholder would mean that a unit had not been filled into its label.
        EXPECT_EQ(text.find("%s"), std::string::npos) << name;
    }
    EXPECT_EQ(r.Parameter("WKgText"), "W/lb");
    EXPECT_EQ(r.Parameter("Sex"), "Female");
    // The same 11.01 lb that the window shows as 11,0; the report prints one more decimal.
    EXPECT_EQ(r.Parameter("BrakeWeight"), "11,01");
    EXPECT_EQ(r.Parameter("Height"), "5' 11\"");
    EXPECT_EQ(r.Parameter("Weight"), "176");
    EXPECT_EQ(r.Parameter("DOB"), Format::DateTimeWith(eva->DateOfBirth, "dd.MM.yyyy"));
    EXPECT_EQ(r.Parameter("DateAndTime"), "15.6.2012 10:20:30");
    const float pounds = static_cast<float>(80.9 * 2.2026431718061673);
    // The report is computed from the raw indices divided by the weight in pounds, not from the
    // texts in the window.
    const wingate_display::Indices i = wingate_display::ReadIndices(form->Analysis());
    EXPECT_EQ(r.Parameter("PeakPowerKg"), Format::PrecisionNumber(i.peak / pounds, 7, 2));
    EXPECT_EQ(r.Parameter("PowerDropSKg"), Format::PrecisionNumber(i.dropRate / pounds, 7, 3));
    EXPECT_EQ(r.Parameter("PowerDropPercent"), Format::PrecisionNumber(i.dropPercent, 7, 2));
    EXPECT_EQ(r.Parameter("AdditionalInfo"), "");

    report::Page* page = r.FindPage("WingateAnalyzeReport.FirstPage");
    ASSERT_NE(page, nullptr);
    for (const char* picture : {"PowerChart", "RpmChart"}) {
        const report::ImageItem* image = page->FindImage(picture);
        ASSERT_NE(image, nullptr) << picture;
        EXPECT_FALSE(image->png.empty()) << picture;
    }
    // The table's rows are the grid's, as they stand.
    std::vector<std::string> cells;
    // Gathers the text items of all pages in order, so a table that continues on a second page is
    // read as one run.
    for (const auto& p : r.Pages())
        for (const auto* item : p.ItemsOf<report::TextItem>()) cells.push_back(item->text);
    const QTableWidget& grid = *form->DataPer5SecStringGrid;
    // The first grid cell, "0...5", marks where the table begins; the items after it are expected
    // row by row, four to a row.
    const auto firstRow = std::find(cells.begin(), cells.end(), grid.item(0, 0)->text().toStdString());
    ASSERT_NE(firstRow, cells.end());
    // The length is capped at the items that are left, so a report with too few cells fails the
    // comparison below and is not read past its end.
    std::vector<std::string> printed(
        firstRow, firstRow + std::min<std::ptrdiff_t>(cells.end() - firstRow, grid.rowCount() * 4));
    std::vector<std::string> expected;
    for (int row = 0; row < grid.rowCount(); ++row)
        for (int c = 0; c < 4; ++c) expected.push_back(grid.item(row, c)->text().toStdString());
    EXPECT_EQ(printed, expected);

    TempDir out;
    ScriptedFileDialogs dialogs;
    dialogs.answers = {out.File("wingate.pdf")};
    TReportPreviewForm preview(nullptr, r);
    preview.findChild<QToolButton*>("PrintPDFButton")->click();
    // The PDF written by the preview's button must have as many pages as the report itself.
    EXPECT_EQ(pdf_pages::Count(out.File("wingate.pdf")), r.PageCount());
}

// Shoots each page at several font sizes in a 900 by 620 window and expects no clipped widget on
// it.
TEST_F(WingateAnalysisFormTest, ItsPagesFitAtLargerFonts) {
    auto* form = Open(Store());
    ASSERT_NE(form, nullptr);
    const std::pair<QWidget*, const char*> pages[] = {{form->TestGraphTabSheet, "wingate-graphs"},
                                                      {form->AnalysisTabSheet, "wingate-analysis"},
                                                      {form->GeneralInfoTabSheet, "wingate-general"}};
    for (const auto& [page, name] : pages) {
        form->PageControl->setCurrentWidget(page);
        // Reading clipped.front() in the message is sound on an empty list, because the message is
        // built only when the check fails, and then the list has an entry.
        for (const auto& shot : widget_shots::ShootAtFontSizes(*form, name, {900, 620}))
            EXPECT_TRUE(shot.clipped.empty())
                << name << " " << shot.pointSize << ": " << shot.clipped.front();
    }
}

// The value fields only display results, so keyboard focus should skip them on each of the three
// pages.
TEST_F(WingateAnalysisFormTest, TabPassesTheValueFieldsBy) {
    auto* form = Open(Store());
    ASSERT_NE(form, nullptr);
    for (QWidget* page : {form->TestGraphTabSheet, form->AnalysisTabSheet, form->GeneralInfoTabSheet}) {
        // The page is brought to the front first, since widgets on a hidden tab cannot take focus
        // and would pass unnoticed.
        form->PageControl->setCurrentWidget(page);
        EXPECT_EQ(tab_stops::StopsOfType<QLineEdit>(*form), std::vector<std::string>{})
            << page->objectName().toStdString();
    }
    form->PageControl->setCurrentWidget(form->TestGraphTabSheet);
    const std::vector<QWidget*> stops = tab_stops::TabStops(*form);
    // Guards against the check above passing merely because no widget at all can be reached.
    EXPECT_NE(std::find(stops.begin(), stops.end(), form->GraphCheckBox), stops.end())
        << "the keyboard still reaches the controls";
}
