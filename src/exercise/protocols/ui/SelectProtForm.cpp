/*
 * Shows the cached custom protocols as icons and lets the user act on the one selected. Each list
 * item holds just a name and an ID, and every action looks the protocol up again in the data
 * manager by that ID, so the list must be rebuilt after the data changes. Selecting an item fills
 * the text fields and enables the buttons that make sense for it. Run copies the protocol and ends
 * the dialog, while creating and editing go through the builder dialog and import and export go
 * through a protocol file.
 */
#include "exercise/protocols/ui/SelectProtForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/Paths.h"
#include "base/UserPrompts.h"
#include "base/WholeFile.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/RecordLookup.h"
#include "exercise/frame/ui/WindowCaption.h"
#include "exercise/protocols/CustomProtocolFile.h"
#include "exercise/protocols/ui/ProtocolBuilderForm.h"
#include "exercise/protocols/ui/ProtocolTextFields.h"

namespace {

// The protocol ID travels with the list item under this role, because names need not be unique and
// rows change with each reload.
constexpr int kIdRole = Qt::UserRole + 1;

// A staircase: what every custom protocol looks like in the list.
QIcon ProtocolIcon() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 160), 3));
    const QPoint stairs[] = {{3, 28}, {11, 28}, {11, 20}, {19, 20}, {19, 12}, {27, 12}, {27, 4}};
    painter.drawPolyline(stairs, 7);
    return QIcon(picture);
}

// Reads in binary so that no byte is changed by line-end translation. Throws when the file cannot
// be opened or read; the import turns that into the same message as a damaged file.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
    if (!in) throw std::runtime_error("The file cannot be opened.");
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::runtime_error("The file cannot be read.");
    return bytes;
}

}  // namespace

TSelectProtForm::TSelectProtForm(QWidget* parent, MainWindowAccess& mainWindow, CIxoBDataManager& data)
    : QDialog(parent), mainWindow_(mainWindow), data_(data) {
    setObjectName("SelectProtForm");
    setWindowTitle("Custom Protocols");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    auto* layout = new QGridLayout(this);

    layout->addWidget(NamedLabel("CustomProtPanel", "Custom Protocols:", this), 0, 0);
    items_ = new QStandardItemModel(this);
    list_ = new QListView(this);
    list_->setObjectName("ProtListView");
    list_->setModel(items_);
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize({32, 32});
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setWordWrap(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMinimumSize(360, 200);
    layout->addWidget(list_, 1, 0);

    const ProtocolTextFields info = ProtocolTextFields::Info(this);
    nameEdit_ = info.name;
    creatorEdit_ = info.creator;
    infoMemo_ = info.info;
    layout->addWidget(info.box, 2, 0);

    auto* buttons = new QVBoxLayout;
    const std::pair<const char*, const char*> captions[] = {
        {"RunBitBtn", "Run"},          {"AddBitBtn", "Create"},    {"duplicateBitBtn", "Duplicate"},
        {"EditBitBtn", "Edit / View"}, {"ImportBitBtn", "Import"}, {"ExportBitBtn", "Export"},
        {"DeleteBitBtn", "Delete"},    {"CloseBitBtn", "Close"}};
    // The object names given here are the keys by which Button() finds the buttons later, so they
    // must match the names in the action table, in UpdateButtons and in the text lookup.
    for (const auto& [name, text] : captions) buttons->addWidget(NamedButton(name, text, this));
    buttons->addStretch(1);
    layout->addLayout(buttons, 0, 1, 3, 1);
    layout->setRowStretch(1, 1);

    const std::pair<const char*, void (TSelectProtForm::*)()> actions[] = {
        {"RunBitBtn", &TSelectProtForm::RunBitBtnClick},
        {"AddBitBtn", &TSelectProtForm::AddBitBtnClick},
        {"duplicateBitBtn", &TSelectProtForm::duplicateBitBtnClick},
        {"EditBitBtn", &TSelectProtForm::EditBitBtnClick},
        {"ImportBitBtn", &TSelectProtForm::ImportBitBtnClick},
        {"ExportBitBtn", &TSelectProtForm::ExportBitBtnClick},
        {"DeleteBitBtn", &TSelectProtForm::DeleteBitBtnClick},
    };
    for (const auto& [name, slot] : actions)
        connect(Button(name), &QPushButton::clicked, this, Guarded(this, slot));
    // Close ends with Rejected and leaves chosen_ empty, which is how a caller tells it from Run.
    connect(Button("CloseBitBtn"), &QPushButton::clicked, this, &QDialog::reject);
    // A double click runs the protocol only while exactly one item is selected.
    connect(list_, &QListView::doubleClicked, this, Guarded([this] {
                if (SelectedProtocol()) RunBitBtnClick();
            }));

    // The first load comes after the buttons exist, since it ends in UpdateButtons, which looks
    // them up by name and uses them without a null check. The selection model exists from setModel
    // on, so it can be connected below.
    LoadProtocolList();
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, Guarded([this] {
                ShowProtocolInfo();
                UpdateButtons();
            }));
    UpdateButtons();
    TranslateTexts();
}

