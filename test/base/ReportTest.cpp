#include <gtest/gtest.h>

#include "base/Report.h"

namespace {

TEST(Report, HoldsNameParametersAndPagesInOrder) {
    report::Report report("Astrand");
    report.Parameters()["Person"] = "Doe, Jane";
    report.Parameters()["Date"] = "14.12.2026";
    report.AddPage().AddText({20, 20, 100, 8}, "first", 14, true);
    report::Page& second = report.AddPage();
    second.AddRect({10, 10, 50, 20}, true, 0x336699);
    second.AddLine(0, 0, 210, 0);

    EXPECT_EQ(report.Name(), "Astrand");
    EXPECT_EQ(report.Parameter("Person"), "Doe, Jane");
    EXPECT_EQ(report.Parameter("Missing"), "");
    ASSERT_EQ(report.PageCount(), 2);
    ASSERT_EQ(report.Pages()[0].ItemsOf<report::TextItem>().size(), 1u);
    EXPECT_EQ(report.Pages()[0].ItemsOf<report::TextItem>()[0]->text, "first");
    EXPECT_TRUE(report.Pages()[0].ItemsOf<report::TextItem>()[0]->bold);
    ASSERT_EQ(report.Pages()[1].ItemsOf<report::RectItem>().size(), 1u);
    EXPECT_EQ(report.Pages()[1].ItemsOf<report::RectItem>()[0]->colour, 0x336699u);
    EXPECT_TRUE(report.Pages()[1].ItemsOf<report::TextItem>().empty());
}

TEST(Report, IsA4PortraitByDefaultAndTurnsWithItsOrientation) {
    report::Report report;
    EXPECT_EQ(report.PageWidthMm(), 210);
    EXPECT_EQ(report.PageHeightMm(), 297);
    report.SetOrientation(report::Orientation::Landscape);
    EXPECT_EQ(report.PageWidthMm(), 297);
    EXPECT_EQ(report.PageHeightMm(), 210);
    report.SetPaper(148, 210);
    EXPECT_EQ(report.PageWidthMm(), 210);
    EXPECT_EQ(report.PaperWidthMm(), 148);
}

TEST(Report, TableBuilderPlacesCellsByColumnAndRowAndUnderlinesTheHeader) {
    report::Page page;
    const double bottom = report::AddTable(page, {.left = 10, .top = 50, .columnWidthsMm = {30, 20}, .rowHeightMm = 6},
                                           {{"Time", "Power"}, {"0:30", "50"}, {"1:00"}});
    EXPECT_DOUBLE_EQ(bottom, 68);
    const auto texts = page.ItemsOf<report::TextItem>();
    ASSERT_EQ(texts.size(), 5u);  // the short last row leaves its second cell out
    EXPECT_TRUE(texts[0]->bold);
    EXPECT_FALSE(texts[2]->bold);
    EXPECT_EQ(texts[3]->text, "50");
    EXPECT_DOUBLE_EQ(texts[3]->box.x, 40);
    EXPECT_DOUBLE_EQ(texts[3]->box.y, 56);
    EXPECT_DOUBLE_EQ(texts[4]->box.y, 62);
    const auto lines = page.ItemsOf<report::LineItem>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0]->y1, 56);
    EXPECT_DOUBLE_EQ(lines[0]->x2, 60);

    report::Page rows;
    EXPECT_DOUBLE_EQ(report::AddTextRows(rows, 5, 10, 100, 5, {"a", "b", "c"}), 25);
    EXPECT_DOUBLE_EQ(rows.ItemsOf<report::TextItem>()[2]->box.y, 20);
}

}  // namespace
