#include <gtest/gtest.h>

#include <QTest>
#include <cmath>

#include "config/Settings.h"
#include "base/DateTime.h"
#include "exercise/frame/ClassifyText.h"
#include "exercise/frame/PredictedMaxHr.h"
#include "exercise/frame/ui/ClassColors.h"
#include "base/FormatSettings.h"
#include "exercise/frame/ui/AddTestForm.h"
#include "data/DatabaseErrorText.h"
#include "support/AnalyzeFixture.h"
#include "support/OtherProgramsLock.h"
#include "support/ScriptedUiServices.h"
#include "support/StepProtocol.h"
#include "support/ui/WidgetShots.h"

namespace {

class AddTestFormTest : public AnalyzeFixture {
protected:
    void SetUp() override {
        AnalyzeFixture::SetUp();
        siUnits_ = Settings::Instance().SIUnits;
        supervisor_ = Settings::Instance().SupervisorName;
        Settings::Instance().SIUnits = true;
        Settings::Instance().SupervisorName = "Dr. Berg";
        eva->Sex = "F";
        eva->DateOfBirth = DateTime::EncodeDate(1980, 6, 15);
        eva->Weight = 75900;
    }
    void TearDown() override {
        Settings::Instance().SIUnits = siUnits_;
        Settings::Instance().SupervisorName = supervisor_;
    }

    std::unique_ptr<TAddTestForm> Shown() {
        auto form = std::make_unique<TAddTestForm>(nullptr, *eva, ui, *m);
        form->show();
        return form;
    }
    static QStringList Items(const QComboBox* box) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        return items;
    }
    static std::string Text(const char* key) { return TextCtrl::Instance().GetText("AddTestForm", key); }

    ScriptedUiServices ui;
    bool siUnits_ = true;
    std::string supervisor_;
};

}  // namespace

TEST_F(AddTestFormTest, ShowsThePersonWithTheirWorkloadsWeightAndMaxHeartRate) {
    auto form = Shown();
    EXPECT_EQ(form->windowTitle().toStdString(), Text("Caption") + " Eva Lund");
    EXPECT_EQ(form->SupervisorEdit->text(), "Dr. Berg");
    EXPECT_EQ(Items(form->AWorkloadComboBox).join(' '), "300 375 450 525 600 675 750 825 900");
    EXPECT_EQ(form->AWorkloadComboBox->currentIndex(), 0);
    EXPECT_EQ(form->WeightCSpinEdit->value(), 75);
    const double now = DateTime::Now();
    EXPECT_EQ(form->MaxHRCSpinEdit->value(), PredictedMaxHr(DateTime::AgeInYears(eva->DateOfBirth, now)));
    EXPECT_EQ(form->ARateCSpinEdit->minimum(), 120);
    EXPECT_EQ(form->ARateCSpinEdit->maximum(), form->MaxHRCSpinEdit->value());
    EXPECT_EQ(form->ARateCSpinEdit->value(), 130);
    EXPECT_EQ(form->GetActiveKind(), ManualTestKind::Astrand);
    EXPECT_FALSE(form->VO2Edit->text().isEmpty()) << "results are shown from the start";

    eva->Sex = "M";
    eva->Weight = 76100;
    Settings::Instance().SIUnits = false;
    auto man = Shown();
    EXPECT_EQ(Items(man->AWorkloadComboBox).join(' '), "300 450 600 750 900 1050 1200 1350 1500");
    EXPECT_EQ(man->WeightCSpinEdit->value(), 168);
    EXPECT_EQ(man->WeightLabel->text().toStdString(), Text("_WeightLbs"));
}

