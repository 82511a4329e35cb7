// The main window's start-up, in the order the rest of the program relies on:
// texts before any window translates itself, formats before any value is
// shown, the settings folder before the database path, the database before
// the browser, and the change poll last.
#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QToolButton>
#include <filesystem>
#include <new>

#include "base/FormatSettings.h"
#include "app/IxoConsoleLogger.h"
#include "base/Paths.h"
#include "app/Settings.h"
#include "app/TextCtrl.h"
#include "base/TextFormat.h"
#include "app/ui/TesvalApplication.h"
#include "app/ui/TesvalMainForm.h"
#include "base/ui/UiServices.h"
#include "data/DBTools.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"

namespace fs = std::filesystem;

namespace {

const char* const kSettingsFolder = "Tesval Test Software";
const char* const kSettingsFile = "Settings.ini";

// "Settings.ini" in `folder`, found without regard to letter case as the
// original platform's file system does; the exact spelling wins.
std::string SeedSettingsFile(const std::string& folder) {
    const std::string exact = Paths::Join(folder, kSettingsFile);
    if (Paths::FileExists(exact)) return exact;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == 12 && QString::fromStdString(name).compare(kSettingsFile, Qt::CaseInsensitive) == 0 &&
            Paths::FileExists(it->path().string()))
            return it->path().string();
    }
    return {};
}

// The folder part of a path, up to and including its last separator.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool TTesvalMainForm::DebugSwitchGiven(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments)
        if (argument == "-debug") return true;
    return false;
}

void TTesvalMainForm::SetFormatSettings() {
    FormatSettings& formats = FormatSettings::Process();
    formats.DecimalSeparator = ',';
    formats.ThousandSeparator = ' ';
    formats.DateSeparator = '.';
    formats.ShortDateFormat = "d.M.yyyy";
    formats.LongTimeFormat = "HH:mm:ss";
}

bool TTesvalMainForm::EnsureDatabaseFolder(const std::string& path) {
    const std::string folder = FolderOf(path);
    if (folder.empty() || Paths::IsDirectory(folder)) return true;
    std::error_code ec;
    fs::create_directories(folder, ec);
    return Paths::IsDirectory(folder);
}

TTesvalMainForm::StartupOutcome TTesvalMainForm::Start(const StartupOptions& options) {
    // Enabling the console twice changes nothing, so a repeated switch is harmless.
    if (DebugSwitchGiven(options.arguments)) CIxoConsoleLogger::Instance().Enable();

    TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/" + Settings::Instance().Language);

    setWindowIcon(QIcon(":/icons/application.png"));
    Button("HomeToolButton")->setVisible(true);
    welcomeShown_ = false;

    SetFormatSettings();
    SIPreferredFlag = true;

    if (auto* application = dynamic_cast<TesvalApplication*>(QCoreApplication::instance()))
        application->SetExceptionHandler([this](std::exception_ptr e) { AppException(e); });

    groupText_ = personText_ = " - - - ";
    selectedGroupId_.reset();
    selectedPersonId_.reset();

    const std::string root = SettingsRoot(options.currentDirectory);
    if (!OpenDatabase(root)) return StartupOutcome::Terminate;
    OfferOldDatabaseImport();

    triggerTimer_.start();

    browser_ = services_.windows.CreateBrowser(*this);
    if (browser_) setCentralWidget(browser_);

    TranslateForm();
    return StartupOutcome::Run;
}

std::string TTesvalMainForm::SettingsRoot(const std::string& currentDirectory) {
    const std::string seed = SeedSettingsFile(currentDirectory);
    std::string dir;
    if (Settings::GetSettingsDirectory(dir) >= 0 && Paths::FileExists(Paths::Join(dir, kSettingsFile)))
        return fs::path(dir).parent_path().string() + "/";

    std::string root;
    WindowContext context;
    context.mainWindow = this;
    if (services_.windows.Run(AppWindow::SettingsDirectory, context) == QDialog::Accepted) root = context.directory;
    if (!seed.empty()) {
        // Without a chosen folder there is nowhere to copy to; the defaults stay.
        std::error_code ec;
        if (!root.empty())
            fs::copy_file(seed, Paths::Join(Paths::Join(root, kSettingsFolder), kSettingsFile),
                          fs::copy_options::overwrite_existing, ec);
        Settings::Instance().Load();
    } else {
        FileSettingsItemClick();
    }
    return root;
}

bool TTesvalMainForm::OpenDatabase(const std::string& settingsRoot) {
    Settings& settings = Settings::Instance();
    auto database = std::make_unique<CIxoDatabase_BDE>("Ixo Database v.3.0");
    std::string path = settings.GetDatabasePath();
    if (path.empty()) {
        path = Paths::Join(settingsRoot, "IxoDB30/ixo.s3db");
        settings.SetDatabasePath(path);
        settings.Save();
    }

    const std::string folder = FolderOf(path);
    if (!folder.empty() && !Paths::IsDirectory(folder)) {
        const std::string question =
            FormatText(TextCtrl::Instance().GetText("TesvalMainForm", "_DirectoryDoesntExist"), {folder});
        if (!services_.ui.AskYesNo(question, false)) return false;
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (!Paths::IsDirectory(folder))
            throw std::runtime_error(TextCtrl::Instance().GetText("TesvalMainForm", "_DirectoryCantCreate"));
    }

    if (!EnsureDatabaseFolder(path) || !database->OpenPath(path)) {
        services_.ui.ShowError(FormatText(TextCtrl::Instance().GetText("TesvalMainForm", "_DirectoryNotValid"), {path}));
        return false;
    }
    settings.SetDatabasePath(path);
    // From here on the data manager owns the database.
    GetDataManager()->SetDatabase(std::move(database));
    return true;
}

void TTesvalMainForm::OfferOldDatabaseImport() {
    Settings& settings = Settings::Instance();
    const bool firstStart = !settings.ParadoxImported;
    settings.SetParadoxImported(true);
    const char* oldDatabase = std::getenv("TESVAL_OLD_DB_DIR");
    if (firstStart && oldDatabase && *oldDatabase && Paths::IsDirectory(oldDatabase) &&
        services_.ui.AskYesNo(TextCtrl::Instance().GetText("TesvalMainForm", "_ImportOlderDatabase"), true))
        ImportOldDatabase();
}

void TTesvalMainForm::AppException(std::exception_ptr exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::bad_alloc&) {
        MemoryError();
    } catch (...) {
        services_.ui.ShowException(TesvalApplication::Message(std::current_exception()));
        services_.ui.TerminateApplication();
    }
}

void TTesvalMainForm::MemoryError() {
    services_.ui.ShowError(TextCtrl::Instance().GetText("TesvalMainForm", "_MemoryError"));
    services_.ui.TerminateApplication();
}
