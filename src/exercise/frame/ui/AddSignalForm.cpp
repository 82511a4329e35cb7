/*
 * Lets the operator gather signal values in a memo and stores them for one test. The memo holds
 * the values whatever their source: a chosen file is only loaded into it, and both the running
 * count and the save read its text back, split by the separator the radio group selects. Loading
 * and saving each give back a signal_import::Problem; anything but None goes to Report and leaves
 * the dialog open. Only a save without a problem accepts the dialog, which RunAddSignalForm turns
 * into true.
 */
#include "exercise/frame/ui/AddSignalForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "base/Paths.h"
#include "base/UserPrompts.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/ModalRunner.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "config/TextCtrl.h"
#include "exercise/frame/ui/WindowCaption.h"

namespace {

constexpr char kFileFilter[] = "Text files (*.txt *.csv);;All files (*)";

}  // namespace

// The connections come after all boxes exist, because UpdateValueCount reads the memo and the
// radio group and writes CountLabel. The data manager is kept as a reference and has to outlive
// the dialog; the test key is moved into the form's own member.
TAddSignalForm::TAddSignalForm(QWidget* owner, int testLength, signal_import::TestKey test, CIxoBDataManager& data)
    : QDialog(owner), test_(std::move(test)), data_(data) {
    setObjectName("AddSignalForm");
    setWindowTitle("Add Signals");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    fileLabel_ = new QLabel("File:", this);
    fileLabel_->setObjectName("FileLabel");
    FileEdit = new QLineEdit(this);
    FileEdit->setObjectName("FileEdit");
    fileLabel_->setBuddy(FileEdit);
    BrowseButton = new QToolButton(this);
    BrowseButton->setObjectName("BrowseButton");
    BrowseButton->setText("...");
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileLabel_);
    fileRow->addWidget(FileEdit, 1);
    fileRow->addWidget(BrowseButton);

    memoGroup_ = new QGroupBox("Editor", this);
    memoGroup_->setObjectName("MemoGroupBox");
    FileMemo = new QPlainTextEdit(memoGroup_);
    FileMemo->setObjectName("FileMemo");
    FileMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    FileMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FileMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next box instead of typing a tab character into the values.
    FileMemo->setTabChangesFocus(true);
    FileMemo->setMinimumSize(185, 150);
    (new QVBoxLayout(memoGroup_))->addWidget(FileMemo);

    signalGroup_ = new QGroupBox("Signal Information", this);
    signalGroup_->setObjectName("SignalInformationGroupBox");
    nameLabel_ = new QLabel("Name:", signalGroup_);
    nameLabel_->setObjectName("SignalNameLabel");
    NameEdit = new QLineEdit(signalGroup_);
    NameEdit->setObjectName("NameEdit");
    nameLabel_->setBuddy(NameEdit);
    auto* nameRow = new QHBoxLayout(signalGroup_);
    nameRow->addWidget(nameLabel_);
    nameRow->addWidget(NameEdit, 1);

    testGroup_ = new QGroupBox("Test Information", this);
    testGroup_->setObjectName("TestInformationGroupBox");
    countCaption_ = new QLabel("Value count:", testGroup_);
    countCaption_->setObjectName("ValueCountLabel");
    CountLabel = new QLabel("0", testGroup_);
    CountLabel->setObjectName("CountLabel");
    lengthCaption_ = new QLabel("Test Length [s]:", testGroup_);
    lengthCaption_->setObjectName("LengthLabel");
    TestLengthLabel = new QLabel(QString::number(testLength), testGroup_);
    TestLengthLabel->setObjectName("TestLengthLabel");
    auto* testGrid = new QGridLayout(testGroup_);
    testGrid->addWidget(countCaption_, 0, 0);
    testGrid->addWidget(CountLabel, 0, 1);
    testGrid->addWidget(lengthCaption_, 1, 0);
    testGrid->addWidget(TestLengthLabel, 1, 1);
    testGrid->setColumnStretch(1, 1);

    TypeRadioGroup = new RadioGroup("TypeRadioGroup", "Import Type",
                                    {"Comma-Separated Values", "Line-Separated Values"}, this);

    // Enter in the file box loads the file, so no button takes it as a click.
    AddBitBtn = new QPushButton("Save", this);
    AddBitBtn->setObjectName("AddBitBtn");
    AddBitBtn->setAutoDefault(false);
    BitBtn1 = new QPushButton("Cancel", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(TypeRadioGroup);
    bottom->addStretch(1);
    bottom->addWidget(AddBitBtn, 0, Qt::AlignBottom);
    bottom->addWidget(BitBtn1, 0, Qt::AlignBottom);

    auto* side = new QVBoxLayout;
    side->addWidget(signalGroup_);
    side->addWidget(testGroup_);
    side->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(memoGroup_, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);
    setMinimumSize(440, 300);

    connect(BrowseButton, &QToolButton::clicked, this, Guarded(this, &TAddSignalForm::BrowseButtonClick));
    connect(FileEdit, &QLineEdit::returnPressed, this, Guarded(this, &TAddSignalForm::LoadFile));
    connect(FileMemo, &QPlainTextEdit::textChanged, this, Guarded(this, &TAddSignalForm::UpdateValueCount));
    connect(TypeRadioGroup, &RadioGroup::ItemIndexChanged, this, Guarded([this] { UpdateValueCount(); }));
    connect(AddBitBtn, &QPushButton::clicked, this, Guarded(this, &TAddSignalForm::AddBitBtnClick));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    // TranslateForm also preselects the import type, so the first count has to follow it to use
    // the separator the operator sees.
    TranslateForm();
    UpdateValueCount();
}

