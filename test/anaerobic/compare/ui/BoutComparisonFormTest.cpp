// The bout comparison window over tests stored through the data manager:
// both layouts, the grid and its scrolling, the statistics, no rows, a
// reload while it is open, Print and Export through the main window, the
// export's file end to end, and its screenshots.
#include "anaerobic/compare/ui/BoutComparisonForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScatterSeries>
#include <QScrollBar>
#include <QTableWidget>

#include "anaerobic/analysis/ZorqStoredTestSupport.h"
#include "anaerobic/export/ui/ZorqExportForm.h"
#include "app/ui/WindowFactory.h"
#include "base/FormatSettings.h"
#include "base/Paths.h"
#include "base/Report.h"
#include "base/ui/WindowContext.h"
#include "config/TextCtrl.h"
#include "data/TestKind.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"
#include "support/ui/RecordingMainWindow.h"
#include "support/ui/ScriptedFileDialogs.h"
#include "support/ui/ScriptedModalRunner.h"
#include "support/ui/SprintWindowFixture.h"
#include "support/ui/WidgetShots.h"

using namespace zorq_test;

namespace {

// Store appends the ids of each test to `stored`, and Open hands that whole list to the window, so
// a case stores everything it wants compared before calling Open or Show. The layout depends on
// the protocol id given to Open, not on the protocol of the stored tests.
class BoutComparisonFormTest : public SprintWindowFixture {
protected:
    // A protocol of the given brake weights; its ID.
    int StoreProtocol(std::vector<double> weights) {
        CIxoTesvalZorqProtocol protocol;
        protocol.SetName("Sprints");
        protocol.BrakeWeights = std::move(weights);
        const int id = m->AddZorqProtocol(protocol).ID;
        EXPECT_NE(id, 0);
        return id;
    }

    // A test of Eva's with a bout per brake weight, `seconds` each.
    TestIds Store(std::vector<double> weights, int protocolId = -1, int32_t seconds = 10,
                  std::optional<double> grams = std::nullopt) {
        CIxoTesvalZorqTest test(eva);
        // The default weight grows with each stored test: 70 kg, 71 kg, 72 kg. An explicit 0 is
        // kept, since value_or replaces only an absent value; that is how a test without a body
        // weight is stored.
        test.PersonWeight = grams.value_or(70'000 + 1'000 * static_cast<double>(stored.size()));
        test.TestDuration = seconds;
        // The loop takes a reference because the test keeps the address of the manager's own
        // protocol object; a copy would leave it dangling. An id of -1 is meant to match nothing
        // and leave the protocol unset.
        for (CIxoTesvalZorqProtocol& protocol : m->ZorqProtocols())
            if (protocol.ID == protocolId) test.Protocol = &protocol;
        // Bouts alternate between steady and slowing, so a three-bout test has a slower one in the
        // middle. Each further test adds 50 ticks to the steady interval: the third test's steady
        // bouts use kSteadyInterval + 100, which keeps the rows from being alike.
        for (size_t i = 0; i < weights.size(); ++i)
            test.AddBout(MakeBout(
                weights[i],
                i % 2 ? SlowingLog(kSteadyInterval, seconds)
                      : ConstantLog(kSteadyInterval + 50 * static_cast<int32_t>(stored.size()), seconds),
                seconds));
        const CIxoTesvalZorqTest* cached = m->AddZorqTest(&test);
        EXPECT_NE(cached, nullptr);
        // EXPECT_NE does not stop the test, so a null result must not be dereferenced here; the id
        // -1 stands in for it.
        stored.push_back({static_cast<int>(TestKind::Anaerobic), eva->ID, cached ? cached->ID : -1});
        return stored.back();
    }

    TBoutComparisonForm* Open(int protocolId = -1) {
        QWidget* window = OpenBoutComparison(stored, protocolId, &mainWindow, *m);
        windows.emplace_back(window);
        return static_cast<TBoutComparisonForm*>(window);
    }
    // The fixed size matters to the cases that read pixel widths, such as the subject column's
    // 172. Processing the events lets pending show and resize work finish before a case looks at
    // the window.
    TBoutComparisonForm* Show(int protocolId = -1) {
        TBoutComparisonForm* form = Open(protocolId);
        form->resize(900, 560);
        form->show();
        QApplication::setActiveWindow(form);
        QApplication::processEvents();
        return form;
    }