// The buttons and labels are found by type rather than listed, so a new one is translated too,
// under its object name. The group box is the one control that has to be named here.
void TSelectProtForm::TranslateTexts() {
    SetWindowCaption(this, TextCtrl::Instance().GetText("SelectProtForm", "Caption"));
    for (QWidget* w : findChildren<QPushButton*>()) TranslateControl("SelectProtForm", w);
    for (QWidget* w : findChildren<QLabel*>()) TranslateControl("SelectProtForm", w);
    TranslateControl("SelectProtForm", findChild<QGroupBox*>("ProInfoGroupBox"));
}

// Rebuilds all items from the cache. This drops the selection, so the buttons that need a protocol
// end up disabled; a caller that wants an item selected must call SelectProtocol afterwards. The
// text fields are not touched here, that is left to ShowProtocolInfo. The result is always true.
bool TSelectProtForm::LoadProtocolList() {
    items_->clear();
    const QIcon icon = ProtocolIcon();
    for (const CIxoCustomProtocol& protocol : data_.CustomProtocols()) {
        auto* item = new QStandardItem(icon, ToQString(protocol.Name));
        item->setData(protocol.ID, kIdRole);
        items_->appendRow(item);
    }
    list_->clearSelection();
    UpdateButtons();
    return true;
}

CIxoCustomProtocol* TSelectProtForm::SelectedProtocol() const {
    const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
    if (selected.size() != 1) return nullptr;
    // The pointer leads into the data manager's cache, so do not hold it across a call that adds
    // or deletes protocols. It is null when the ID is no longer cached.
    return FindById(data_.CustomProtocols(), selected.front().data(kIdRole).toInt());
}

// An unknown ID leaves the selection as it was.
void TSelectProtForm::SelectProtocol(int id) {
    for (int row = 0; row < items_->rowCount(); ++row)
        if (items_->item(row)->data(kIdRole).toInt() == id) {
            list_->selectionModel()->select(items_->index(row, 0), QItemSelectionModel::ClearAndSelect);
            // The item also becomes the current one, so that keyboard movement starts from it.
            list_->setCurrentIndex(items_->index(row, 0));
            return;
        }
}

bool TSelectProtForm::ShowProtocolInfo() {
    const CIxoCustomProtocol* protocol = SelectedProtocol();
    // Wraps the existing widgets to reuse Show; the two null members are not needed for filling in
    // the three texts.
    const ProtocolTextFields fields{nullptr, nullptr, nameEdit_, creatorEdit_, infoMemo_};
    if (!protocol) {
        // Without a selected protocol the fields are emptied, so they do not keep the texts of an
        // earlier one.
        fields.Show({}, {}, {});
        return false;
    }
    fields.Show(protocol->Name, protocol->Creator, protocol->AdditionalInfo);
    return true;
}

