#include "browser/ui/SyncForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "base/ui/FileDialogs.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "base/ui/UiServices.h"
#include "base/ui/WaitCursor.h"
#include "browser/ContentsCells.h"
#include "browser/SyncEngine.h"
#include "browser/SyncTargetTree.h"
#include "browser/ui/BrowserIcons.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"
#include "data/SchemaCheck.h"

namespace {

QIcon TargetTreeIcon(int image) {
    switch (image) {
        case SyncTreeImage::kDatabase:
        case SyncTreeImage::kGroup:
        case SyncTreeImage::kFemale:
        case SyncTreeImage::kMale: return TreeNodeIcon(image);
        default: return ContentsRowIcon(ContentsIcon::kFirstKind + image - SyncTreeImage::kFirstTest);
    }
}

QTreeWidgetItem* AddNode(const SyncTreeNode& node) {
    auto* item = new QTreeWidgetItem(QStringList(ToQString(node.text)));
    item->setIcon(0, TargetTreeIcon(node.image));
    for (const SyncTreeNode& child : node.children) item->addChild(AddNode(child));
    return item;
}

QLabel* Instruction(const char* name, const char* text, QWidget* parent) {
    QLabel* label = NamedLabel(name, text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

TSyncForm::TSyncForm(QWidget* owner, UiServices& ui, CIxoBDataManager& current, FileChooser chooseFile)
    : QDialog(owner), ui_(ui), current_(current), chooseFile_(std::move(chooseFile)) {
    setObjectName("SyncForm");
    setWindowTitle("Synchronize Databases");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    if (!chooseFile_)
        // The folder must exist; the file need not (a new name makes a new database).
        chooseFile_ = [this](const std::string& t, const std::string& f, const std::string& d) {
            return FileDialogs::Instance().GetOpenOrNewFileName(this, t, f, "s3db", d);
        };
    BuildControls();
    TranslateForm();
    ReadRecentFiles();
}

TSyncForm::~TSyncForm() {
    WriteRecentFiles();
    target_.reset();
}

void TSyncForm::BuildControls() {
    auto* layout = new QHBoxLayout(this);

    TargetGroupBox = new QGroupBox("Target Database", this);
    TargetGroupBox->setObjectName("TargetGroupBox");
    auto* targetLayout = new QVBoxLayout(TargetGroupBox);
    LocationLabel = new QLabel("Location:", TargetGroupBox);
    LocationLabel->setObjectName("LocationLabel");
    targetLayout->addWidget(LocationLabel);
    auto* locationRow = new QHBoxLayout;
    DBComboBox = new QComboBox(TargetGroupBox);
    DBComboBox->setObjectName("DBComboBox");
    DBComboBox->setMinimumWidth(320);
    DBComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    BrowseButton = NamedButton("BrowseButton", "...", TargetGroupBox);
    locationRow->addWidget(DBComboBox, 1);
    locationRow->addWidget(BrowseButton);
    targetLayout->addLayout(locationRow);
    ContentsLabel = new QLabel("Contents:", TargetGroupBox);
    ContentsLabel->setObjectName("ContentsLabel");
    targetLayout->addWidget(ContentsLabel);

    contents_ = new QStackedLayout;
    DBTreeView = new QTreeWidget(TargetGroupBox);
    DBTreeView->setObjectName("DBTreeView");
    DBTreeView->setHeaderHidden(true);
    DBTreeView->setIndentation(19);
    DBTreeView->setMinimumSize(260, 260);
    contents_->addWidget(DBTreeView);
    AnimationPanel = new QWidget(TargetGroupBox);
    AnimationPanel->setObjectName("AnimationPanel");
    AnimationPanel->setAutoFillBackground(true);
    QPalette white = AnimationPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    AnimationPanel->setPalette(white);
    auto* panelLayout = new QVBoxLayout(AnimationPanel);
    panelLayout->addStretch();
    LoadAnimate = new QProgressBar(AnimationPanel);
    LoadAnimate->setObjectName("LoadAnimate");
    LoadAnimate->setRange(0, 0);  // indeterminate
    LoadAnimate->setTextVisible(false);
    SyncOnLabel = new QLabel("Synchronizing...", AnimationPanel);
    SyncOnLabel->setObjectName("SyncOnLabel");
    SyncOnLabel->setAlignment(Qt::AlignCenter);
    InfoLabel = new QLabel("Starting", AnimationPanel);
    InfoLabel->setObjectName("InfoLabel");
    InfoLabel->setAlignment(Qt::AlignCenter);
    panelLayout->addWidget(LoadAnimate);
    panelLayout->addWidget(SyncOnLabel);
    panelLayout->addWidget(InfoLabel);
    panelLayout->addStretch();
    contents_->addWidget(AnimationPanel);
    contents_->setCurrentWidget(DBTreeView);
    targetLayout->addLayout(contents_, 1);
    layout->addWidget(TargetGroupBox, 1);

    auto* right = new QVBoxLayout;
    InstructionsGroupBox = new QGroupBox("Instructions", this);
    InstructionsGroupBox->setObjectName("InstructionsGroupBox");
    InstructionsGroupBox->setMinimumWidth(240);
    auto* instructions = new QVBoxLayout(InstructionsGroupBox);
    SyncLabel = Instruction("SyncLabel", "Synchronize - Both databases, current and target, will be merged.",
                            InstructionsGroupBox);
    SyncSpeedButton = NamedButton("SyncSpeedButton", "Synchronize", InstructionsGroupBox);
    ExportLabel = Instruction("ExportLabel",
                              "Export - Data from current database will be exported into target database.",
                              InstructionsGroupBox);
    ExportSpeedButton = NamedButton("ExportSpeedButton", "Export", InstructionsGroupBox);
    ImportLabel = Instruction("ImportLabel",
                              "Import - Data from target database will be imported into current database.",
                              InstructionsGroupBox);
    ImportSpeedButton = NamedButton("ImportSpeedButton", "Import", InstructionsGroupBox);
    for (auto [label, button] : {std::pair{SyncLabel, SyncSpeedButton}, std::pair{ExportLabel, ExportSpeedButton},
                                 std::pair{ImportLabel, ImportSpeedButton}}) {
        instructions->addWidget(label);
        instructions->addWidget(button, 0, Qt::AlignRight);
    }
    instructions->addStretch();
    right->addWidget(InstructionsGroupBox, 1);
    CloseSpeedButton = NamedButton("CloseSpeedButton", "Close", this);
    right->addWidget(CloseSpeedButton, 0, Qt::AlignRight);
    layout->addLayout(right);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(DBComboBox, BrowseButton);
    setTabOrder(BrowseButton, DBTreeView);
    setTabOrder(DBTreeView, SyncSpeedButton);
    setTabOrder(SyncSpeedButton, ExportSpeedButton);
    setTabOrder(ExportSpeedButton, ImportSpeedButton);
    setTabOrder(ImportSpeedButton, CloseSpeedButton);

    connect(BrowseButton, &QPushButton::clicked, this, [this] { BrowseButtonClick(); });
    connect(DBComboBox, &QComboBox::activated, this, [this](int index) { DBComboBoxChange(index); });
    connect(ImportSpeedButton, &QPushButton::clicked, this, [this] { ImportSpeedButtonClick(); });
    connect(ExportSpeedButton, &QPushButton::clicked, this, [this] { ExportSpeedButtonClick(); });
    connect(SyncSpeedButton, &QPushButton::clicked, this, [this] { SyncSpeedButtonClick(); });
    connect(CloseSpeedButton, &QPushButton::clicked, this, [this] { CloseSpeedButtonClick(); });
}

void TSyncForm::TranslateForm() {
    const std::string caption = TextCtrl::Instance().GetText("SyncForm", "Caption");
    if (!caption.empty()) setWindowTitle(ToQString(caption));
    for (QWidget* control : std::initializer_list<QWidget*>{
             TargetGroupBox, LocationLabel, ContentsLabel, SyncOnLabel, InstructionsGroupBox, CloseSpeedButton,
             ExportLabel, ExportSpeedButton, ImportLabel, ImportSpeedButton, SyncLabel, SyncSpeedButton})
        TranslateControl("SyncForm", control);
}

void TSyncForm::ReadRecentFiles() {
    std::array<std::string, 5> files;
    Settings& settings = Settings::Instance();
    settings.GetSyncDatabases(files[0], files[1], files[2], files[3], files[4]);
    for (const std::string& file : files)
        if (!file.empty()) DBComboBox->addItem(ToQString(file));
    const int selection = settings.SyncSelection;
    DBComboBox->setCurrentIndex(selection >= 0 && selection < DBComboBox->count() ? selection : -1);
    if (DBComboBox->currentIndex() >= 0) OpenTargetDatabase(DBComboBox->currentText().toStdString());
}

void TSyncForm::WriteRecentFiles() {
    std::array<std::string, 5> files;
    for (int i = 0; i < 5 && i < DBComboBox->count(); ++i) files[i] = DBComboBox->itemText(i).toStdString();
    Settings& settings = Settings::Instance();
    settings.SetSyncDatabases(files[0], files[1], files[2], files[3], files[4]);
    settings.SyncSelection = DBComboBox->currentIndex();
    settings.Save();
}

bool TSyncForm::OpenTargetDatabase(const std::string& path) {
    // The running transfer uses the target.
    if (transferring_) return false;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!std::filesystem::is_directory(folder.empty() ? std::filesystem::path(".") : folder, ec)) {
        ui_.ShowMessage(TextCtrl::Instance().GetText("SyncForm", "_ErrorLoadNoDir"));
        return false;
    }
    WaitCursor wait(ui_);
    target_.reset();
    targetPath_.clear();
    auto database = std::make_unique<CIxoDatabase_BDE>("Temp Ixo Database");
    if (!database->OpenPath(path)) {
        FillTargetTree(path);
        ui_.ShowMessage(database->OpenFailure());
        return false;
    }
    // Another program's file gets this program's tables only when the user agrees.
    const SchemaCheck check = CheckSchema(*database);
    if (check.verdict == SchemaCheck::Verdict::MissingColumn ||
        (check.verdict == SchemaCheck::Verdict::Foreign &&
         !ui_.AskYesNo(SchemaCheckText(check, path), false))) {
        if (check.verdict == SchemaCheck::Verdict::MissingColumn)
            ui_.ShowMessage(SchemaCheckText(check, path));
        FillTargetTree(path);
        return false;
    }
    target_ = std::make_unique<CIxoBDataManager>(std::move(database));
    targetPath_ = path;
    FillTargetTree(path);
    return true;
}

void TSyncForm::FillTargetTree(const std::string& path) {
    DBTreeView->clear();
    if (!target_) return;
    QTreeWidgetItem* root = AddNode(BuildSyncTargetTree(*target_, path));
    DBTreeView->addTopLevelItem(root);
    DBTreeView->setCurrentItem(root);
    root->setExpanded(true);
}

void TSyncForm::BrowseButtonClick() {
    const std::string folder = std::filesystem::path(Settings::Instance().GetDatabasePath()).parent_path().string();
    const std::string filter = TextCtrl::Instance().GetText("SyncForm", "_DatabaseFiles") + " (*.s3db)";
    const std::string path = chooseFile_(TextCtrl::Instance().GetText("SyncForm", "_LoadDatabase"), filter, folder);
    if (path.empty()) return;
    if (DBComboBox->count() > 4) DBComboBox->removeItem(0);
    DBComboBox->addItem(ToQString(path));
    DBComboBox->setCurrentIndex(DBComboBox->count() - 1);
    OpenTargetDatabase(path);
}

void TSyncForm::DBComboBoxChange(int index) {
    if (index >= 0) OpenTargetDatabase(DBComboBox->itemText(index).toStdString());
}

void TSyncForm::ImportSpeedButtonClick() {
    RunTransfers({Direction::Import}, TextCtrl::Instance().GetText("SyncForm", "_ErrorImporting"));
}

void TSyncForm::ExportSpeedButtonClick() {
    RunTransfers({Direction::Export}, TextCtrl::Instance().GetText("SyncForm", "_ErrorExporting"));
}

void TSyncForm::SyncSpeedButtonClick() {
    RunTransfers({Direction::Import, Direction::Export}, TextCtrl::Instance().GetText("SyncForm", "_ErrorSyncing"));
}

void TSyncForm::CloseSpeedButtonClick() {
    if (!transferring_) done(QDialog::Rejected);
}

void TSyncForm::reject() {
    if (!transferring_) QDialog::reject();
}

void TSyncForm::closeEvent(QCloseEvent* event) {
    if (transferring_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TSyncForm::RunTransfers(std::initializer_list<Direction> directions, const std::string& errorText) {
    // The events let through during a transfer may carry another click.
    if (transferring_) return;
    SetTransferring(true);
    {
        WaitCursor wait(ui_);
        try {
            for (Direction direction : directions) Transfer(direction);
        } catch (const SyncEngine::EWithReason& failure) {
            // One message: what failed, the file and why.
            ui_.ShowMessage(errorText + "\n\n" + failure.what());
        } catch (const std::exception&) {
            ui_.ShowMessage(errorText);
        }
    }
    SetTransferring(false);
    done(QDialog::Accepted);
}

void TSyncForm::Transfer(Direction direction) {
    if (!target_) throw SyncEngine::ESyncFailed("No target database is open.");
    CIxoBDataManager& source = direction == Direction::Import ? *target_ : current_;
    CIxoBDataManager& destination = direction == Direction::Import ? current_ : *target_;
    SyncEngine::Hooks hooks;
    hooks.progress = [this](const std::string& text) {
        InfoLabel->setText(ToQString(text));
        AnimationPanel->repaint();
    };
    hooks.yield = [this] {
        QApplication::processEvents();
        if (transferHook_) transferHook_();
    };
    SyncEngine(source, destination, hooks).Run();
    target_->Reload();
}

void TSyncForm::SetTransferring(bool transferring) {
    transferring_ = transferring;
    for (QWidget* control : std::initializer_list<QWidget*>{SyncSpeedButton, ExportSpeedButton, ImportSpeedButton,
                                                            CloseSpeedButton, BrowseButton, DBComboBox})
        control->setEnabled(!transferring);
    contents_->setCurrentWidget(transferring ? AnimationPanel : static_cast<QWidget*>(DBTreeView));
    AnimationPanel->repaint();
}

int RunSyncForm(WindowContext& context) {
    QtUiServices boxes;
    UiServices& ui = context.mainWindow ? context.mainWindow->Ui() : boxes;
    TSyncForm form(context.owner, ui, *GetDataManager());
    return form.exec();
}