void TAddSignalForm::TranslateForm() {
    auto& t = TextCtrl::Instance();
    SetWindowCaption(this, t.GetText("AddSignalForm", "Caption"));
    for (QWidget* w : std::initializer_list<QWidget*>{fileLabel_, memoGroup_, signalGroup_, nameLabel_, testGroup_,
                                                      countCaption_, lengthCaption_, TypeRadioGroup})
        TranslateControl("AddSignalForm", w);
    TypeRadioGroup->SetItems({ToQString(t.GetText("AddSignalForm", "TypeRadioGroup0")),
                              ToQString(t.GetText("AddSignalForm", "TypeRadioGroup1"))});
    TypeRadioGroup->SetItemIndex(1);
}

// Index 0 is the comma entry and any other index counts as line-separated, so the order of the
// items in TranslateForm must match this test.
signal_values::Separator TAddSignalForm::ImportType() const {
    return TypeRadioGroup->ItemIndex() == 0 ? signal_values::Separator::Comma : signal_values::Separator::Line;
}

// A problem whose text is empty is passed over without a message.
void TAddSignalForm::Report(signal_import::Problem problem) {
    const std::string text = signal_import::ProblemText(problem);
    if (!text.empty()) UserPrompts::Instance().ShowMessage(text, signal_import::ErrorCaption());
}

// An empty name, or one whose file does not exist, ends here before the file box and the memo are
// touched, so values already entered survive.
void TAddSignalForm::BrowseButtonClick() {
    const std::string name = FileDialogs::Instance().GetOpenOrNewFileName(this, "", kFileFilter, "", "");
    if (name.empty() || !Paths::FileExists(name)) return;
    FileEdit->setText(ToQString(name));
    LoadFile();
}

// The memo is emptied before the file is read, so after a failed load it stays empty and old
// values cannot be mistaken for the new file's. The path is whatever the file box holds, put there
// by BrowseButtonClick or typed.
void TAddSignalForm::LoadFile() {
    FileMemo->clear();
    const auto loaded = signal_import::LoadSignalFile(FileEdit->text().toStdString());
    if (loaded.problem != signal_import::Problem::None) return Report(loaded.problem);
    FileMemo->setPlainText(ToQString(loaded.text));
    UpdateValueCount();
}

// Runs on memo edits and on changes of the import type, since the type alone can alter the count:
// the text 1,2,3 has three comma-separated parts but is only one line.
void TAddSignalForm::UpdateValueCount() {
    CountLabel->setText(QString::number(signal_values::CountValues(FileMemo->toPlainText().toStdString(), ImportType())));
}

// On a problem the dialog stays open with its boxes untouched, so the operator can correct the
// name or the values and save again.
void TAddSignalForm::AddBitBtnClick() {
    const auto problem = signal_import::SaveSignal(data_, test_, NameEdit->text().toStdString(),
                                                   FileMemo->toPlainText().toStdString(), ImportType());
    if (problem == signal_import::Problem::None) return accept();
    Report(problem);
}

// Cancel, Escape and closing the window all reject, so Accepted comes only from AddBitBtnClick
// after a save that returned None.
bool RunAddSignalForm(QWidget* owner, int testLength, const signal_import::TestKey& test, CIxoBDataManager& data) {
    TAddSignalForm form(owner, testLength, test, data);
    return RunModal(form) == QDialog::Accepted;
}
