#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <fstream>

#include "config/TextCtrl.h"
#include "base/Paths.h"
#include "base/ui/ExportForm.h"
#include "base/ui/FileDialogs.h"
#include "support/TempDir.h"
#include "support/ui/ScriptedFileDialogs.h"
#include "support/ui/WidgetShots.h"

namespace {

class ExportFormTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglish(); }
    void TearDown() override { LoadEnglish(); }
    static void LoadEnglish() {
        ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
    }

    static QRadioButton* Item(TExportForm& form, const char* group, int index) {
        return form.findChild<QGroupBox*>(group)->findChildren<QRadioButton*>().at(index);
    }
    static void Ok(TExportForm& form) { form.findChild<QPushButton*>("OkBitBtn")->click(); }

    ScriptedFileDialogs dialogs_;
};

TEST_F(ExportFormTest, ClipboardOpensNoSaveDialogAndLeavesTheNameEmpty) {
    TExportForm form(nullptr);
    EXPECT_EQ(form.DestinationIndex(), TExportForm::kClipboard);
    EXPECT_EQ(form.PeriodIndex(), TExportForm::kWholeTest);
    EXPECT_EQ(form.windowTitle(), "Select Destination");
    Ok(form);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs_.calls.empty());
    EXPECT_EQ(form.FileName(), "");
}

TEST_F(ExportFormTest, FileDestinationsAskWithTheirFilterAndSuffix) {
    struct Case {
        int destination;
        std::string filter;
        std::string suffix;
    };
    for (const Case& c : {Case{TExportForm::kTextFile, "Text files (*.txt)", "txt"},
                          Case{TExportForm::kSpreadsheetFile, "Excel files (*.xls)", "xls"}}) {
        TExportForm form(nullptr);
        Item(form, "ExportRadioGroup", c.destination)->click();
        dialogs_.answers = {"/tmp/out." + c.suffix};
        Ok(form);
        ASSERT_FALSE(dialogs_.calls.empty());
        EXPECT_EQ(dialogs_.calls.back().filter, c.filter);
        EXPECT_EQ(dialogs_.calls.back().defaultSuffix, c.suffix);
        EXPECT_EQ(form.FileName(), "/tmp/out." + c.suffix);
        EXPECT_EQ(form.DestinationIndex(), c.destination);
    }
}

TEST_F(ExportFormTest, CancelledSaveDialogStillGivesOkWithAnEmptyName) {
    TExportForm form(nullptr);
    Item(form, "ExportRadioGroup", 1)->click();
    Ok(form);
    EXPECT_EQ(dialogs_.calls.size(), 1u);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.FileName(), "");
}

TEST_F(ExportFormTest, CustomPeriodRunsFromZeroToAThousandAtBothEndsInAnyOrder) {
    TExportForm form(nullptr);
    auto* start = form.findChild<QSpinBox*>("MinUpDown");
    auto* end = form.findChild<QSpinBox*>("MaxUpDown");
    EXPECT_EQ(form.CustomStart(), 0);
    EXPECT_EQ(form.CustomEnd(), 360);
    for (QSpinBox* upDown : {start, end}) {
        EXPECT_EQ(upDown->minimum(), 0);
        EXPECT_EQ(upDown->maximum(), 1000);
    }
    start->setValue(900);
    end->setValue(5000);
    Item(form, "TimeRadioGroup", 2)->click();
    Ok(form);
    EXPECT_EQ(form.PeriodIndex(), TExportForm::kCustomPeriod);
    EXPECT_EQ(form.CustomStart(), 900);
    EXPECT_EQ(form.CustomEnd(), 1000);
}

TEST_F(ExportFormTest, MissingItemKeyGivesAnEmptyButSelectableItem) {
    TempDir dir;
    std::ofstream(dir.File("Sparse.xml")) << "<TesvalTranslation>\n<Control Name=\"ExportForm\">\n"
                                             "  <TimeRadioGroup0>All</TimeRadioGroup0>\n"
                                             "  <_TextFiles>Text|*.txt</_TextFiles>\n"
                                             "</Control>\n</TesvalTranslation>\n";
    ASSERT_TRUE(TextCtrl::Instance().Load(dir.File("Sparse.xml")));
    TExportForm form(nullptr);
    EXPECT_EQ(Item(form, "TimeRadioGroup", 0)->text(), "All");
    EXPECT_EQ(Item(form, "TimeRadioGroup", 2)->text(), "");
    Item(form, "TimeRadioGroup", 2)->click();
    EXPECT_EQ(form.PeriodIndex(), 2);

    // A filter written as "description|pattern" reaches the dialog in Qt form.
    Item(form, "ExportRadioGroup", 1)->click();
    Ok(form);
    EXPECT_EQ(dialogs_.calls.back().filter, "Text (*.txt)");
}

TEST(QtFileFilter, ConvertsDescriptionPatternPairs) {
    EXPECT_EQ(QtFileFilter("Text files (*.txt)"), "Text files (*.txt)");
    EXPECT_EQ(QtFileFilter("PDF (*.pdf)|*.pdf"), "PDF (*.pdf)");
    EXPECT_EQ(QtFileFilter("Text|*.txt|All|*.*"), "Text (*.txt);;All (*.*)");
    EXPECT_EQ(QtFileFilter("Sheets|*.xls;*.xlsx"), "Sheets (*.xls *.xlsx)");
}

TEST_F(ExportFormTest, Screenshots) {
    TExportForm form(nullptr);
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "export-form"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

}  // namespace
