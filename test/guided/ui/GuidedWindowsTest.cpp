#include <gtest/gtest.h>

#include <sqlite3.h>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "base/TextFormat.h"

#include "app/ui/WindowFactory.h"
#include "data/TestKind.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "guided/ui/GuidedWindowFixture.h"
#include "guided/ui/TesvalR20AstrandTestForm.h"
#include "guided/ui/TesvalR20WhoTestForm.h"
#include "guided/ui/TesvalR20YmcaTestForm.h"
#include "support/ui/WidgetShots.h"

class GuidedAstrandWindow : public GuidedWindowFixture {
protected:
    void Open() {
        WindowContext context = main.Context();
        window = std::make_unique<TTesvalR20AstrandTestForm>(context, clock.Get(), PictureFolder());
        window->SetDialogRunner(dialogs.Runner());
        window->Prepare();
        window->show();
    }
    void Start() {
        window->ControlBitBtn->click();
        ASSERT_EQ(window->AstrandScript()->GetState(), GuidedScript::State::Running);
    }
    std::unique_ptr<TTesvalR20AstrandTestForm> window;
};

TEST_F(GuidedAstrandWindow, MetronomeBeatsTwicePerRevolutionOnTheWindowsClock) {
    for (const auto& [speed, beatMs] : {std::pair{65, 461}, {30, 1000}, {500, 60}}) {
        rpm = speed;
        Open();
        ASSERT_NE(window->Pacer(), nullptr);
        EXPECT_TRUE(window->PacerGroupBox->isVisible());
        Start();
        const bool lit = window->PacerLimeShape->isVisible();
        Beat(*window->Pacer(), clock, std::chrono::milliseconds(beatMs - 1));
        EXPECT_EQ(window->PacerLimeShape->isVisible(), lit) << speed;
        Beat(*window->Pacer(), clock, std::chrono::milliseconds(1));
        EXPECT_NE(window->PacerLimeShape->isVisible(), lit) << speed;
        Beat(*window->Pacer(), clock, std::chrono::milliseconds(beatMs));
        EXPECT_EQ(window->PacerLimeShape->isVisible(), lit) << speed;
        EXPECT_EQ(beeper.Tones().size(), 2u) << speed;
        beeper.Clear();
        window.reset();
    }
}

TEST_F(GuidedAstrandWindow, WithoutSoundTheLampStillBlinksAndWithoutMetronomeThereIsNone) {
    Open();
    Start();
    window->PacerGroupBoxClick();
    EXPECT_FALSE(window->SoundOn());
    EXPECT_EQ(window->PacerGroupBox->toolTip().toStdString(), Text("TesvalR20BaseTestForm", "_EnableSound"));
    const bool lit = window->PacerLimeShape->isVisible();
    Beat(*window->Pacer(), clock, std::chrono::milliseconds(500));
    EXPECT_NE(window->PacerLimeShape->isVisible(), lit);
    EXPECT_TRUE(beeper.Tones().empty());
    window->PacerGroupBoxClick();
    EXPECT_EQ(window->PacerGroupBox->toolTip().toStdString(), Text("TesvalR20BaseTestForm", "_DisableSound"));

    metronome = false;
    Open();
    EXPECT_EQ(window->Pacer(), nullptr);
    EXPECT_FALSE(window->PacerGroupBox->isVisible());
    Start();
}

TEST_F(GuidedAstrandWindow, ClockTimeAndEntryKeysFollowTheRules) {
    Open();
    EXPECT_EQ(window->windowTitle().toStdString(),
              FormatText(Text("TesvalR20AstrandTestForm", "Caption"), {"Berg", "Nils"}));
    Start();
    EXPECT_FALSE(window->ControlBitBtn->isEnabled());
    RunSeconds(*window, 65);
    EXPECT_EQ(window->TimeEdit->text(), "01:05");
    ASSERT_TRUE(window->FirstRateEdit->isEnabled());  // the 1:00 entry
    window->FirstRateEdit->Edit->clear();
    QTest::keyClicks(window->FirstRateEdit->Edit, "1a2.5x");
    EXPECT_EQ(window->FirstRateEdit->Edit->text(), "12.5");
    QTest::keyClick(window->FirstRateEdit->Edit, Qt::Key_Backspace);
    EXPECT_EQ(window->FirstRateEdit->Edit->text(), "12.");
}

TEST_F(GuidedAstrandWindow, ClosingDuringATestStoresNothingAndStopsTheMetronome) {
    Open();
    Start();
    RunSeconds(*window, 30);
    window->AbortBitBtn->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_TRUE(window->Pacer()->IsStopped());
    RunSeconds(*window, 120);
    EXPECT_TRUE(GetDataManager()->GetAstrandTests(main.person).empty());
}

