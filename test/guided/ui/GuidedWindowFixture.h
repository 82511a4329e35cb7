#pragma once
// A guided test window over a real database file, its dialogs scripted and
// its clock moved by the test: one call of RunSeconds is that many seconds of
// the window's clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <memory>
#include <string>

#include "base/DateTime.h"
#include "base/ui/WindowContext.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoGroup.h"
#include "data/IxoPerson.h"
#include "exercise/frame/ui/Clock.h"
#include "exercise/frame/ui/NewTestInfoForm.h"
#include "exercise/frame/ui/TestSettingsForm.h"
#include "guided/ui/GuidedEntryEdit.h"
#include "guided/ui/TesvalR20BaseTestForm.h"
#include "support/OpenDatabase.h"
#include "support/RecordingBeeper.h"
#include "support/RecordingPrompts.h"
#include "support/ScopedSettings.h"
#include "support/TempDir.h"
#include "support/ui/RunWindowHarness.h"

class GuidedWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        GetDataManager()->SetDatabase(OpenDatabase(databaseDir.File("ixo.s3db"), prompts));
        CIxoGroup group;
        group.Name = "Club";
        CIxoPerson person(GetDataManager()->AddGroup(group));
        person.FirstName = "Nils";
        person.LastName = "Berg";
        person.Sex = "M";
        person.DateOfBirth = DateTimeOfAge(40);
        person.Weight = 72000;
        main.person = GetDataManager()->AddPerson(person);
        ASSERT_NE(main.person, nullptr);
        dialogs.On<TTestSettingsForm>([this](TTestSettingsForm& dialog) {
            dialog.PedalSpeedRadioGroup->SetItemIndex(4);
            dialog.RpmUpDown->setValue(rpm);
            dialog.MetronomeRadioGroup->SetItemIndex(metronome ? 0 : 1);
            return static_cast<int>(QDialog::Accepted);
        });
        dialogs.On<TNewTestInfoForm>([this](TNewTestInfoForm& info) {
            info.SupervisorEdit()->setText(QString::fromStdString(supervisor));
            info.AdditionalInfoMemo()->setPlainText(QString::fromStdString(additionalInfo));
            return static_cast<int>(QDialog::Accepted);
        });
    }
    void TearDown() override {
        static StderrPrompts quiet;
        GetDataManager()->SetDatabase(OpenDatabase(":memory:", quiet));
    }

    static double DateTimeOfAge(int years);
    static std::string PictureFolder() { return SourceDir() + "/resources/Images"; }
    static std::string Text(const char* section, const char* key) {
        return TextCtrl::Instance().GetText(section, key);
    }

    // Seconds of the window's clock: the elapsed time, the countdown and the alarms follow.
    void RunSeconds(TTesvalR20BaseTestForm& window, int seconds) {
        for (int i = 0; i < seconds; ++i) {
            clock.now += std::chrono::seconds(1);
            window.Clock->Timer().OnInternalTimer();
        }
    }
    // Runs to m:ss of the test.
    void RunTo(TTesvalR20BaseTestForm& window, int minute, int second) {
        RunSeconds(window, minute * 60 + second - window.Clock->Minute() * 60 - window.Clock->Second());
    }
    static void Type(TGuidedEntryEdit* edit, const std::string& text) {
        edit->Edit->setText(QString::fromStdString(text));
    }

    ScopedSettings settings;
    TempDir databaseDir;
    RecordingPrompts prompts;
    RecordingBeeper beeper;
    FakeMainWindow main;
    ManualClock clock;
    DialogScript dialogs;
    int rpm = 60;
    bool metronome = true;
    std::string supervisor = "Sue";
    std::string additionalInfo;
};

inline double GuidedWindowFixture::DateTimeOfAge(int years) {
    // A month short of the next birthday, whatever day the test runs on.
    return DateTime::Now() - (years + 1) * 365.25 + 30;
}
