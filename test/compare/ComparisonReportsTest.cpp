/*
 * Builds the person, group and container reports from small models and checks what they print.
 * Each builder turns a model and a chart picture into a report whose named parameters hold the
 * headline texts and whose pages hold positioned text, image and rectangle items; the tests read
 * both sides. Expected figures are written out by hand with a decimal comma, while captions and
 * units come from the loaded English texts. Those texts and the user settings are shared
 * singletons, so they have to be in place before a report is built.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/DateTime.h"
#include "base/Paths.h"
#include "compare/ComparisonReports.h"
#include "compare/ComparisonView.h"
#include "compare/NormFiles.h"

namespace cr = comparison_report;

namespace {

// Supplies the shared texts, settings, norm files and picture, and turns a report's loose page
// items back into table rows.
class ComparisonReportsTest : public ::testing::Test {
protected:
    // The settings belong to the whole process, so the old name and phone are kept here and put
    // back in TearDown; otherwise later tests would print Fit Lab.
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
        Settings& s = Settings::Instance();
        savedName = s.UserName;
        savedPhone = s.UserPhone;
        s.UserName = "Fit Lab";
        s.UserPhone = "555 12";
    }
    void TearDown() override {
        Settings::Instance().UserName = savedName;
        Settings::Instance().UserPhone = savedPhone;
    }

    // The day falls in February 2022 and must stay within 1 to 28. The time is fixed with
    // single-digit parts, so the printed 09:03:04 also shows the leading zeros.
    static double Date(int day) { return DateTime::EncodeDate(2022, 2, day) + DateTime::EncodeTime(9, 3, 4); }

    ComparisonModel Model(CompareTestType type, std::vector<ComparisonRow> rows) {
        ComparisonModel model(type, norms.Folder());
        for (const ComparisonRow& row : rows) model.AddRow(row);
        return model;
    }
    // Everyone is a man of 40 at workload 600, whatever the name, so a test that needs another age
    // changes the row afterwards.
    static ComparisonRow Row(const std::string& name, int day, double result, double relative) {
        return {name, Date(day), result, relative, "M", 40, 600};
    }

    // The texts of the table's rows below the header that reads `header`.
    static std::vector<std::vector<std::string>> TableRows(const report::Report& r, const std::string& header,
                                                           size_t columns) {
        // A page holds a flat list of texts, so the table is found by its first header cell, which
        // must be bold to count. The header's cells are stepped over and the rest is cut into rows
        // of the given width. This relies on the table's cells being the last texts of the page.
        std::vector<std::vector<std::string>> rows;
        for (const report::Page& page : r.Pages()) {
            const auto texts = page.ItemsOf<report::TextItem>();
            auto at = std::find_if(texts.begin(), texts.end(), [&](auto* t) { return t->text == header && t->bold; });
            // A page without the header contributes no rows, so a missing repeat of the header
            // shows as a short row count.
            if (at == texts.end()) continue;
            // A remainder smaller than one row ends the loop and is dropped.
            for (at += static_cast<long>(columns); at + static_cast<long>(columns) <= texts.end();) {
                std::vector<std::string> row;
                for (size_t c = 0; c < columns; ++c, ++at) row.push_back((*at)->text);
                rows.push_back(row);
            }
        }
        return rows;
    }

    // The three bytes are compared with the image item's bytes and need not form a real picture.
    cr::Picture picture{{1, 2, 3}, Date(20)};
    NormFiles norms;
    std::string savedName, savedPhone;
};

}  // namespace

TEST_F(ComparisonReportsTest, PersonReport) {
    ComparisonModel m = Model(CompareTestType::YMCA,
                              {Row("Eva Lund", 1, 3.2, 40.0), Row("Eva Lund", 2, 1234.5, 40.0), Row("Eva Lund", 3, 2, 25)});
    const report::Report r = cr::BuildPersonCompare(m, picture);
    const TextCtrl& t = TextCtrl::Instance();
    const std::string u1 = t.GetText("CompareForm", "_HeaderText3"), u2 = t.GetText("CompareForm", "_HeaderText4");
    EXPECT_EQ(r.Name(), "PersonCompare");
    // Rows 1 and 2 share the relative result 40, and the upper one is printed although 1234.5 is
    // the larger absolute result.
    EXPECT_EQ(r.Parameter("PersonBestResult"), "3,20 " + u1 + " - 40,00 " + u2);
    // The averages are (3.2 + 1234.5 + 2) / 3 = 413.23 and (40 + 40 + 25) / 3 = 35.
    EXPECT_EQ(r.Parameter("PersonAverage"), "413,23 " + u1 + " - 35,00 " + u2);
    EXPECT_EQ(r.Parameter("CompanyName"), "Fit Lab");
    EXPECT_EQ(r.Parameter("CompanyPhone"), "tel. 555 12");
    EXPECT_EQ(r.Parameter("PersonName"), "Eva Lund");
    EXPECT_EQ(r.Parameter("FileLink"), "Images\\Tesval Logo.bmp");
    EXPECT_EQ(r.Parameter("CantText"), t.GetText("BaseCompare", "CantText"));

    const auto rows = TableRows(r, t.GetText("BaseCompare", "TestNumberText"), 4);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "01.02.2022 09:03:04", "3,20", "40,00"}));
    EXPECT_EQ(rows[1][0], "2");
    // Table cells group the thousands, unlike the plain two-decimal form.
    EXPECT_EQ(rows[1][2], "1 234,50");
    EXPECT_EQ(rows[2][0], "3");
    EXPECT_EQ(r.Pages()[0].ItemsOf<report::ImageItem>()[0]->png, picture.chartPng);
    EXPECT_EQ(r.Pages()[0].ItemsOf<report::RectItem>().size(), 10u);  // the class colours
}

TEST_F(ComparisonReportsTest, PwcReportsPrintWattsUnderUnitOneAndNoColours) {
    // A PWC comparison swaps the unit texts and has no classes, hence no coloured rectangles; the
    // chart image is still printed, 7.3 inches wide, which is 185.42 mm.
    ComparisonModel m = Model(CompareTestType::PWC, {Row("Eva Lund", 1, 200, 2.5)});
    const report::Report r = cr::BuildPersonCompare(m, picture);
    EXPECT_EQ(r.Parameter("Unit1"), TextCtrl::Instance().GetText("CompareForm", "_Watt"));
    const auto rows = TableRows(r, TextCtrl::Instance().GetText("BaseCompare", "TestNumberText"), 4);
    EXPECT_EQ(rows.at(0)[2], "200,00");
    EXPECT_EQ(rows.at(0)[3], "2,50");
    EXPECT_TRUE(r.Pages()[0].ItemsOf<report::RectItem>().empty());
    EXPECT_NEAR(r.Pages()[0].ItemsOf<report::ImageItem>()[0]->box.width, 7.3 * 25.4, 1e-9);
}

TEST_F(ComparisonReportsTest, LongTablesRepeatTheirHeaderOnEveryPage) {
    std::vector<ComparisonRow> rows;
    // The day wraps after 28 because Date takes days of February only, so dates repeat while the
    // row numbers run on to 80.
    for (int i = 0; i < 80; ++i) rows.push_back(Row("Eva Lund", 1 + i % 28, 3, 40));
    const report::Report r = cr::BuildPersonCompare(Model(CompareTestType::YMCA, rows), picture);
    EXPECT_GE(r.PageCount(), 2);
    const auto table = TableRows(r, TextCtrl::Instance().GetText("BaseCompare", "TestNumberText"), 4);
    // All 80 rows are found only if each page that carries rows also carries the bold header,
    // because TableRows skips a page without it.
    ASSERT_EQ(table.size(), 80u);
    EXPECT_EQ(table.back()[0], "80");
    // Positions are in millimetres from the top, and 297 is the height of an A4 page.
    for (const report::Page& page : r.Pages())
        for (const report::TextItem* text : page.ItemsOf<report::TextItem>()) EXPECT_LE(text->box.y + text->box.height, 297);
}

TEST_F(ComparisonReportsTest, GroupReport) {
    ComparisonModel m = Model(CompareTestType::YMCA, {Row("Eva Lund", 1, 3.0, 40.0), Row("Bo Holm", 2, 3.5, 45.0),
                                                      Row("Eva Lund", 3, 3.4, 40.0), Row("Bo Holm", 4, 2.1, 45.0)});
    // The second argument is the zero-based row whose person the report is about, and the third
    // decides whether names appear in the table.
    const report::Report shown = cr::BuildGroupCompare(m, 2, true, "Club", picture);
    const std::string u1 = shown.Parameter("Unit1"), u2 = shown.Parameter("Unit2");
    EXPECT_EQ(shown.Parameter("GroupName"), "Club");
    EXPECT_EQ(shown.Parameter("PersonName"), "Eva Lund");
    // Equal relative results: the person's best is the larger absolute one; the group's the upper row.
    EXPECT_EQ(shown.Parameter("PersonBestResult"), "3,40 " + u1 + " - 40,00 " + u2);
    // Eva's rows give (3.0 + 3.4) / 2 = 3.2, and all four rows give 12 / 4 = 3 and 170 / 4 = 42.5
    // for the group.
    EXPECT_EQ(shown.Parameter("PersonAverage"), "3,20 " + u1 + " - 40,00 " + u2);
    EXPECT_EQ(shown.Parameter("GroupBestResult"), "3,50 " + u1 + " - 45,00 " + u2);
    EXPECT_EQ(shown.Parameter("GroupAverage"), "3,00 " + u1 + " - 42,50 " + u2);
    // The group report leaves the company out even though the settings hold a name.
    EXPECT_EQ(shown.Parameter("CompanyName"), "");

    const std::string header = shown.Parameter("TestNumberText");
    const auto rows = TableRows(shown, header, 5);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "Eva Lund", "3,00", "40,00", "01.02.2022 09:03:04"}));
    EXPECT_EQ(rows[3][0], "4");

    // Hiding names blanks the name column in every row, but the selected person is still named in
    // the heading.
    const report::Report hidden = cr::BuildGroupCompare(m, 1, false, "Club", picture);
    EXPECT_EQ(hidden.Parameter("PersonName"), "Bo Holm");
    for (const auto& row : TableRows(hidden, header, 5)) EXPECT_EQ(row[1], "");
}

TEST_F(ComparisonReportsTest, ContainerReportTakesBestAndAverageOfAllRows) {
    ComparisonModel m = Model(CompareTestType::Astrand,
                              {Row("Eva Lund", 1, 3.0, 40.0), Row("Bo Holm", 2, 3.5, 50.0), Row("Eva Lund", 3, 2.5, 30.0)});
    // Rows 0 and 2 are both Eva's, so the choice must change nothing. The best shown under the
    // Person parameters is Bo's 50, since this report counts all rows and takes only the name from
    // the selected one.
    for (int selected : {0, 2}) {
        const report::Report r = cr::BuildContainerCompare(m, selected, picture);
        EXPECT_EQ(r.Parameter("PersonName"), "Eva Lund");
        EXPECT_EQ(r.Parameter("PersonBestResult"),
                  "3,50 " + r.Parameter("Unit1") + " - 50,00 " + r.Parameter("Unit2"));
        EXPECT_EQ(r.Parameter("PersonAverage"), "3,00 " + r.Parameter("Unit1") + " - 40,00 " + r.Parameter("Unit2"));
        EXPECT_EQ(r.Parameter("CompanyName"), "");
        const auto rows = TableRows(r, r.Parameter("TestNumberText"), 4);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[2][0], "3");
    }
}

// A row without a per-kg value (stored without a body weight) counts for the
// absolute average and for nothing per kg: each average is taken over the rows
// that have its figure, the best is the largest per-kg value among rows with one.
TEST_F(ComparisonReportsTest, EachAverageCountsTheRowsThatHaveItsFigure) {
    // Division by zero gives infinity in IEEE arithmetic, which is how a row says that it has no
    // per-kg value.
    const double noValue = 1.0 / 0.0;
    const auto pair = [](const report::Report& r, const std::string& absolute, const std::string& relative) {
        return absolute + " " + r.Parameter("Unit1") + " - " + relative + " " + r.Parameter("Unit2");
    };
    // The row without a per-kg value first and last in date order.
    for (const int day : {1, 3}) {
        SCOPED_TRACE(day);
        // Day 1 sorts the incomplete row before the one of day 2, and day 3 sorts it after, so
        // neither end of the list may be treated specially.
        ComparisonModel m =
            Model(CompareTestType::Astrand, {Row("Eva Lund", 2, 2.20, 34.38), Row("Eva Lund", day, 2.04, noValue)});
        m.SortByDate();
        const report::Report person = cr::BuildPersonCompare(m, picture);
        // The absolute average is (2.20 + 2.04) / 2 = 2.12, while 34.38 is the only per-kg figure
        // and is divided by one, not two.
        EXPECT_EQ(person.Parameter("PersonAverage"), pair(person, "2,12", "34,38"));
        EXPECT_EQ(person.Parameter("PersonBestResult"), pair(person, "2,20", "34,38"));

        // A group, and the same rows in a container: Bo's row is the group's best.
        m.AddRow(Row("Bo Holm", 4, 3.00, 40.00));
        for (const int selected : {0, 1}) {
            const report::Report group = cr::BuildGroupCompare(m, selected, true, "Club", picture);
            // Three absolute results give 7.24 / 3 = 2.41, two per-kg values give 74.38 / 2 =
            // 37.19.
            EXPECT_EQ(group.Parameter("GroupAverage"), pair(group, "2,41", "37,19"));
            EXPECT_EQ(group.Parameter("GroupBestResult"), pair(group, "3,00", "40,00"));
            EXPECT_EQ(group.Parameter("PersonName"), "Eva Lund");
            EXPECT_EQ(group.Parameter("PersonAverage"), pair(group, "2,12", "34,38"));
            EXPECT_EQ(group.Parameter("PersonBestResult"), pair(group, "2,20", "34,38"));
        }
        const report::Report container = cr::BuildContainerCompare(m, 0, picture);
        EXPECT_EQ(container.Parameter("PersonAverage"), pair(container, "2,41", "37,19"));
        EXPECT_EQ(container.Parameter("PersonBestResult"), pair(container, "3,00", "40,00"));
    }
    // No row with a per-kg value: the absolute average alone, no best.
    ComparisonModel none = Model(CompareTestType::YMCA, {Row("Eva Lund", 1, 3.0, noValue), Row("Eva Lund", 2, 2.0, noValue)});
    const report::Report r = cr::BuildPersonCompare(none, picture);
    // A missing figure prints as a dash: beside its unit in the average, but alone for the best,
    // where no row qualifies and there is no pair to show.
    EXPECT_EQ(r.Parameter("PersonAverage"), pair(r, "2,50", "\u2013"));
    EXPECT_EQ(r.Parameter("PersonBestResult"), "\u2013");
    const report::Report g = cr::BuildGroupCompare(none, 1, true, "Club", picture);
    EXPECT_EQ(g.Parameter("GroupAverage"), pair(g, "2,50", "\u2013"));
    EXPECT_EQ(g.Parameter("PersonBestResult"), "\u2013");
}

// A class from a stand-in norm row is printed with the note under the class
// legend, in every report that prints the legend, as the window shows it.
TEST_F(ComparisonReportsTest, AClassFromAStandInNormRowIsPrintedWithTheNote) {
    const std::string note = TextCtrl::Instance().GetText("Classify", "_NoPublishedNorm");
    // An empty note would equal the empty parameter expected at age 40, and the check could no
    // longer tell the two ages apart.
    ASSERT_FALSE(note.empty());
    for (const int age : {40, 75}) {
        ComparisonRow row = Row("Eva Lund", 1, 3.0, 40.0);
        row.age = age;
        const ComparisonModel m = Model(CompareTestType::YMCA, {row});
        for (const report::Report& r :
             {cr::BuildPersonCompare(m, picture), cr::BuildGroupCompare(m, 0, true, "Club", picture),
              cr::BuildContainerCompare(m, 0, picture)}) {
            EXPECT_EQ(r.Parameter(cr::kNormNote), age == 75 ? note : "") << r.Name() << " " << age;
            // The legend stands on the first page, so the note is looked for there, as a text of
            // its own and not as part of another.
            const auto texts = r.Pages().front().ItemsOf<report::TextItem>();
            const bool printed = std::any_of(texts.begin(), texts.end(),
                                             [&](const report::TextItem* t) { return t->text == note; });
            EXPECT_EQ(printed, age == 75) << r.Name() << " " << age;
        }
    }
}

// The tests of the selection that have no row, and then the shown rows without
// a per-kg value, are counted under the table of every report, one line a
// reason, on the page the table ends on or the next, never below the page's
// printable end.
TEST_F(ComparisonReportsTest, TheTestsLeftOutAreCountedUnderTheTable) {
    const std::string none = "A stage the result needs has no heart rate.";
    const std::string table = "The maximal workload lies outside the table.";
    const std::string unweighed = "Tests without a per-kg value: 1. No body weight is stored with the test: "
                                  "there is no value per kilogram and no class.";
    // From one row to tables that end at every height of their last page.
    for (int rows = 1; rows <= 80; rows += rows < 20 ? 19 : 1) {
        std::vector<ComparisonRow> shown;
        // The first row alone has no per-kg value, which accounts for the count of 1 in the
        // unweighed line.
        for (int i = 0; i < rows; ++i) shown.push_back(Row("Eva Lund", 1 + i % 28, 3.0, i == 0 ? 1.0 / 0.0 : 40.0));
        ComparisonModel m = Model(CompareTestType::YMCA, shown);
        // The same reason is given twice with another between, so the counts must be gathered by
        // text: 2 and 1, in the order each reason first came up.
        m.LeaveOut(none);
        m.LeaveOut(table);
        m.LeaveOut(none);
        const std::vector<std::string> lines = comparison_view::LeftOutLines(m);
        ASSERT_EQ(lines, (std::vector<std::string>{"Tests not shown: 2. " + none, "Tests not shown: 1. " + table,
                                                   unweighed}));
        for (const report::Report& r :
             {cr::BuildPersonCompare(m, picture), cr::BuildGroupCompare(m, 0, true, "Club", picture),
              cr::BuildContainerCompare(m, 0, picture)}) {
            SCOPED_TRACE(r.Name() + ", " + std::to_string(rows) + " rows");
            // In their order, the last on the last page below everything else, all within the page.
            double lowestRow = 0;
            std::vector<std::pair<size_t, const report::TextItem*>> printed;  // page, line
            for (size_t page = 0; page < r.Pages().size(); ++page)
                for (const report::TextItem* t : r.Pages()[page].ItemsOf<report::TextItem>()) {
                    // Texts are sorted into the counted lines and everything else; of the rest,
                    // only those on the last page matter, because the lines must end up below
                    // them.
                    if (std::find(lines.begin(), lines.end(), t->text) != lines.end()) printed.emplace_back(page, t);
                    else if (page + 1 == r.Pages().size()) lowestRow = std::max(lowestRow, t->box.y + t->box.height);
                }
            ASSERT_EQ(printed.size(), lines.size());
            for (size_t i = 0; i < printed.size(); ++i) {
                const auto& [page, t] = printed[i];
                EXPECT_EQ(t->text, lines[i]);
                if (i > 0) {
                    // Pairs compare the page first and the height second, so a line that moved to
                    // the next page counts as later even though its y is smaller.
                    EXPECT_LT(std::pair(printed[i - 1].first, printed[i - 1].second->box.y), std::pair(page, t->box.y));
                }
                EXPECT_TRUE(t->wrap);
                // Half an inch is kept free at the foot: 297 - 12.7 = 284.3 mm.
                EXPECT_LE(t->box.y + t->box.height, 297 - 0.5 * 25.4);
            }
            EXPECT_EQ(printed.back().first + 1, r.Pages().size()) << "not on the last page";
            // The tolerance allows a line to start exactly where the lowest text ends despite
            // rounding in the sums.
            EXPECT_GE(printed.back().second->box.y, lowestRow - 1e-9);
        }
    }
    // With nothing left out and a value in every row there must be no line at all, not one with a
    // count of zero.
    EXPECT_TRUE(comparison_view::LeftOutLines(Model(CompareTestType::YMCA, {Row("Eva Lund", 1, 3.0, 40.0)})).empty());
}