TEST_F(AddTestFormTest, ResultsFollowTheInputsAndTheClassIsShownInItsColour) {
    eva->Sex = "M";
    auto form = Shown();
    form->MaxHRCSpinEdit->setValue(180);
    form->AWorkloadComboBox->setCurrentText("900");
    form->ARateCSpinEdit->setValue(150);
    EXPECT_EQ(form->VO2Edit->text(), "2,77");
    const std::string perKg = form->VO2mlkgminEdit->text().toStdString();
    TTestClassification classification;
    classification.SetPerson(DateTime::AgeInYears(eva->DateOfBirth, DateTime::Now()), "M");
    const int expectedClass = classification.Classify(Format::ParseFloat(perKg).value());
    EXPECT_EQ(form->ClassifyEdit->text().toStdString(), ClassifyText(expectedClass));
    EXPECT_EQ(form->ClassifyPanel->palette().color(QPalette::Window), ClassColors[expectedClass]);

    form->WeightCSpinEdit->setValue(0);
    EXPECT_EQ(form->VO2mlkgminEdit->text().toStdString(), ManualTestEntry::kNoValue);
    EXPECT_EQ(form->ClassifyEdit->text().toStdString(), ClassifyText(0));

    form->TestTypePageControl->setCurrentIndex(1);
    EXPECT_EQ(form->GetActiveKind(), ManualTestKind::WHO);
    EXPECT_EQ(form->VO2Edit->text().toStdString(), ManualTestEntry::kNoValue);
    form->WeightCSpinEdit->setValue(75);
    const QString before = form->VO2mlkgminEdit->text();
    form->WRateCSpinEdit[2]->setValue(160);
    EXPECT_NE(form->VO2mlkgminEdit->text(), before);
}

TEST_F(AddTestFormTest, ADateBeforeTheBirthdayLowersTheAgeAndRecomputes) {
    const QDate today = QDate::currentDate();
    const QDate birth = today.addYears(-40);
    eva->DateOfBirth = DateTime::EncodeDate(birth.year(), birth.month(), birth.day());
    Settings::Instance().SetMaxHrFormulaRanges(0, 999, -1, -1, -1, -1);
    auto form = Shown();
    form->TestTypePageControl->setCurrentIndex(1);
    ASSERT_EQ(form->MaxHRCSpinEdit->value(), PredictedMaxHr(40));
    ASSERT_NE(PredictedMaxHr(39), PredictedMaxHr(40));
    const QString before = form->VO2mlkgminEdit->text();
    form->TestDateTimePicker->setDate(today.addDays(-1));
    EXPECT_EQ(form->MaxHRCSpinEdit->value(), PredictedMaxHr(39));
    EXPECT_NE(form->VO2mlkgminEdit->text(), before);
}