    // A cell without an item reads as an empty string, so a check against "" accepts both a
    // missing item and a blank one.
    static std::string Cell(const TBoutComparisonForm* form, int row, int column) {
        const QTableWidgetItem* item = form->CompDataStringGrid->item(row, column);
        return item ? item->text().toStdString() : std::string();
    }
    // Every cell of the grid, row by row.
    static std::vector<std::string> Cells(const TBoutComparisonForm* form) {
        std::vector<std::string> cells;
        for (int r = 0; r < form->CompDataStringGrid->rowCount(); ++r)
            for (int c = 0; c < form->CompDataStringGrid->columnCount(); ++c)
                cells.push_back(Cell(form, r, c));
        return cells;
    }

    // Its length also sets the default weight and the steady interval in Store, so the order of
    // the Store calls decides the figures of each row.
    std::vector<TestIds> stored;
    RecordingPrompts prompts;
};

}  // namespace

TEST_F(BoutComparisonFormTest, TestsOfAThreeBoutProtocolCompareTheirIndicesAndExportThem) {
    // Three brake weights select the layout for several bouts.
    const int protocol = StoreProtocol({5, 5, 5});
    Store({5, 5, 5}, protocol);
    Store({5, 5, 5}, protocol);
    auto* form = Show(protocol);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->SingleBoutLayout());
    ASSERT_EQ(form->CompDataStringGrid->rowCount(), 2);
    EXPECT_EQ(form->CompDataStringGrid->horizontalHeaderItem(4)->text(), "Wdec");
    // This layout has four figures, in columns 4 to 7. Columns 8 and 9 are used only by the
    // single-bout layout and must stay blank here.
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(Cell(form, r, 8), "");
        EXPECT_EQ(Cell(form, r, 9), "");
        EXPECT_NE(Cell(form, r, 4), "");
    }
    EXPECT_EQ(form->MiscEdits[0]->text(), "2");
    // The time range is hidden in this layout but its text is still set, so both the text and the
    // hidden state are checked.
    EXPECT_EQ(form->MiscEdits[5]->text(), "0 - 0");
    EXPECT_TRUE(form->MiscEdits[5]->isHidden());
    EXPECT_TRUE(form->MiscLabels[5]->isHidden());
    EXPECT_EQ(form->AllPointSeries[0]->count(), 2);
    EXPECT_EQ(form->PointSeries[4]->count(), 0);  // no time to peak in this layout

    // A reload of the data manager changes nothing shown.
    const std::vector<std::string> before = Cells(form);
    m->Reload();
    EXPECT_EQ(Cells(form), before);

    // Exported to a compact file: the multi-bout header and both rows.
    TempDir dir;
    ScriptedFileDialogs dialogs;
    dialogs.answers = {dir.File("compare.xls")};
    ScriptedModalRunner runner;
    // The step must be in place before the export handler runs, because the handler opens the
    // dialog modally and the step is what closes it. The cast to a reference throws if any other
    // dialog turns up.
    runner.steps = {[](QDialog& dialog) {
        auto& export_ = dynamic_cast<TZorqExportForm&>(dialog);
        EXPECT_EQ(export_.ItemCount(), 2);  // clipboard and compact file only
        // Item 0 is the clipboard and item 1 the compact file.
        export_.SetItemIndex(1);
        export_.BitBtn1Click();
    }};
    ASSERT_EQ(mainWindow.handlersOf, form);
    ASSERT_TRUE(mainWindow.exportHandler());
    EXPECT_EQ(dialogs.proposals, std::vector<std::string>{"Comparison - Sprints"});
    const std::string file = ReadFileBytes(dir.File("compare.xls"));
    EXPECT_EQ(file.substr(0, file.find('\n')),
              "No.\tSubject\tDate\tTest Duration [s]\tWork Decrement [%]\tPeak Power Decrement [%]\tFI Work "
              "[%]\tFI Peak Power [%]");
    // One header and two rows make three line ends, so no blank line may follow the table.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 3);
    EXPECT_NE(file.find("\n1\tEva Lund\t"), std::string::npos);
    EXPECT_NE(file.find("\n2\tEva Lund\t"), std::string::npos);

    form->close();
    // Closing must withdraw Print and Export from the main window, or its handlers would still
    // point to a closed window.
    EXPECT_FALSE(mainWindow.printEnabled);
    EXPECT_FALSE(mainWindow.exportEnabled);
}

