#pragma once
// What every run window's test stands in: the language file, COM5, a real
// database file in a temporary folder with the person of the run, the main
// window stand-in, a clock that moves only when the test moves it, and
// scripted dialogs that answer the end-of-test information dialog. The run
// windows' fixtures add the window itself and how it is driven.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/DateTime.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoGroup.h"
#include "data/IxoPerson.h"
#include "exercise/frame/ui/NewTestInfoForm.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/ScopedSettings.h"
#include "support/TempDir.h"
#include "support/ui/RunWindowHarness.h"

// The person a run is filed under, in the group "Club".
struct RunPerson {
    std::string sex = "M";
    double dateOfBirth = DateTime::EncodeDate(1980, 3, 1);
    int weightGrams = 80750;
    int heightCm = 0;
    std::string firstName = "Nils";
    std::string lastName = "Berg";
};

class RunWindowSurroundings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        Settings::Instance().ComPort = 5;
        GetDataManager()->SetDatabase(OpenDatabase(DatabasePath(), prompts));
        dialogs.On<TNewTestInfoForm>([this](TNewTestInfoForm& info) {
            FillInfoDialog(info);
            return static_cast<int>(QDialog::Accepted);
        });
    }

    // The window goes first: it may still write through the process-wide manager.
    void TearDown() override {
        CloseWindow();
        // The process-wide manager outlives this file and these prompts.
        static StderrPrompts quiet;
        GetDataManager()->SetDatabase(OpenDatabase(":memory:", quiet));
    }
    virtual void CloseWindow() = 0;

    // The end-of-test dialog: the supervisor and the typed information.
    virtual void FillInfoDialog(TNewTestInfoForm& info) {
        info.SupervisorEdit()->setText("Sue");
        if (!typedInfo.empty()) info.AdditionalInfoMemo()->setPlainText(QString::fromStdString(typedInfo));
    }

    // Stores the person and makes it the main window's selection.
    void AddPerson(const RunPerson& details) {
        CIxoGroup group;
        group.Name = "Club";
        CIxoPerson person(GetDataManager()->AddGroup(group));
        person.FirstName = details.firstName;
        person.LastName = details.lastName;
        person.Sex = details.sex;
        person.DateOfBirth = details.dateOfBirth;
        person.Weight = details.weightGrams;
        person.Height = details.heightCm;
        main.person = GetDataManager()->AddPerson(person);
        ASSERT_NE(main.person, nullptr);
    }

    std::string DatabasePath() const { return databaseDir.File("ixo.s3db"); }

    ScopedSettings settings;
    TempDir databaseDir;
    RecordingPrompts prompts;
    FakeMainWindow main;
    ManualClock clock;
    DialogScript dialogs;
    std::string typedInfo;
    std::unique_ptr<CIxoBDataManager> reader;
};