void TSelectProtForm::UpdateButtons() {
    CIxoCustomProtocol* protocol = SelectedProtocol();
    for (const char* name : {"duplicateBitBtn", "RunBitBtn", "EditBitBtn", "ExportBitBtn"})
        Button(name)->setEnabled(protocol != nullptr);
    // A protocol that stored tests still refer to cannot be deleted. With none selected the count
    // is not asked for, because && stops at the null pointer.
    Button("DeleteBitBtn")->setEnabled(protocol && data_.CountCustomTestsOfProtocol(*protocol) == 0);
}

// Clearing the item model resets the selection without a selectionChanged signal, so the text
// fields have to be updated explicitly after a reload.
void TSelectProtForm::Refresh() {
    LoadProtocolList();
    UpdateButtons();
    ShowProtocolInfo();
}

void TSelectProtForm::RunBitBtnClick() {
    const CIxoCustomProtocol* protocol = SelectedProtocol();
    if (!protocol) return;
    // The test runs after the list's exec() has returned (RunCustomProtocolList):
    // a dialog hidden inside its own exec() leaves every other window blocked.
    chosen_ = *protocol;
    // Ends exec() with Accepted; chosen_ must be set before, as the caller reads it once exec()
    // has returned.
    accept();
}

// The protocol is taken by value, so the builder gets a pointer to this function's own object and
// not to the cached one. That object outlives the builder, which is a local and is destroyed
// first.
void TSelectProtForm::OpenBuilder(CIxoCustomProtocol copy, bool readOnly, const std::string& caption) {
    // A copy is a new protocol with its own creation time: the data manager
    // tells protocols apart by their texts, mode and creation time.
    copy.SetCreated(0);
    TProtocolBuilderForm builder(this, readOnly, &copy, data_, mainWindow_.Shell());
    SetWindowCaption(&builder, caption);
    // Goes through the runner so that the builder can be driven without a user; by default it is
    // run modally.
    runDialog_(builder);
}

// A selected protocol serves as the starting point for the new one; with none selected the builder
// starts from an empty protocol. The empty caption is passed on to SetWindowCaption.
void TSelectProtForm::AddBitBtnClick() {
    const CIxoCustomProtocol* selected = SelectedProtocol();
    OpenBuilder(selected ? *selected : CIxoCustomProtocol{}, false, "");
    Refresh();
}

void TSelectProtForm::duplicateBitBtnClick() {
    const CIxoCustomProtocol* selected = SelectedProtocol();
    if (!selected) return;
    // Only the content is copied, field by field. The ID and creation time keep the values of a
    // new object, so the duplicate does not pass for the protocol it came from.
    CIxoCustomProtocol copy;
    copy.SetName(selected->Name);
    copy.SetAdditionalInfo(selected->AdditionalInfo);
    copy.SetCreator(selected->Creator);
    copy.SetMode(selected->Mode);
    copy.SetSteps(selected->Steps);
    data_.AddCustomProtocol(copy);
    LoadProtocolList();
}

// A protocol already used by stored tests opens read-only, with the view caption, so that its
// tests keep the protocol they were run with. For example, one stored test is enough to make it
// read-only, and none leaves it editable.
void TSelectProtForm::EditBitBtnClick() {
    const CIxoCustomProtocol* selected = SelectedProtocol();
    if (!selected) {
        UserPrompts::Instance().ShowMessage(
            TextCtrl::Instance().GetText("SelectProtForm", "_ProtocolDBNotFound"));
        // The list may no longer match the cache at this point, so it is rebuilt.
        Refresh();
        return;
    }
    const bool used = data_.CountCustomTestsOfProtocol(*selected) != 0;
    OpenBuilder(*selected, used,
                used ? TextCtrl::Instance().GetText("SelectProtForm", "_ViewProtocol")
                     : TextCtrl::Instance().GetText("SelectProtForm", "_EditViewProtocol"));
    Refresh();
}

void TSelectProtForm::DeleteBitBtnClick() {
    CIxoCustomProtocol* selected = SelectedProtocol();
    // The question is asked only when there is something to delete; the list is rebuilt whatever
    // the answer.
    if (selected &&
        UserPrompts::Instance().AskYesNo(TextCtrl::Instance().GetText("SelectProtForm", "_RemoveProtocol"),
                                         true, PromptIcon::Question))
        data_.DeleteCustomProtocol(selected);
    Refresh();
}