TEST_F(AddTestFormTest, AddTestStoresTheHandEnteredTestAndCloses) {
    auto form = Shown();
    const double shownAt = DateTime::Now();
    form->WeightCSpinEdit->setValue(80);
    form->AddInfoMemo->setPlainText("by hand");
    const QDate day(2024, 3, 5);
    form->TestDateTimePicker->setDate(day);
    QTest::mouseClick(form->OKBitBtn, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(ui.boxes.empty());

    ASSERT_EQ(m->GetAstrandTests(eva).size(), 1u);
    CIxoAstrand test = m->GetAstrandTests(eva).front();
    ASSERT_TRUE(m->LoadAstrandTestData(test));
    EXPECT_EQ(test.Recorded, 0);
    EXPECT_FALSE(test.BorgOn);
    EXPECT_TRUE(test.Data.empty());
    EXPECT_EQ(test.PersonWeight, 80.0);
    EXPECT_EQ(test.Workload, 300);
    EXPECT_EQ(test.AcceptedHr, 130);
    EXPECT_EQ(test.Supervisor, "Dr. Berg");
    EXPECT_EQ(test.AdditionalInfo, "by hand");
    EXPECT_EQ(std::floor(test.Created), DateTime::EncodeDate(2024, 3, 5));
    EXPECT_NEAR(test.Created - std::floor(test.Created), shownAt - std::floor(shownAt), 2.0 / 86400);
}

TEST_F(AddTestFormTest, UntouchedWeightStoresTheRegisteredWholeKilograms) {
    for (bool metric : {true, false}) {
        Settings::Instance().SIUnits = metric;
        auto form = Shown();
        QTest::mouseClick(form->OKBitBtn, Qt::LeftButton);
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(m->GetAstrandTests(eva).back().PersonWeight, 75.0) << metric;
    }
}

TEST_F(AddTestFormTest, IncrementalNeedsAProtocolChosenFromTheMenu) {
    CIxoRampProtocol protocol = StepProtocol("Ramp 25");
    ASSERT_TRUE(m->AddRampProtocol(protocol));
    auto form = Shown();
    form->TestTypePageControl->setCurrentIndex(3);
    QTest::mouseClick(form->OKBitBtn, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{Text("_SelectProtocol")});
    EXPECT_TRUE(m->GetRampTests(eva).empty());

    ASSERT_EQ(form->ProtocolPopup->actions().size(), 1);
    QAction* item = form->ProtocolPopup->actions().front();
    EXPECT_EQ(item->text().toStdString(), ManualTestEntry::ProtocolMenuText(m->RampProtocols().front()));
    item->trigger();
    EXPECT_EQ(form->ProtocolLabel->text(), "Ramp 25");
    QTest::mouseClick(form->OKBitBtn, Qt::LeftButton);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    ASSERT_EQ(m->GetRampTests(eva).size(), 1u);
    EXPECT_EQ(m->GetRampTests(eva).front().Protocol->ID, m->RampProtocols().front().ID);
}

TEST_F(AddTestFormTest, AFailingStoreKeepsTheDialogOpen) {
    auto form = Shown();
    Exec("DROP TABLE TesvalR60AstrandTests");
    QTest::mouseClick(form->OKBitBtn, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_EQ(ui.Texts(ScriptedUiServices::Kind::Error), std::vector<std::string>{"Unable to update database."});
}

TEST_F(AddTestFormTest, EnterNeitherStoresNorBreaksTheInfoLine) {
    auto form = Shown();
    form->AddInfoMemo->setFocus();
    QTest::keyClicks(form->AddInfoMemo, "fine");
    QTest::keyClick(form->AddInfoMemo, Qt::Key_Return);
    QTest::keyClick(form->ARateCSpinEdit, Qt::Key_Enter);
    QTest::keyClick(form->MaxHRCSpinEdit, Qt::Key_Return);
    EXPECT_EQ(form->AddInfoMemo->toPlainText(), "fine");
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(m->GetAstrandTests(eva).empty());
}

// The results are a view of what is typed: under another program's lock the
// factor lookup waits once, is told once in a read's words, and leaves dashes;
// after the release the values show. The store keeps its whole wait.
TEST_F(AddTestFormTest, UnderAnotherProgramsLockTheResultsWaitOnceAndShowDashes) {
    const auto typeHeartRate = [](TAddTestForm& form, const char* bpm) {
        QTest::keyClick(form.ARateCSpinEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form.ARateCSpinEdit, bpm);
    };
    auto reference = Shown();
    typeHeartRate(*reference, "151");
    const QString lmin = reference->VO2Edit->text(), mlkgmin = reference->VO2mlkgminEdit->text();
    ASSERT_NE(lmin.toStdString(), ManualTestEntry::kNoValue);
    ASSERT_EQ(prompts.Count(), 0u);

    OtherProgramsLock other(m->GetDatabase(), Path());
    auto form = Shown();
    typeHeartRate(*form, "150");
    ASSERT_EQ(form->ARateCSpinEdit->value(), 150);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{DatabaseInUseForReadingText(Path(), "database is locked")});
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(form->VO2Edit->text().toStdString(), ManualTestEntry::kNoValue);
    EXPECT_EQ(form->VO2mlkgminEdit->text().toStdString(), ManualTestEntry::kNoValue);
    EXPECT_EQ(form->ClassifyEdit->text().toStdString(), ClassifyText(0));

    prompts.Clear();
    QTest::mouseClick(form->OKBitBtn, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    ASSERT_FALSE(prompts.Texts().empty());
    EXPECT_EQ(prompts.Texts().back(), DatabaseInUseText(Path(), "database is locked")) << "a change's words";

    other.Release();
    prompts.Clear();
    typeHeartRate(*form, "151");
    EXPECT_EQ(form->VO2Edit->text(), lmin);
    EXPECT_EQ(form->VO2mlkgminEdit->text(), mlkgmin);
    EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(AddTestFormTest, CaptionsFitAtLargerFonts) {
    TAddTestForm form(nullptr, *eva, ui, *m);
    for (int page = 0; page < 4; ++page) {
        form.TestTypePageControl->setCurrentIndex(page);
        for (const auto& shot :
             widget_shots::ShootAtFontSizes(form, "add-test-form-" + std::to_string(page + 1)))
            EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
    }
}
