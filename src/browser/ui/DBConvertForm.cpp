/*
 * A dialog that asks for the folder of an old database and the components to import, and can then
 * show the progress of that import. The choices are read back through Folder, ImportGroups and
 * ImportOther. SetImporting switches the dialog from asking to reporting: it locks the choices and
 * makes reject do nothing, while ShowStatus and ShowProgress update the lower panel. The English
 * texts set in the constructor are defaults that TranslateForm may replace.
 */
#include "browser/ui/DBConvertForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "base/Paths.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "config/TextCtrl.h"

TDBConvertForm::TDBConvertForm(QWidget* owner, FileChooser chooseFile)
    : QDialog(owner), folder_(DefaultFolder()), chooseFile_(std::move(chooseFile)) {
    setObjectName("DBConvertForm");
    setWindowTitle("Database Conversion");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint);
    // A chooser passed in by the caller takes the place of the file dialog; an empty one is filled
    // with the standard dialog, owned by this window.
    if (!chooseFile_)
        chooseFile_ = [this](const QString& t, const QString& f, const QString& d) {
            return ToQString(FileDialogs::Instance().GetOpenOrNewFileName(
                this, t.toStdString(), f.toStdString(), "db", d.toStdString()));
        };

    auto* layout = new QVBoxLayout(this);
    auto* dbBox = new QGroupBox("Select or use the default IxoDB20 directory", this);
    dbBox->setObjectName("IxoDBGroupBox");
    auto* dbLayout = new QVBoxLayout(dbBox);
    auto* timeLabel = new QLabel("Conversion can take several minutes depending on the size of the database.", dbBox);
    timeLabel->setObjectName("ConversionTimeLabel");
    timeLabel->setWordWrap(true);
    dbLayout->addWidget(timeLabel);
    auto* locationRow = new QHBoxLayout;
    auto* locationLabel = new QLabel("Location:", dbBox);
    locationLabel->setObjectName("LocationLabel");
    DirEdit = new QLineEdit(ToQString(folder_), dbBox);
    DirEdit->setObjectName("DirEdit");
    DirEdit->setMinimumWidth(300);
    DirButton = new QPushButton("...", dbBox);
    DirButton->setObjectName("DirButton");
    locationRow->addWidget(locationLabel);
    locationRow->addWidget(DirEdit, 1);
    locationRow->addWidget(DirButton);
    dbLayout->addLayout(locationRow);
    layout->addWidget(dbBox);

    auto* componentsBox = new QGroupBox("Select the components you wish to import from the old database", this);
    componentsBox->setObjectName("ComponentsGroupBox");
    auto* componentsLayout = new QVBoxLayout(componentsBox);
    GroupsCheckBox = new QCheckBox("Groups and Persons", componentsBox);
    GroupsCheckBox->setObjectName("GroupsCheckBox");
    GroupsCheckBox->setChecked(true);
    OtherCheckBox = new QCheckBox("Tests, Settings and Protocols from Tesval R30E Analysis Software", componentsBox);
    OtherCheckBox->setObjectName("OtherCheckBox");
    OtherCheckBox->setChecked(true);
    componentsLayout->addWidget(GroupsCheckBox);
    componentsLayout->addWidget(OtherCheckBox);
    layout->addWidget(componentsBox);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    ConvertButton = new QPushButton("Convert", this);
    ConvertButton->setObjectName("ConvertButton");
    ConvertButton->setDefault(true);
    buttonRow->addWidget(ConvertButton);
    layout->addLayout(buttonRow);

    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    ProgressLabel = new QLabel(panel);
    ProgressLabel->setObjectName("ProgressLabel");
    ProgressBar = new QProgressBar(panel);
    ProgressBar->setObjectName("ProgressBar");
    // The bar shows no percentage; ShowStatus puts its text in the label beside it.
    ProgressBar->setTextVisible(false);
    ProgressBar->setValue(0);
    panelLayout->addWidget(ProgressLabel, 1);
    panelLayout->addWidget(ProgressBar, 1);
    layout->addWidget(panel);

    connect(DirButton, &QPushButton::clicked, this, Guarded([this] { DirButtonClick(); }));
    // The signal is clicked, not toggled, because setChecked does not emit clicked. The two
    // handlers can therefore set boxes without calling each other.
    connect(GroupsCheckBox, &QCheckBox::clicked, this, Guarded([this] { GroupsCheckBoxClick(); }));
    connect(OtherCheckBox, &QCheckBox::clicked, this, Guarded([this] { OtherCheckBoxClick(); }));
    connect(ConvertButton, &QPushButton::clicked, this, &QDialog::accept);
    // Must follow the creation of the controls, which it finds by their object names.
    TranslateForm();
}

