#include <gtest/gtest.h>

#include "config/TextCtrl.h"
#include "base/Paths.h"
#include "exercise/astrand/AstrandExportText.h"

namespace {

// Text lines; the column headings are preceded by an empty line, so the
// samples start at line 9.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end + 1 - start));
    return lines;
}

class AstrandExportTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
        input.firstName = "Eva";
        input.lastName = "Lund";
        input.vo2lmin = "2.76";
    }
    void AddSamples(int count) {
        for (int s = count - 1; s >= 0; --s) input.samples.push_back({s, 100 + s % 50, 150, 0, 60});
        input.rpmTexts.assign(count, "60");
        input.tagTexts.assign(count, "");
    }
    AstrandExportInput input;
};

TEST_F(AstrandExportTextTest, EverySampleFromTheOldestTheNewestIncluded) {
    AddSamples(421);
    input.tagTexts[3] = "Förändring";
    const auto lines = Lines(BuildAstrandExportText(input, std::nullopt));
    ASSERT_EQ(lines.size(), 9u + 421u);
    EXPECT_EQ(lines[0], "Eva Lund\n");
    EXPECT_EQ(lines[3], "Maximal VO2 (l/min):\t2.76\n");
    EXPECT_EQ(lines[6], "\n");
    EXPECT_EQ(lines[7], "\tTime\tHeart rate\tWorkload\tSpeed\tTag\n");
    EXPECT_EQ(lines[8], "\t[s]\t[bpm]\t[kpm/min]\t[rpm]\n");
    EXPECT_EQ(lines[9], "\t0\t100\t900\t60\t\r\n");
    EXPECT_EQ(lines[12], "\t3\t103\t900\t60\tFörändring\r\n");
    EXPECT_EQ(lines[429].substr(0, 5), "\t420\t");
}

TEST_F(AstrandExportTextTest, PeriodAndSampleCounts) {
    AddSamples(421);
    auto period = Lines(BuildAstrandExportText(input, ExportPeriod{60, 120}));
    ASSERT_EQ(period.size(), 9u + 61u);
    EXPECT_EQ(period[9].substr(0, 4), "\t60\t");
    EXPECT_EQ(period.back().substr(0, 5), "\t120\t");

    input = {};
    EXPECT_EQ(Lines(BuildAstrandExportText(input, std::nullopt)).size(), 6u);
    AddSamples(1);
    EXPECT_EQ(Lines(BuildAstrandExportText(input, std::nullopt)).size(), 10u);
    input = {};
    AddSamples(700);
    EXPECT_EQ(Lines(BuildAstrandExportText(input, std::nullopt)).size(), 9u + 700u);
}

}  // namespace