TEST_F(GuidedAstrandWindow, ABadHeartRateClosesTheWindowWithItsMessage) {
    Open();
    Start();
    RunTo(*window, 1, 14);
    Type(window->FirstRateEdit, "221");
    RunSeconds(*window, 1);
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Heart Rate must be in limits 0 - 220");
    EXPECT_TRUE(window->Pacer()->IsStopped());
}

TEST_F(GuidedAstrandWindow, MissingPicturesAreReportedOnceAndTheTestRunsWithout) {
    TempDir empty;
    WindowContext context = main.Context();
    TTesvalR20AstrandTestForm bare(context, clock.Get(), empty.path());
    bare.SetDialogRunner(dialogs.Runner());
    bare.Prepare();
    EXPECT_TRUE(bare.PicturesMissing());
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Unable to find picture files.");
    bare.ControlBitBtn->click();
    RunSeconds(bare, 50);
    EXPECT_EQ(bare.AstrandScript()->GetState(), GuidedScript::State::Running);
    EXPECT_EQ(prompts.Messages().size(), 1u);
}

TEST_F(GuidedAstrandWindow, ScreenshotsMidTestShowEveryCaption) {
    Open();
    Start();
    RunTo(*window, 1, 5);
    for (const auto& shot : widget_shots::ShootAtFontSizes(
             *window, "guided-astrand",
             {TTesvalR20BaseTestForm::kMinimumWidth, TTesvalR20BaseTestForm::kMinimumHeight}))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

class GuidedWhoWindow : public GuidedWindowFixture {
protected:
    void Open() {
        const auto limits = TTesvalR20WhoTestForm::LoadLimits(SourceDir() + "/resources");
        ASSERT_TRUE(limits);
        WindowContext context = main.Context();
        window = std::make_unique<TTesvalR20WhoTestForm>(context, limits->first, limits->second, clock.Get(),
                                                         PictureFolder());
        window->SetDialogRunner(dialogs.Runner());
        window->Prepare(DateTime::Now());
        window->show();
    }
    std::unique_ptr<TTesvalR20WhoTestForm> window;
};

TEST_F(GuidedWhoWindow, TheMenuCommandRefusesWithoutItsPowerLimitFiles) {
    TempDir programDir;
    ScopedEnv programFolder("TESVAL_PROGRAM_DIR", programDir.path());
    WindowFactory factory;
    WindowContext context = main.Context();
    for (const auto& [menBytes, womenBytes] :
         {std::pair<std::string, std::string>{"", ""}, {std::string(864, '\0'), std::string(863, '\0')}}) {
        if (!menBytes.empty()) {
            WriteFileBytes(programDir.File("whomenpar.bin"), menBytes);
            WriteFileBytes(programDir.File("whowomenpar.bin"), womenBytes);
        }
        prompts.Clear();
        EXPECT_EQ(factory.Run(AppWindow::R20WhoTest, context), QDialog::Rejected);
        ASSERT_EQ(prompts.Messages().size(), 1u);
        const std::string missing = menBytes.empty() ? "whomenpar.bin" : "whowomenpar.bin";
        EXPECT_EQ(prompts.Messages()[0].text, FormatText(Text("TesvalR20WhoTestForm", "_PowerLimitsMissing"),
                                                         {programDir.File(missing)}));
    }
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "TesvalR20WhoTestForm");
}