// The main window opens the comparison by its entry, over the program's data
// manager, with the tests and the protocol named in the context.
TEST_F(BoutComparisonFormTest, TheFactorysEntryShowsTheNamedTestsOfTheNamedProtocol) {
    const int protocol = StoreProtocol({5, 5, 5});
    Store({5, 5, 5}, protocol);
    Store({5, 5, 5}, protocol);
    // The cells of a window opened directly are the reference. That window also becomes
    // windows.front(), which the search below relies on.
    const std::vector<std::string> direct = Cells(Show(protocol));
    // The factory is given no data manager and uses the program's own, so that one is pointed at
    // this fixture's database for the call.
    GetDataManager()->SetDatabase(OpenDatabase(Path(), prompts));
    WindowContext context;
    context.mainWindow = &mainWindow;
    context.tests = stored;
    context.zorqProtocolId = protocol;
    EXPECT_EQ(WindowFactory().Run(AppWindow::BoutComparison, context), QDialog::Accepted);
    TBoutComparisonForm* opened = nullptr;
    // Run returns while the new window is still open, so it has to be found among the top-level
    // widgets. The directly opened window has the same type and is left out by its address.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = dynamic_cast<TBoutComparisonForm*>(widget); form && form != windows.front().data())
            opened = form;
    // The program's manager outlives this case, so it gets an in-memory database, and the prompts
    // are static to live as long. This comes before the ASSERT below, which could leave the
    // function early.
    static RecordingPrompts quietDatabasePrompts;
    GetDataManager()->SetDatabase(OpenDatabase(":memory:", quietDatabasePrompts));
    ASSERT_NE(opened, nullptr);
    windows.emplace_back(opened);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_FALSE(opened->SingleBoutLayout());
    EXPECT_EQ(opened->CompDataStringGrid->rowCount(), 2);
    EXPECT_EQ(Cells(opened), direct);
}

TEST_F(BoutComparisonFormTest, FirstBoutsCompareWithoutAProtocolOrWithOneBrakeWeight) {
    const int oneWeight = StoreProtocol({7.5});
    const int none = StoreProtocol({});
    // These tests have no protocol of their own; only the id passed to Show or Open differs
    // between the three windows.
    for (int i = 0; i < 3; ++i) Store({7.5});
    auto* single = Show(oneWeight);
    auto* withoutProtocol = Show();
    auto* emptyList = Open(none);
    ASSERT_TRUE(single && withoutProtocol && emptyList);
    EXPECT_TRUE(single->SingleBoutLayout());
    EXPECT_TRUE(withoutProtocol->SingleBoutLayout());
    // A protocol with an empty weight list is not treated like a missing one: it gives the layout
    // for several bouts.
    EXPECT_FALSE(emptyList->SingleBoutLayout());

    // Three rows fit: the subject column takes the scroll bar's width.
    EXPECT_EQ(single->CompDataStringGrid->columnWidth(1), 172);
    EXPECT_EQ(single->CompDataStringGrid->horizontalHeaderItem(9)->text(), "tPP");
    const auto& rows = single->Rows();
    ASSERT_EQ(rows.size(), 3u);
    // The row holds seconds and the grid shows milliseconds, so 1.5 is formatted as 1500 with no
    // decimals.
    EXPECT_EQ(Cell(single, 0, 9), Format::PrecisionNumber(rows[0].TimeToPeak * 1000.0, 5, 0));
    EXPECT_EQ(Cell(single, 0, 4), "7,5");
    EXPECT_FALSE(single->MiscEdits[5]->isHidden());
    EXPECT_EQ(single->MiscLabels[1]->text(), "Peak power range [W/kg]:");
    EXPECT_EQ(single->PointSeries[4]->count(), 3);
    // The heaviest person's peak per kilogram is the lowest.
    EXPECT_EQ(single->MiscEdits[1]->text().toStdString(),
              Format::PrecisionNumber(rows[0].PeakPowerPerKg, 6, 2) + " - " +
                  Format::PrecisionNumber(rows[2].PeakPowerPerKg, 6, 2));
}

