/*
 * Builds the person, group and container comparison reports for five test types and checks on the
 * rendered pages that no header text is cut off. A three-row model feeds the report builders, each
 * report's pages are searched for the texts marked to shrink to fit, and each page is drawn to an
 * image in which those texts are looked for whole.
 */
#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "base/Paths.h"
#include "compare/ComparisonReports.h"
#include "compare/NormFiles.h"
#include "config/TextCtrl.h"
#include "support/ui/ReportTextFit.h"

namespace cr = comparison_report;

namespace {

// Every table header of the three comparison reports shows whole on the
// rendered page, whatever the kind's units make of its width.
TEST(ComparisonReportPages, EveryTableHeaderShowsWholeOnThePage) {
    ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
    NormFiles norms;
    const cr::Picture picture{{}, DateTime::EncodeDate(2022, 2, 20)};
    for (const CompareTestType type : {CompareTestType::Astrand, CompareTestType::WHO, CompareTestType::YMCA,
                                       CompareTestType::PWC, CompareTestType::Incremental}) {
        ComparisonModel model(type, norms.Folder());
        // Three rows with rising values, so day 1 gives 4.0 and 41.0 and day 3 gives 6.0 and 43.0.
        for (int day = 1; day <= 3; ++day)
            model.AddRow(
                {"Eva Lund", DateTime::EncodeDate(2022, 2, day), 3.0 + day, 40.0 + day, "M", 40, 600});
        for (const report::Report& report :
             {cr::BuildPersonCompare(model, picture), cr::BuildGroupCompare(model, 0, true, "Club", picture),
              cr::BuildContainerCompare(model, 0, picture)}) {
            const std::string header = report.Parameter("TestNumberText");
            ASSERT_FALSE(header.empty());
            int headers = 0;
            for (const report::Page& page : report.Pages()) {
                std::vector<const report::TextItem*> row;
                // The shrink-to-fit mark is what picks out the header texts; other texts on the
                // page are not checked.
                for (const report::TextItem* text : page.ItemsOf<report::TextItem>())
                    if (text->shrinkToFit) row.push_back(text);
                headers += static_cast<int>(row.size());
                const QImage image = report_text_fit::RenderPage(report, page);
                EXPECT_TRUE(report_text_fit::CutTexts(image, row).empty())
                    << report.Name() << ": " << testing::PrintToString(report_text_fit::CutTexts(image, row));
            }
            // Counted over all pages of a report. With no marked text the check for cut texts
            // would have nothing to look at and would pass.
            EXPECT_GE(headers, 4) << report.Name() << " has its table";
        }
    }
}

}  // namespace