TEST_F(GuidedWhoWindow, AWholeTestIsStoredAsTypedAndAnalysedBelowItsPlace) {
    additionalInfo = "Ærø – Øresund, 心拍";
    Open();
    window->ControlBitBtn->click();
    const std::pair<int, std::string> typed[] = {{29, "95"},           {4 * 60 + 14, "131"},
                                                 {4 * 60 + 44, "125"}, {8 * 60 + 14, "142"},
                                                 {8 * 60 + 44, "160"}, {12 * 60 + 14, "158"}};
    for (const auto& [at, text] : typed) {
        RunTo(*window, at / 60, at % 60);
        TGuidedEntryEdit* entry = window->WorkloadEdit->isEnabled() ? window->WorkloadEdit : window->RateEdit;
        ASSERT_TRUE(entry->isEnabled()) << at;
        Type(entry, text);
        RunSeconds(*window, 1);
    }
    ASSERT_EQ(window->WhoScript()->GetState(), GuidedScript::State::Finished);
    EXPECT_EQ(window->TimeEdit->text(), "12:15");
    EXPECT_EQ(window->ControlBitBtn->text().toStdString(), Text("TesvalR20BaseTestForm", "_Analyze"));
    EXPECT_EQ(window->InfoStringGrid->item(1, 1)->text(), "1,58");

    RecordingPrompts readPrompts;
    CIxoBDataManager reader(OpenDatabase(databaseDir.File("ixo.s3db"), readPrompts));
    CIxoPerson* person = reader.FindPersonById(main.person->ID);
    ASSERT_NE(person, nullptr);
    std::list<CIxoWHO> tests = reader.GetWHOTests(person);
    ASSERT_EQ(tests.size(), 1u);
    CIxoWHO test = tests.front();
    ASSERT_TRUE(reader.LoadWHOTestData(test));
    EXPECT_EQ(std::tuple(test.Power1, test.Power2, test.Power3), std::tuple(95.f, 125.f, 160.f));
    EXPECT_EQ(std::tuple(test.Rate1, test.Rate2, test.Rate3), std::tuple(131, 142, 158));
    EXPECT_EQ(test.Recorded, 0);
    EXPECT_TRUE(test.Data.empty());
    EXPECT_EQ(test.AdditionalInfo, additionalInfo);
    EXPECT_EQ(test.Supervisor, "Sue");

    QWidget analysis;
    TestIds opened;
    analysis_openers::Install(AnalysisWindow::WHO, [&](const TestIds& ids, bool, MainWindowAccess*) {
        opened = ids;
        return &analysis;
    });
    window->ControlBitBtn->click();
    analysis_openers::Install(AnalysisWindow::WHO, {});
    EXPECT_EQ(opened.kind, static_cast<int>(TestKind::WHO));
    EXPECT_EQ(opened.testId, test.ID);
    EXPECT_EQ(opened.personId, main.person->ID);
    EXPECT_TRUE(analysis.isVisible());
    EXPECT_EQ(analysis.pos(),
              QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(0, 72));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(GuidedWhoWindow, ARefusedStoreLeavesTheWindowOpenWithoutAnalysis) {
    Open();
    window->ControlBitBtn->click();
    RunTo(*window, 12, 0);
    sqlite3_exec(GetDataManager()->GetDatabase()->GetHandle(), "PRAGMA query_only = ON", nullptr, nullptr,
                 nullptr);
    RunSeconds(*window, 15);
    EXPECT_EQ(window->WhoScript()->GetState(), GuidedScript::State::SaveFailed);
    EXPECT_FALSE(window->ControlBitBtn->isEnabled());
    EXPECT_TRUE(window->isVisible());
    ASSERT_FALSE(prompts.Messages().empty());
    EXPECT_EQ(prompts.Messages().back().text, Text("TesvalR20BaseTestForm", "_TestSaveFailed"));
}

TEST_F(GuidedWhoWindow, ScreenshotsMidTestShowEveryCaption) {
    Open();
    window->ControlBitBtn->click();
    RunTo(*window, 4, 5);
    for (const auto& shot : widget_shots::ShootAtFontSizes(
             *window, "guided-who",
             {TTesvalR20BaseTestForm::kMinimumWidth, TTesvalR20BaseTestForm::kMinimumHeight}))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

class GuidedYmcaWindow : public GuidedWindowFixture {
protected:
    void Open() {
        WindowContext context = main.Context();
        window = std::make_unique<TTesvalR20YmcaTestForm>(context, clock.Get(), PictureFolder());
        window->SetDialogRunner(dialogs.Runner());
        window->Prepare();
        window->show();
    }
    std::unique_ptr<TTesvalR20YmcaTestForm> window;
};

TEST_F(GuidedYmcaWindow, TreeAndStopButtonFollowTheStages) {
    Open();
    EXPECT_EQ(window->HRMiddleEdit->text(), "90-105");
    window->ControlBitBtn->click();
    RunTo(*window, 3, 14);
    EXPECT_EQ(window->RateEdit->Edit->text(), "100");
    Type(window->RateEdit, "95");
    RunTo(*window, 6, 14);
    EXPECT_EQ(window->RateEdit->Edit->text(), "95");
    Type(window->RateEdit, "125");
    RunSeconds(*window, 1);
    EXPECT_FALSE(window->WorkloadMiddleEdit->isEnabled());
    EXPECT_TRUE(window->WorkloadLeftEdit->isEnabled());
    EXPECT_TRUE(window->WorkloadMainEdit->isEnabled());
    ASSERT_TRUE(window->StopTestBitBtn->isEnabled());
    RunTo(*window, 7, 30);
    window->StopTestBitBtn->click();
    EXPECT_EQ(window->YmcaScript()->GetState(), GuidedScript::State::Finished);
    EXPECT_FALSE(window->StopTestBitBtn->isEnabled());
    EXPECT_EQ(prompts.Messages().back().text, Text("TesvalR20YmcaTestForm", "_TestStopped2nd"));
}

TEST_F(GuidedYmcaWindow, ScreenshotsMidTestShowEveryCaption) {
    main.person->Sex = "F";
    Open();
    window->ControlBitBtn->click();
    RunTo(*window, 3, 20);
    for (const auto& shot : widget_shots::ShootAtFontSizes(
             *window, "guided-ymca",
             {TTesvalR20BaseTestForm::kMinimumWidth, TTesvalR20BaseTestForm::kMinimumHeight}))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}
