#include <gtest/gtest.h>

#include <QTest>

#include "config/TextCtrl.h"
#include "exercise/frame/ui/AddSignalForm.h"
#include "support/DataManagerFixture.h"
#include "support/ui/ScriptedFileDialogs.h"
#include "support/ui/ScriptedModalRunner.h"
#include "support/ui/WidgetShots.h"

namespace {

const signal_import::TestKey kTest{"TesvalR60AstrandTests", 46000.5123456789};

class AddSignalFormTest : public DataManagerFixture {
protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    }
    std::vector<TestSignal> Stored() {
        std::vector<TestSignal> signals;
        EXPECT_TRUE(m->GetTestSignals(signals, kTest.created, kTest.tableName));
        return signals;
    }
    static std::string Text(const char* key) { return TextCtrl::Instance().GetText("AddSignalForm", key); }
    void Fill(TAddSignalForm& form, const char* name, const char* values, int type) {
        form.NameEdit->setText(name);
        form.FileMemo->setPlainText(values);
        form.TypeRadioGroup->SetItemIndex(type);
    }
};

}  // namespace

TEST_F(AddSignalFormTest, OpensTranslatedInLineModeWithTheTestLength) {
    TAddSignalForm form(nullptr, 420, kTest, *m);
    EXPECT_EQ(form.windowTitle().toStdString(), Text("Caption"));
    EXPECT_EQ(form.TestLengthLabel->text(), "420");
    ASSERT_EQ(form.TypeRadioGroup->Count(), 2);
    EXPECT_EQ(form.TypeRadioGroup->Item(0)->text().toStdString(), Text("TypeRadioGroup0"));
    EXPECT_EQ(form.TypeRadioGroup->ItemIndex(), 1);
    EXPECT_EQ(form.CountLabel->text(), "0");
}

TEST_F(AddSignalFormTest, CountFollowsTheTextAndTheImportType) {
    TAddSignalForm form(nullptr, 420, kTest, *m);
    form.FileMemo->setPlainText("80\n82,5\n85\n");
    EXPECT_EQ(form.CountLabel->text(), "3");
    form.show();
    QTest::mouseClick(form.TypeRadioGroup->Item(0), Qt::LeftButton);
    EXPECT_EQ(form.CountLabel->text(), "1");
    form.FileMemo->setPlainText("1,2,3");
    EXPECT_EQ(form.CountLabel->text(), "2");
}

TEST_F(AddSignalFormTest, SaveClosesOnlyOnceTheSignalIsStored) {
    TAddSignalForm form(nullptr, 420, kTest, *m);
    form.show();
    Fill(form, "", "", 1);
    QTest::mouseClick(form.AddBitBtn, Qt::LeftButton);
    Fill(form, "Lactate", "1,2,\n3,4,", 0);
    QTest::mouseClick(form.AddBitBtn, Qt::LeftButton);
    const auto messages = prompts.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, Text("_ErrorSignalName"));
    EXPECT_EQ(messages[1].text, Text("_ErrorSaving"));
    EXPECT_EQ(messages[1].caption, Text("_Error"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(Stored().empty());

    Exec("ALTER TABLE TesvalR60TestSignals RENAME TO Elsewhere");
    Fill(form, "Lactate", "1,2,3", 0);
    QTest::mouseClick(form.AddBitBtn, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible()) << "a failed store keeps the values for another try";
    Exec("ALTER TABLE Elsewhere RENAME TO TesvalR60TestSignals");
    QTest::mouseClick(form.AddBitBtn, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].Data, (std::vector<double>{1, 2, 3}));
}

TEST_F(AddSignalFormTest, RunTellsWhetherASignalWasStored) {
    ScriptedModalRunner runner;
    runner.steps.push_back([this](QDialog& dialog) {
        auto& form = dynamic_cast<TAddSignalForm&>(dialog);
        Fill(form, "Lactate", "80\n82,5\n85", 1);
        QTest::mouseClick(form.AddBitBtn, Qt::LeftButton);
    });
    runner.steps.push_back([](QDialog& dialog) {
        QTest::mouseClick(dynamic_cast<TAddSignalForm&>(dialog).BitBtn1, Qt::LeftButton);
    });
    EXPECT_TRUE(RunAddSignalForm(nullptr, 420, kTest, *m));
    EXPECT_FALSE(RunAddSignalForm(nullptr, 420, kTest, *m));
    EXPECT_EQ(runner.shown, (std::vector<std::string>{"AddSignalForm", "AddSignalForm"}));
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].Data, (std::vector<double>{80, 82.5, 85}));
}

TEST_F(AddSignalFormTest, LoadsChosenFilesAndReportsMissingOnes) {
    WriteFileBytes(dir.File("values.txt"), std::string("\xFF\xFE" "8\0" "0\0" "\r\0\n\0" "8\0" "5\0", 14));
    ScriptedFileDialogs files;
    files.answers = {dir.File("values.txt"), dir.File("gone.txt")};
    TAddSignalForm form(nullptr, 420, kTest, *m);
    form.show();
    QTest::mouseClick(form.BrowseButton, Qt::LeftButton);
    EXPECT_EQ(form.FileEdit->text().toStdString(), dir.File("values.txt"));
    EXPECT_EQ(form.FileMemo->toPlainText(), "80\n85");
    EXPECT_EQ(form.CountLabel->text(), "2");

    QTest::mouseClick(form.BrowseButton, Qt::LeftButton);  // a file that is not there is not taken
    EXPECT_EQ(form.FileEdit->text().toStdString(), dir.File("values.txt"));
    EXPECT_TRUE(prompts.Messages().empty());

    form.FileEdit->setText(QString::fromStdString(dir.File("gone.txt")));
    QTest::keyClick(form.FileEdit, Qt::Key_Return);
    EXPECT_TRUE(form.FileMemo->toPlainText().isEmpty());
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, Text("_FileDoesntExist"));
    EXPECT_TRUE(form.isVisible()) << "Enter in the file box does not save";
    EXPECT_TRUE(Stored().empty());
}

TEST_F(AddSignalFormTest, CaptionsFitAtLargerFonts) {
    TAddSignalForm form(nullptr, 420, kTest, *m);
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "add-signal-form"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}
