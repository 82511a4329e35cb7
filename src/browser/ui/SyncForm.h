#pragma once
// The synchronisation dialog: the user picks a second database file (the
// target) from the recent ones or browses for one, sees its contents, and
// imports from it, exports into it, or both. Every transfer closes the dialog
// with Accepted, so that the browser reads the current database again; Close
// gives Rejected.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class CIxoBDataManager;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class QTreeWidget;
class QWidget;
class UiServices;
struct WindowContext;

class TSyncForm : public QDialog {
    Q_OBJECT
public:
    // Asks for a database file: (title, filter, start folder) → the chosen path, or empty.
    using FileChooser = std::function<std::string(const std::string&, const std::string&, const std::string&)>;

    // `current` is the database the program works on.
    TSyncForm(QWidget* owner, UiServices& ui, CIxoBDataManager& current, FileChooser chooseFile = {});
    // Keeps the recent files and the selection in the settings.
    ~TSyncForm() override;

    // False when the file's folder does not exist (the previous target stays),
    // the file cannot be opened as a database (no target then), or a transfer runs.
    bool OpenTargetDatabase(const std::string& path);
    void FillTargetTree(const std::string& path);
    CIxoBDataManager* Target() const { return target_.get(); }

    void BrowseButtonClick();
    void DBComboBoxChange(int index);
    void ImportSpeedButtonClick();
    void ExportSpeedButtonClick();
    void SyncSpeedButtonClick();
    void CloseSpeedButtonClick();

    // Runs once per person during a transfer, after the window's events: for tests.
    void SetTransferHook(std::function<void()> hook) { transferHook_ = std::move(hook); }

    QGroupBox* TargetGroupBox = nullptr;
    QLabel* LocationLabel = nullptr;
    QComboBox* DBComboBox = nullptr;
    QPushButton* BrowseButton = nullptr;
    QLabel* ContentsLabel = nullptr;
    QTreeWidget* DBTreeView = nullptr;
    QWidget* AnimationPanel = nullptr;
    QProgressBar* LoadAnimate = nullptr;
    QLabel* SyncOnLabel = nullptr;
    QLabel* InfoLabel = nullptr;
    QGroupBox* InstructionsGroupBox = nullptr;
    QLabel* SyncLabel = nullptr;
    QLabel* ExportLabel = nullptr;
    QLabel* ImportLabel = nullptr;
    QPushButton* SyncSpeedButton = nullptr;
    QPushButton* ExportSpeedButton = nullptr;
    QPushButton* ImportSpeedButton = nullptr;
    QPushButton* CloseSpeedButton = nullptr;

public Q_SLOTS:
    // Ignored while a transfer runs.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Direction { Import, Export };

    void BuildControls();
    void TranslateForm();
    void ReadRecentFiles();
    void WriteRecentFiles();
    // Runs the transfers in order; the first that fails shows `errorText` and ends the run.
    void RunTransfers(std::initializer_list<Direction> directions, const std::string& errorText);
    void Transfer(Direction direction);
    void SetTransferring(bool transferring);

    UiServices& ui_;
    CIxoBDataManager& current_;
    FileChooser chooseFile_;
    QStackedLayout* contents_ = nullptr;  // the tree, or the panel while a transfer runs
    std::unique_ptr<CIxoBDataManager> target_;
    std::string targetPath_;
    bool transferring_ = false;
    std::function<void()> transferHook_;
};

// The window factory's entry: the dialog over the process-wide data manager,
// with the main window's boxes and wait cursor; the dialog's result.
int RunSyncForm(WindowContext& context);
