#pragma once
// The main window started as the program starts it, over a settings root,
// a program folder and a current folder of its own.
#include <QCoreApplication>
#include <filesystem>

#include "MainFormFixture.h"
#include "data/IxoBDataManager.h"
#include "support/OpenDatabase.h"

class MainFormStartup : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        std::filesystem::create_directories(programDir_.File("Languages"));
        std::filesystem::copy_file(SourceDir() + "/resources/Languages/English.xml", programDir_.File("Languages/English.xml"));
        std::filesystem::create_directories(currentDir_.path());
        Settings& s = Settings::Instance();
        s.DatabasePath.clear();
        s.ParadoxImported = true;
        s.Language = "English.xml";
        s.UserName.clear();
        // The stand-in's behaviour: the folders in the settings root.
        onOpen = [this](AppWindow w, WindowContext& c) {
            if (w == AppWindow::SettingsDirectory) {
                std::filesystem::create_directories(root_ + "Tesval Test Software");
                std::filesystem::create_directories(root_ + "IxoDB30");
                c.directory = root_;
            }
            databaseExistedWhenOpened.push_back(std::filesystem::exists(root_ + "IxoDB30/ixo.s3db"));
        };
    }

    // The whole start-up: the part before the window shows, then the database's
    // open, which comes on a later turn of the event loop.
    TTesvalMainForm::StartupOutcome Start(std::vector<std::string> arguments = {}) {
        const auto outcome = form->Start({std::move(arguments), currentDir_.path()});
        return outcome == TTesvalMainForm::StartupOutcome::Run ? AwaitDeferredOpen() : outcome;
    }
    TTesvalMainForm::StartupOutcome AwaitDeferredOpen() {
        while (!form->StartResult()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return *form->StartResult();
    }
    // The folders of an earlier start, with a "Settings.ini" of these lines,
    // loaded as a new process loads it on the first use of the settings.
    void WriteSettings(const std::string& lines) {
        std::filesystem::create_directories(root_ + "Tesval Test Software");
        std::filesystem::create_directories(root_ + "IxoDB30");
        WriteFileBytes(root_ + "Tesval Test Software/Settings.ini", lines);
        Settings::Instance().Load();
    }
    // The default database as an earlier start left it, named in the settings; its path.
    std::string DatabaseOfAnEarlierStart() {
        const std::string path = root_ + "IxoDB30/ixo.s3db";
        WriteSettings("[Database]\nOptional Path=" + path + "\n");
        StderrPrompts quiet;
        CIxoBDataManager earlier(OpenDatabase(path, quiet));
        return path;
    }
    std::string SavedSettings() const { return ReadFileBytes(root_ + "Tesval Test Software/Settings.ini"); }
    std::string AttachedPath() const {
        const CaIxoDatabase* db = GetDataManager()->GetDatabase();
        return db ? db->GetPath() : "";
    }

    TempDir settingsDir_;
    const std::string root_ = settingsDir_.path() + "/Tesval/";
    ScopedEnv settingsRoot_{"TESVAL_SETTINGS_ROOT", root_};
    ScopedEnv commonDocuments_{"TESVAL_COMMON_DOCUMENTS_DIR", settingsDir_.File("common")};
    ScopedEnv oldDatabase_{"TESVAL_OLD_DB_DIR", ""};
    TempDir currentDir_;
    std::vector<bool> databaseExistedWhenOpened;
};