// Builds the description and the pattern, divided by a bar. The separator goes between the
// translated text and the pattern: import passes a space and gets "text (*.R30)|*.R30", export
// passes an empty string and gets "text(*.R30)|*.R30".
std::string TSelectProtForm::FileFilter(const char* separator) const {
    return TextCtrl::Instance().GetText("SelectProtForm", "_ProtocolFiles") + separator + "(*.R30)|*.R30";
}

void TSelectProtForm::ImportBitBtnClick() {
    UserPrompts& prompts = UserPrompts::Instance();
    const std::string path = FileDialogs::Instance().GetOpenOrNewFileName(
        this, "Import Protocol", FileFilter(" "), kProtocolFileExtension, Paths::ProgramFolder());
    // An empty path means no file was chosen, and the import ends without a message.
    if (path.empty()) return;
    CustomProtocolFileContent content;
    // Starts as Damaged, so an exception from reading or parsing can never look like a good file.
    ProtocolFileRead read = ProtocolFileRead::Damaged;
    try {
        read = ReadProtocolFile(ReadWholeFile(path), content);
    } catch (const std::exception&) {
        read = ProtocolFileRead::Damaged;
    }
    // A wrong header gets its own message; every other failure shares the general reading error.
    // Nothing has been stored up to here, so each of these returns leaves the data unchanged.
    if (read == ProtocolFileRead::BadHeader)
        return prompts.ShowMessage(TextCtrl::Instance().GetText("SelectProtForm", "_BadHeader"));
    if (read != ProtocolFileRead::Ok)
        return prompts.ShowMessage(TextCtrl::Instance().GetText("SelectProtForm", "_ErrorReading"));

    // A fresh object, filled from the file's content alone, so the import is added as a new
    // protocol and does not replace a cached one.
    CIxoCustomProtocol protocol;
    protocol.SetName(content.name);
    protocol.SetAdditionalInfo(content.additionalInfo);
    protocol.SetCreator(content.creator);
    protocol.SetMode(content.mode);
    protocol.SetSteps(std::move(content.steps));
    // When storing fails the list is not reloaded and the selection stays.
    if (!data_.AddCustomProtocol(protocol))
        return prompts.ShowMessage(TextCtrl::Instance().GetText("SelectProtForm", "_ErrorSaving"));
    Refresh();
    prompts.ShowMessage(TextCtrl::Instance().GetText("SelectProtForm", "_ProtocolImportSuccesfull"));
}

void TSelectProtForm::ExportBitBtnClick() {
    UserPrompts& prompts = UserPrompts::Instance();
    const CIxoCustomProtocol* selected = SelectedProtocol();
    if (!selected)
        return prompts.ShowMessage(TextCtrl::Instance().GetText("SelectProtForm", "_ErrorReadingDatabase"));
    // The content is copied out of the cached protocol before the file dialog opens, so what is
    // written is the state at the click.
    CustomProtocolFileContent content{selected->Name, selected->AdditionalInfo, selected->Creator,
                                      selected->Mode, selected->Steps};
    std::string path = FileDialogs::Instance().GetSaveFileNameIn(
        this, "Export Protocol", FileFilter(""), kProtocolFileExtension, Paths::ProgramFolder(),
        ExportFileProposal(selected->Name));
    if (path.empty()) return;
    // Adds the extension only when the name has none: "test" gets it, while "test.v2" already
    // counts as having one and is kept as typed.
    if (std::filesystem::u8path(path).extension().empty()) path += std::string(".") + kProtocolFileExtension;
    // WriteWholeFile gives 0 on success, otherwise an error number that strerror turns into text
    // for the message.
    if (const int error = WriteWholeFile(path, WriteProtocolFile(content)))
        return prompts.ShowMessage(TextCtrl::Instance().GetText("SelectProtForm", "_ErrorExporting") + "\n" +
                                   path + ": " + std::strerror(error));
    prompts.ShowMessage(TextCtrl::Instance().GetText("SelectProtForm", "_ProtocolExportSuccesfull"));
}