TEST_F(BoutComparisonFormTest, ATestWithoutABodyWeightShowsDashesAndStaysOutOfThePerKilogramFigures) {
    Store({7.5});
    Store({7.5}, -1, 10, 0);
    Store({7.5});
    auto* form = Show();
    ASSERT_NE(form, nullptr);
    const auto& rows = form->Rows();
    ASSERT_EQ(rows.size(), 3u);
    // Columns 5 to 8 are the figures per kilogram. The brake weight in column 4 and the time to
    // peak in column 9 need no body weight.
    for (int c = 5; c < 9; ++c) {
        EXPECT_EQ(Cell(form, 1, c), "\u2013") << c;
        EXPECT_NE(Cell(form, 0, c), "\u2013") << c;
    }
    EXPECT_EQ(Cell(form, 1, 9), Format::PrecisionNumber(rows[1].TimeToPeak * 1000.0, 5, 0));
    // Series 0 to 3 plot figures per kilogram and skip the weightless row, which leaves two
    // points. Series 4 plots the time to peak and keeps all three.
    for (int s = 0; s < 4; ++s) EXPECT_EQ(form->PointSeries[s]->count(), 2) << s;
    EXPECT_EQ(form->PointSeries[4]->count(), 3);
    // Its undivided watts would be the highest peak: the range is the other two's.
    EXPECT_EQ(form->MiscEdits[1]->text().toStdString(),
              Format::PrecisionNumber(rows[0].PeakPowerPerKg, 6, 2) + " - " +
                  Format::PrecisionNumber(rows[2].PeakPowerPerKg, 6, 2));
}

TEST_F(BoutComparisonFormTest, ASelectedRowScrollsIntoViewFromTheTop) {
    for (int i = 0; i < 14; ++i) Store({7.5}, -1, 5);
    auto* form = Show();
    ASSERT_NE(form, nullptr);
    form->CompDataStringGrid->setFixedHeight(120);  // a few rows show
    QApplication::processEvents();
    // TopRow counts from 1 while the grid and its scroll bar count from 0, so a scroll value of 4
    // reads as 5.
    ASSERT_EQ(form->TopRow(), 1);
    // Index 7 lies below the visible rows. It must become the top row, 8 counted from 1, and not
    // merely appear at the lower edge.
    form->CompDataStringGrid->setCurrentCell(7, 0);
    EXPECT_EQ(form->TopRow(), 8);
    form->CompDataStringGrid->verticalScrollBar()->setValue(4);
    ASSERT_EQ(form->TopRow(), 5);
    // Index 1 is the second row, yet the expected top is 1: with the grid at its start that row
    // already shows, so no further scrolling is needed.
    form->CompDataStringGrid->setCurrentCell(1, 0);
    EXPECT_EQ(form->TopRow(), 1);
    EXPECT_EQ(form->CompDataStringGrid->currentRow(), 1);
}

TEST_F(BoutComparisonFormTest, NoRowTellsSoAndTheWindowStays) {
    auto* form = Show();
    ASSERT_NE(form, nullptr);
    // Nothing was stored, so opening the window must give exactly one message, and an information
    // rather than an error.
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_TRUE(prompts.Messages().front().information);
    EXPECT_EQ(prompts.Messages().front().text,
              TextCtrl::Instance().GetText("BoutComparisonForm", "_NoTests"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->CompDataStringGrid->rowCount(), 0);
    EXPECT_TRUE(form->MiscGroupBox->isHidden());
}

TEST_F(BoutComparisonFormTest, PrintShowsTheReportOfTheRows) {
    Store({7.5});
    Store({7.5});
    auto* form = Show();
    ASSERT_NE(form, nullptr);
    std::vector<report::Report> shown;
    // The shower replaces the report's display, so the handler returns at once and the report is
    // copied for the checks.
    form->SetReportShower([&](QWidget*, const report::Report& r) { shown.push_back(r); });
    ASSERT_TRUE(mainWindow.printEnabled);
    mainWindow.printHandler(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().Parameter("HideTime"), "");
    // The second row's number must stand as a text of its own on the first page, which shows that
    // both rows were printed.
    bool numbered = false;
    for (const auto* text : shown.front().Pages().front().ItemsOf<report::TextItem>())
        numbered |= text->text == "2";
    EXPECT_TRUE(numbered);
}

TEST_F(BoutComparisonFormTest, BothLayoutsFitAtLargerFonts) {
    const int protocol = StoreProtocol({5, 5, 5});
    Store({5, 5, 5}, protocol);
    Store({5, 5, 5}, protocol);
    // The same stored tests serve both layouts: with the id -1 the window compares only their
    // first bouts.
    const std::pair<int, const char*> layouts[] = {{protocol, "bout-comparison-multi"},
                                                   {-1, "bout-comparison-single"}};
    for (const auto& [id, name] : layouts) {
        auto* form = Show(id);
        ASSERT_NE(form, nullptr);
        // The failure text is built only when the expectation fails, so front() is never called on
        // an empty list.
        for (const auto& shot : widget_shots::ShootAtFontSizes(*form, name, {900, 560}))
            EXPECT_TRUE(shot.clipped.empty())
                << name << " " << shot.pointSize << ": " << shot.clipped.front();
    }
}
