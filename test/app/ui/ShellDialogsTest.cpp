/*
 * Drives the printer settings and about dialogs as plain widgets, without a modal loop: the tests
 * build a form on the stack, find its children by object name and click them or emit their
 * signals. The printer tests work through the process-wide current printer, which the form reads
 * while it is built and OK writes, so it has to be set before the form and cleared after the test.
 * The about tests hand the form a recording shell and compare the addresses it noted. Both dialogs
 * are also drawn at several font sizes to find clipped texts.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "app/ui/AboutBoxForm.h"
#include "app/ui/AboutTexts.h"
#include "app/ui/MainFormFixture.h"
#include "app/ui/PrinterSettingsForm.h"
#include "base/Paths.h"
#include "base/ui/Printers.h"
#include "config/TextCtrl.h"
#include "support/LanguageFileWithout.h"
#include "support/TempDir.h"
#include "support/ui/FakePrinters.h"
#include "support/ui/WidgetShots.h"

namespace {

class PrinterSettingsFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
        // Lab is the middle one of the three printers, so a form that merely took the first entry
        // would be noticed.
        SetCurrentPrinter("Lab");
    }
    void TearDown() override { SetCurrentPrinter(""); }

    // The name must be the object name of a button in the form, since the result of findChild is
    // used directly. The click runs its slots before it returns, so results can be read right
    // after.
    static void Click(TPrinterSettingsForm& form, const char* button) {
        form.findChild<QPushButton*>(button)->click();
    }

    TempDir dir_;
    // Declared after dir_ because it takes the folder's path; members are destroyed in reverse, so
    // the folder also outlives the fake.
    FakePrinters printers_{{"Office", "Lab", "Reception"}, dir_.path()};
};

TEST_F(PrinterSettingsFormTest, PreselectsTheCurrentPrinterAndOkMakesTheChoiceCurrent) {
    TPrinterSettingsForm form(nullptr);
    ASSERT_EQ(form.PrinterComboBox()->count(), 3);
    EXPECT_EQ(form.PrinterComboBox()->currentText(), "Lab");
    EXPECT_EQ(form.windowTitle(), "Printer settings");
    EXPECT_EQ(form.findChild<QPushButton*>("AbortBitBtn")->text(), "Abort");

    form.PrinterComboBox()->setCurrentIndex(2);
    Click(form, "OKBitBtn");
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(CurrentPrinter(), "Reception");
}

TEST_F(PrinterSettingsFormTest, AbortKeepsTheCurrentPrinter) {
    TPrinterSettingsForm form(nullptr);
    // Office differs from the current Lab, so an Abort that stored the choice would be seen.
    form.PrinterComboBox()->setCurrentIndex(0);
    Click(form, "AbortBitBtn");
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(CurrentPrinter(), "Lab");
}

TEST_F(PrinterSettingsFormTest, WithoutCurrentPrinterTheSystemDefaultIsPreselected) {
    // Undoes the Lab of SetUp, and does so before the form is built, because the entry is chosen
    // then.
    SetCurrentPrinter("");
    TPrinterSettingsForm form(nullptr);
    EXPECT_EQ(form.PrinterComboBox()->currentText(), "Office");
}

// Stands outside the fixture, whose fake has three printers, and therefore sets and clears the
// current printer itself.
TEST(PrinterSettingsFormEmpty, OkWithoutPrintersChangesNothing) {
    ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
    TempDir dir;
    FakePrinters none({}, dir.path());
    SetCurrentPrinter("Lab");
    TPrinterSettingsForm form(nullptr);
    EXPECT_EQ(form.PrinterComboBox()->currentIndex(), -1);
    form.OKBitBtnClick();
    EXPECT_EQ(CurrentPrinter(), "Lab");
    SetCurrentPrinter("");
}

TEST_F(PrinterSettingsFormTest, Screenshots) {
    TPrinterSettingsForm form(nullptr);
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "printer-settings"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

class AboutBoxFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
    }
    RecordingShell shell_;
};

TEST_F(AboutBoxFormTest, ShowsTheProjectVersionAndTranslatedTexts) {
    TAboutBoxForm form(nullptr, shell_, "1.0.15.0");
    EXPECT_EQ(form.findChild<QLabel*>("Version")->text(), "Ver. 1.0.15.0");
    EXPECT_EQ(form.findChild<QLabel*>("Label1")->text(), "Distribution:");
    EXPECT_EQ(form.windowTitle().toStdString(), TextCtrl::Instance().GetText("AboutBoxForm", "Caption"));

    // Without a version argument the form shows the version compiled into the program.
    TAboutBoxForm built(nullptr, shell_);
    EXPECT_EQ(built.findChild<QLabel*>("Version")->text(), QString("Ver. ") + TESVAL_VERSION_TEXT);
}

TEST_F(AboutBoxFormTest, OpensWithItsBuiltInCaptionsWhenTheLanguageFileLacksItsTexts) {
    TempDir dir;
    ScopedLanguageFileWithout lacking("AboutBoxForm", dir);
    TAboutBoxForm form(nullptr, shell_, "1.0.15.0");
    form.show();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "About Tesval Test Software");
    EXPECT_EQ(form.findChild<QLabel*>("Label1")->text(), "Distribution:");
    EXPECT_EQ(form.findChild<QLabel*>("Version")->text(), "Ver. 1.0.15.0");
}

TEST_F(AboutBoxFormTest, EachLinkOpensItsAddressThroughTheShell) {
    TAboutBoxForm form(nullptr, shell_);
    for (const char* name : {"TesvalWwwLabel", "IxoWwwLabel"}) {
        auto* link = form.findChild<QLabel*>(name);
        ASSERT_NE(link, nullptr) << name;
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        // The signal carries a text that is no address, so the addresses noted below can only come
        // from the form itself.
        Q_EMIT link->linkActivated("ignored: the label knows its address");
    }
    EXPECT_EQ(shell_.webAddresses,
              (std::vector<std::string>{about_texts::kMakerWebAddress, about_texts::kPartnerWebAddress}));
    EXPECT_TRUE(shell_.opened.empty());
}

TEST_F(AboutBoxFormTest, Screenshots) {
    TAboutBoxForm form(nullptr, shell_);
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "about-box"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

}  // namespace
