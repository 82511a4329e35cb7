// The main window's start-up, in the order the rest of the program relies on:
// texts before any window translates itself, formats before any value is
// shown, the settings folder before the database path, the database before
// the browser, and the change poll last. The window is shown between the
// settings folder and the database: the file is opened and read on the event
// loop's turn after the window's first frame, so a large database never keeps
// the window from appearing.
#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <filesystem>
#include <new>

#include "app/ui/TesvalApplication.h"
#include "app/ui/TesvalMainForm.h"
#include "base/FormatSettings.h"
#include "base/IxoConsoleLogger.h"
#include "base/Paths.h"
#include "base/SharedPlace.h"
#include "base/TextFormat.h"
#include "base/WholeFile.h"
#include "base/ui/UiServices.h"
#include "config/LanguageFile.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/DBTools.h"
#include "data/DatabaseErrorText.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"
#include "data/SchemaCheck.h"

namespace fs = std::filesystem;

namespace {

const char* const kSettingsFolder = "Tesval Test Software";
const char* const kSettingsFile = "Settings.ini";

// "Settings.ini" in `folder`, found without regard to letter case as a
// Windows file system finds it; the exact spelling wins.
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

// Retries of 1 ms: a few seconds for the first contact with the file at start-up.
constexpr int kFirstContactBusyLimit = 1000;

bool IsAbsolutePosixPath(const std::string& path) {
    return !path.empty() && path.front() == '/' && path.find('\\') == std::string::npos;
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
    SharedPlace::CreateFolders(folder, ec);
    return Paths::IsDirectory(folder);
}

TTesvalMainForm::StartupOutcome TTesvalMainForm::Start(const StartupOptions& options) {
    // Enabling the console twice changes nothing, so a repeated switch is harmless.
    if (DebugSwitchGiven(options.arguments)) CIxoConsoleLogger::Instance().Enable();

    const std::string languageProblem =
        LoadLanguage(Paths::ProgramFolder() + "Languages/", Settings::Instance().Language);

    setWindowIcon(QIcon(":/icons/application.png"));
    Button("HomeToolButton")->setVisible(true);
    welcomeShown_ = false;

    SetFormatSettings();
    SIPreferredFlag = true;
    // No ergometer search until the first start's dialogs are done: what the ports have to tell
    // (a port the user may not open) came over them at whatever second its tick fell, and the
    // key the user meant for the dialog closed it unread.
    StopDeviceSearch();
    if (!languageProblem.empty()) services_.ui.ShowError(languageProblem);

    if (auto* application = dynamic_cast<TesvalApplication*>(QCoreApplication::instance()))
        application->SetExceptionHandler([this](std::exception_ptr e) { AppException(e); });

    groupText_ = personText_ = " - - - ";
    selectedGroupId_.reset();
    selectedPersonId_.reset();

    settingsRoot_ = SettingsRoot(options.currentDirectory);
    // Without a chosen location the user quit before anything was created.
    if (settingsRoot_.empty()) return StartupOutcome::Terminate;
    StartDeviceSearch();

    // The window appears at once, saying what it waits for; nothing that
    // needs the database can be chosen until the database is loaded.
    auto* loading = new QLabel(
        QString::fromStdString(TextCtrl::Instance().GetText("TesvalMainForm", "_LoadingDatabase")));
    loading->setObjectName("DatabaseLoadingLabel");
    loading->setAlignment(Qt::AlignCenter);
    setCentralWidget(loading);
    EnableDatabaseCommands(false);
    TranslateForm();

    openPending_ = databaseLoading_ = true;
    QMetaObject::invokeMethod(this, &TTesvalMainForm::OpenWhenFramePainted, Qt::QueuedConnection);
    return StartupOutcome::Run;
}

void TTesvalMainForm::OpenWhenFramePainted() {
    if (!openPending_) return;
    // A shown window first puts its loading frame on the screen; its first paint asks again.
    // A window the system never paints (minimised, on another desktop) still loads, a
    // moment later.
    if (isVisible() && !framePainted_ && !firstFrameWaitOver_) {
        if (!firstFrameWaitArmed_) {
            firstFrameWaitArmed_ = true;
            QTimer::singleShot(std::chrono::milliseconds(500), this, [this] {
                firstFrameWaitOver_ = true;
                OpenWhenFramePainted();
            });
        }
        return;
    }
    openPending_ = false;
    OpenDeferredDatabase();
}

void TTesvalMainForm::OpenDeferredDatabase() {
    StartupOutcome outcome = StartupOutcome::Terminate;
    try {
        if (LoadDatabaseAndBrowser())
            outcome = StartupOutcome::Run;
        else
            services_.ui.TerminateApplication();
    } catch (...) {
        // The box and the end the program gave before the window was shown.
        AppException(std::current_exception());
    }
    startResult_ = outcome;
    databaseLoading_ = false;
    // The welcome window waits for the loaded database; it opens on the next paint.
    if (outcome == StartupOutcome::Run) update();
    Q_EMIT StartFinished(outcome);
}

bool TTesvalMainForm::LoadDatabaseAndBrowser() {
    if (!OpenDatabase(settingsRoot_)) return false;
    OfferOldDatabaseImport();

    triggerTimer_.start();

    browser_ = services_.windows.CreateBrowser(*this);
    if (browser_) setCentralWidget(browser_);
    EnableDatabaseCommands(true);
    return true;
}

std::string TTesvalMainForm::SettingsRoot(const std::string& currentDirectory) {
    const std::string seed = SeedSettingsFile(currentDirectory);
    std::string dir;
    if (Settings::GetSettingsDirectory(dir) >= 0 && Paths::FileExists(Paths::Join(dir, kSettingsFile)))
        return fs::path(dir).parent_path().string() + "/";

    WindowContext context;
    context.mainWindow = this;
    if (services_.windows.Run(AppWindow::SettingsDirectory, context) != QDialog::Accepted) return {};
    const std::string root = context.directory;
    std::string seedBytes;
    if (!seed.empty() && Paths::ReadFile(seed, seedBytes))
        WriteWholeFile(Paths::Join(Paths::Join(root, kSettingsFolder), kSettingsFile), seedBytes);
    // The settings were first read before their folder existed and hold the
    // bare constructor values (flywheel 0, U.S. units, no welcome window);
    // reading again now gives every missing key its default before anything saves.
    Settings::Instance().Load();
    if (seed.empty()) FirstStartSettings();
    return root;
}

bool TTesvalMainForm::OpenDatabase(const std::string& settingsRoot) {
    Settings& settings = Settings::Instance();
    // Without a chosen root the default would be relative to the working folder.
    const std::string defaultPath =
        Paths::Join(settingsRoot.empty() ? Paths::SettingsRoot() : settingsRoot, "IxoDB30/ixo.s3db");
    const auto useDefault = [&] {
        settings.SetDatabasePath(defaultPath);
        settings.Save();
        return defaultPath;
    };
    std::string path = settings.GetDatabasePath();
    if (path.empty()) path = useDefault();

    bool agreed = false;
    if (!IsAbsolutePosixPath(path)) {
        // A path written on another system ("C:\...") would make SQLite create
        // a file of that name in the working folder.
        if (!AskToCreateDatabaseFolder(path)) return false;
        path = useDefault();
        agreed = true;
    }

    const std::string folder = FolderOf(path);
    if (!folder.empty() && !Paths::IsDirectory(folder)) {
        if (!agreed && !AskToCreateDatabaseFolder(folder)) return false;
        std::error_code ec;
        SharedPlace::CreateFolders(folder, ec);
        if (!Paths::IsDirectory(folder))
            throw std::runtime_error(TextCtrl::Instance().GetText("TesvalMainForm", "_DirectoryCantCreate") + "\n" +
                                     folder + ": " + ec.message());
    }

    auto database = std::make_unique<CIxoDatabase_BDE>("Ixo Database v.3.0");
    std::string reason;
    const auto open = [&] {
        return EnsureDatabaseFolder(path) ? OpenUnlessLocked(*database, path, reason) : OpenOutcome::Failed;
    };
    OpenOutcome outcome = open();
    if (outcome == OpenOutcome::Quit) return false;
    if (outcome == OpenOutcome::Failed) {
        if (path != defaultPath) {
            const std::string question = FormatText(
                TextCtrl::Instance().GetText("TesvalMainForm", "_DatabaseNotValid"), {path, reason, defaultPath});
            if (!services_.ui.AskYesNo(question, false)) return false;
            path = useDefault();
            outcome = open();
            if (outcome == OpenOutcome::Quit) return false;
            if (outcome == OpenOutcome::Opened) return AttachDatabase(std::move(database), path);
        }
        services_.ui.ShowError(
            FormatText(TextCtrl::Instance().GetText("TesvalMainForm", "_DirectoryNotValid"), {path}) + "\n" +
            reason);
        return false;
    }
    return AttachDatabase(std::move(database), path);
}

TTesvalMainForm::OpenOutcome TTesvalMainForm::WhileLocked(const std::string& path,
                                                          const std::function<bool(bool& locked)>& step) {
    for (;;) {
        bool locked = false;
        services_.ui.BeginWaitCursor();
        const bool done = step(locked);
        services_.ui.EndWaitCursor();
        if (done) return OpenOutcome::Opened;
        if (!locked) return OpenOutcome::Failed;
        const std::string question =
            FormatText(TextCtrl::Instance().GetText("TesvalMainForm", "_DatabaseLocked"), {path});
        if (!services_.ui.AskRetryQuit(question, TextCtrl::Instance().GetText("TesvalMainForm", "_Quit")))
            return OpenOutcome::Quit;
    }
}

TTesvalMainForm::OpenOutcome TTesvalMainForm::OpenUnlessLocked(CIxoDatabase_BDE& database,
                                                               const std::string& path, std::string& reason) {
    const CIxoDatabase_BDE::BusyLimitAtMost firstContact(database, kFirstContactBusyLimit);

    OpenOutcome outcome = WhileLocked(path, [&](bool& locked) {
        if (database.OpenPath(path)) return true;
        locked = database.OpenFailedLocked();
        reason = database.OpenFailure();
        return false;
    });
    if (outcome != OpenOutcome::Opened) return outcome;

    // Before anything writes: another program's file gets this program's tables only when the user agrees.
    const SchemaCheck check = CheckSchema(database);
    const bool declined = check.verdict == SchemaCheck::Verdict::Foreign &&
                          !services_.ui.AskYesNo(SchemaCheckText(check, path), false);
    if (declined || check.verdict == SchemaCheck::Verdict::MissingColumn) {
        reason = SchemaCheckReason(check);
        database.Close();
        return OpenOutcome::Failed;
    }

    // The open's transaction waits no longer than the open did. A file the open changes gets the write
    // lock, held until the first load is stored; one it only reads is not held up by another program.
    outcome = WhileLocked(path, [&](bool& locked) {
        if (CIxoBDataManager::BeginOpenTransaction(database)) return true;
        locked = database.LastErrorLocked();
        reason = database.LastErrorText();
        return false;
    });
    if (outcome != OpenOutcome::Opened) database.Close();
    return outcome;
}

bool TTesvalMainForm::AskToCreateDatabaseFolder(const std::string& folder) {
    return services_.ui.AskYesNo(
        FormatText(TextCtrl::Instance().GetText("TesvalMainForm", "_DirectoryDoesntExist"), {folder}), false);
}

bool TTesvalMainForm::AttachDatabase(std::unique_ptr<CaIxoDatabase> database, const std::string& path) {
    Settings::Instance().SetDatabasePath(path);
    // From here on the data manager owns the database. Its first load and
    // upgrade run inside the transaction the open began; ending it stores them.
    CIxoBDataManager& data = *GetDataManager();
    data.SetDatabase(std::move(database));
    if (data.GetDatabase()->InTransaction()) data.EndTransaction();
    // SQLite opens a file it may not write for reading only, and one in a folder
    // that refuses its journal for writing, without a word (the open's probe
    // finds the latter out): said before a test is run whose store would fail.
    CaIxoDatabase& opened = *data.GetDatabase();
    if (opened.IsReadOnly()) opened.Prompts().ShowMessage(ReadOnlyDatabaseText(path));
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