// The environment variable wins over the documents folder, and an empty value counts as unset. The
// result ends in a slash, so "/data/old" becomes "/data/old/"; Folder depends on this, since it
// drops whatever follows the last slash.
std::string TDBConvertForm::DefaultFolder() {
    const char* env = std::getenv("TESVAL_OLD_DB_DIR");
    if (env && *env) {
        std::string folder = env;
        if (folder.back() != '/') folder += '/';
        return folder;
    }
    return Paths::UserDocumentsFolder() + "IxoDB20/";
}

void TDBConvertForm::TranslateForm() {
    const std::string caption = TextCtrl::Instance().GetText("DBConvertForm", "Caption");
    // Without a translated caption the English title stays.
    if (!caption.empty()) setWindowTitle(ToQString(caption));
    // These names must match the setObjectName calls in the constructor, or the control is not
    // found.
    for (const char* name : {"IxoDBGroupBox", "ConversionTimeLabel", "LocationLabel", "ComponentsGroupBox",
                             "GroupsCheckBox", "OtherCheckBox", "ConvertButton"})
        TranslateControl("DBConvertForm", findChild<QWidget*>(name));
}

// Reads the edit field, so a typed path counts as well as a chosen one. Both "/data/old/" and
// "/data/old/a.db" give "/data/old/", while a text without any slash gives an empty string.
std::string TDBConvertForm::Folder() const {
    const std::string text = DirEdit->text().toStdString();
    const size_t slash = text.find_last_of('/');
    return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

bool TDBConvertForm::ImportOther() const { return OtherCheckBox->isChecked(); }
bool TDBConvertForm::ImportGroups() const { return GroupsCheckBox->isChecked(); }

void TDBConvertForm::SetImporting() {
    // Set before the controls are locked; from here on reject keeps the dialog open.
    importing_ = true;
    ConvertButton->setEnabled(false);
    GroupsCheckBox->setEnabled(false);
    OtherCheckBox->setEnabled(false);
}

// Hidden, the progress would no longer block the program's other windows,
// which must take no input while the import's transaction is open.
void TDBConvertForm::reject() {
    // Escape and the window's close button both end up here, so neither can hide the dialog during
    // an import.
    if (!importing_) QDialog::reject();
}

void TDBConvertForm::DirButtonClick() {
    const QString filter =
        ToQString(TextCtrl::Instance().GetText("DBConvertForm", "_DatabaseFiles")) + " (*.db *.DB)";
    const QString file = chooseFile_(ToQString(TextCtrl::Instance().GetText("DBConvertForm", "_SelectOldDB")),
                                     filter, ToQString(folder_));
    // An empty name means the choice was cancelled, and the folder stays as it was.
    if (file.isEmpty()) return;
    const std::string path = file.toStdString();
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return;
    // The user picks a file, but only its folder is kept, with the closing slash. It also becomes
    // the starting folder the next time the button is pressed.
    folder_ = path.substr(0, slash + 1);
    DirEdit->setText(ToQString(folder_));
}

// The click has already toggled the box when this runs, so setting it again undoes an attempt to
// clear it.
void TDBConvertForm::GroupsCheckBoxClick() { GroupsCheckBox->setChecked(true); }

void TDBConvertForm::OtherCheckBoxClick() {
    // The other components are imported together with groups and persons, so choosing them ticks
    // that box too. Clearing them leaves it alone.
    if (OtherCheckBox->isChecked()) GroupsCheckBox->setChecked(true);
}

void TDBConvertForm::ShowProgress(int position, int maximum) {
    // Set in this order, neither value is clipped by the other's old value.
    if (ProgressBar->maximum() < position) {
        ProgressBar->setMaximum(maximum);
        ProgressBar->setValue(position);
    } else {
        ProgressBar->setValue(position);
        ProgressBar->setMaximum(maximum);
    }
    // Paints at once instead of waiting for the event loop, so the bar moves even while the caller
    // is busy in a long step. ShowStatus does the same for its label.
    ProgressBar->repaint();
}

void TDBConvertForm::ShowStatus(const std::string& text) {
    ProgressLabel->setText(ToQString(text));
    ProgressLabel->repaint();
}
