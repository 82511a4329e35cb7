/*
 * Lists the cached incremental protocols in a table and shows the texts of the selected one below
 * it. The model supplies both the rows and the protocol behind a row, so adding or deleting is
 * followed by a rebuild, while an edit only needs a repaint. The actions work on the tree's
 * current row, the text fields and button states on its selected row. Run stores the protocol's
 * pointer and accepts the dialog; the caller reads the pointer after exec() has returned.
 */
#include "exercise/protocols/ui/SelectRampForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "base/ui/NamedWidgets.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "base/ui/UiServices.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoProtocols.h"
#include "exercise/frame/ui/WindowCaption.h"
#include "exercise/protocols/ui/ProtocolTextFields.h"
#include "exercise/protocols/ui/RampCreatorForm.h"
#include "exercise/protocols/ui/RampProtocolListModel.h"

namespace {

// Pixels per column, in the model's column order. A column added to the model without a width here
// would get 0.
constexpr int kColumnWidths[RampProtocolListModel::kColumnCount] = {150, 60, 120, 120, 120};

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    QPushButton* button = NamedButton(name, caption, parent);
    button->setMinimumWidth(89);
    return button;
}

}  // namespace

TSelectRampForm::TSelectRampForm(QWidget* parent, bool showRun, UiServices& ui, CIxoBDataManager& data)
    : QDialog(parent), ui_(ui), data_(data), editor_([&data](QWidget* owner, CIxoRampProtocol* protocol) {
          TRampCreatorForm editor(owner, protocol, data);
          editor.exec();
      }) {
    setObjectName("SelectRampForm");
    setWindowTitle("Select Incremental Protocol");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);

    model_ = new RampProtocolListModel(data_, this);
    tree_ = new QTreeView(this);
    tree_->setObjectName("ContentsDrawTree");
    tree_->setModel(model_);
    tree_->setRootIsDecorated(false);
    tree_->setUniformRowHeights(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    int width = 0;
    for (int column = 0; column < RampProtocolListModel::kColumnCount; ++column) {
        tree_->setColumnWidth(column, kColumnWidths[column]);
        width += kColumnWidths[column];
    }
    // The widths add up to 150 + 60 + 3 * 120 = 570. With a frame of 1 pixel the minimum is 570 +
    // 2 + 4 = 576, so that all columns fit without scrolling sideways.
    tree_->setMinimumSize(width + 2 * tree_->frameWidth() + 4, 180);
    layout->addWidget(tree_, 1);

    auto* bottom = new QHBoxLayout;
    const ProtocolTextFields info = ProtocolTextFields::Info(this);
    infoBox_ = info.box;
    nameEdit_ = info.name;
    creatorEdit_ = info.creator;
    infoMemo_ = info.info;
    bottom->addWidget(infoBox_, 1);

    // Bottom-aligned: without Run the panel loses the button's room at its top.
    buttonPanel_ = new QWidget(this);
    buttonPanel_->setObjectName("ButtonPanel");
    auto* buttons = new QVBoxLayout(buttonPanel_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(7);
    run_ = Button("RunBitBtn", "Run", buttonPanel_);
    add_ = Button("AddBitBtn", "Create", buttonPanel_);
    edit_ = Button("EditBitBtn", "Edit / View", buttonPanel_);
    delete_ = Button("DeleteBitBtn", "Delete", buttonPanel_);
    close_ = Button("CloseBitBtn", "Close", buttonPanel_);
    for (QPushButton* b : {run_, add_, edit_, delete_, close_}) buttons->addWidget(b);
    // The button is hidden rather than left out, so the code that enables, translates or connects
    // it needs no null checks.
    run_->setVisible(showRun);
    bottom->addWidget(buttonPanel_, 0, Qt::AlignBottom);
    layout->addLayout(bottom);

    connect(run_, &QPushButton::clicked, this, &TSelectRampForm::RunBitBtnClick);
    connect(add_, &QPushButton::clicked, this, &TSelectRampForm::AddBitBtnClick);
    connect(edit_, &QPushButton::clicked, this, &TSelectRampForm::EditBitBtnClick);
    connect(delete_, &QPushButton::clicked, this, &TSelectRampForm::DeleteBitBtnClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    connect(tree_, &QTreeView::doubleClicked, this, &TSelectRampForm::ContentsDrawTreeDblClick);
    // Must come after setModel, which gives the tree a new selection model; a connection made to
    // an earlier one would miss the changes.
    connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TSelectRampForm::ContentsDrawTreeChange);
    // A model reset clears the selection without a selectionChanged signal. Without this
    // connection the fields and buttons would still show the protocol selected before.
    connect(model_, &QAbstractItemModel::modelReset, this, &TSelectRampForm::ContentsDrawTreeChange);

    // Loaded only now that the connections stand, so that a reset during the first load already
    // updates the fields and buttons.
    LoadProtocols();
    TranslateTexts();
}

void TSelectRampForm::LoadProtocols() { model_->Rebuild(); }

void TSelectRampForm::TranslateTexts() {
    TextCtrl& texts = TextCtrl::Instance();
    SetWindowCaption(this, texts.GetText("SelectRampForm", "Caption"));
    // The three labels were made along with the text fields and are not kept as members, so they
    // are looked up by object name.
    for (QWidget* control : std::initializer_list<QWidget*>{
             infoBox_, findChild<QLabel*>("ProtNameLabel"), findChild<QLabel*>("ProtCreatorLabel"),
             findChild<QLabel*>("ProtInfoLabel"), run_, add_, edit_, delete_, close_})
        TranslateControl("SelectRampForm", control);
    // The order must follow the model's columns, as the texts are matched to them by position.
    const QStringList headers = {
        ToQString(texts.GetText("SelectRampForm", "_ContentsDrawTreeColumns0")),
        ToQString(texts.GetText("SelectRampForm", "_ContentsDrawTreeColumns1")),
        ToQString(texts.GetText("SelectRampForm", "_ContentsDrawTreeColumns2")),
        ToQString(texts.GetText("SelectRampForm", "_ContentsDrawTreeColumns3")),
        ToQString(texts.GetText("SelectRampForm", "_ContentsDrawTreeColumns4")),
    };
    model_->SetTexts({texts.GetText("SelectRampForm", "_Watt"), texts.GetText("SelectRampForm", "_Off")}, headers);
}

// Goes by the current row, which can differ from the selected one. Null when no row is current.
CIxoRampProtocol* TSelectRampForm::FocusedProtocol() const {
    const QModelIndex current = tree_->currentIndex();
    return current.isValid() ? model_->ProtocolAt(current.row()) : nullptr;
}

void TSelectRampForm::ContentsDrawTreeChange() {
    const QModelIndexList selected =
        tree_->selectionModel() ? tree_->selectionModel()->selectedRows() : QModelIndexList{};
    // Single selection allows one row at most, so the first entry is the whole selection.
    const CIxoRampProtocol* p = selected.isEmpty() ? nullptr : model_->ProtocolAt(selected.front().row());
    nameEdit_->setText(p ? ToQString(p->Name) : QString());
    creatorEdit_->setText(p ? ToQString(p->Creator) : QString());
    infoMemo_->setPlainText(p ? ToQString(p->AdditionalInfo) : QString());
    // Create and Close need no protocol and stay enabled.
    for (QPushButton* b : {run_, edit_, delete_}) b->setEnabled(p != nullptr);
}

void TSelectRampForm::AddBitBtnClick() {
    // A null protocol tells the editor to create one. The runner returns nothing, so the list is
    // rebuilt even when the editor was cancelled.
    if (editor_) editor_(this, nullptr);
    LoadProtocols();
}

void TSelectRampForm::EditBitBtnClick() {
    CIxoRampProtocol* p = FocusedProtocol();
    if (!p || !editor_) return;
    editor_(this, p);
    // The cells read the cached protocol, which Save changed.
    tree_->viewport()->update();
    // No rebuild took place, so the row stays selected and no signal arrives; the text fields have
    // to be read again by hand.
    ContentsDrawTreeChange();
}

void TSelectRampForm::DeleteBitBtnClick() {
    CIxoRampProtocol* p = FocusedProtocol();
    if (!p) return;
    TextCtrl& texts = TextCtrl::Instance();
    // Deleting needs a clear yes; any other answer leaves the data and the list alone.
    if (!ui_.AskYesNo(texts.GetText("SelectRampForm", "_RemoveProtocol"), false,
                      texts.GetText("SelectRampForm", "_RemoveTitle")))
        return;
    data_.DeleteRampProtocol(p);
    // After the deletion p must not be used any more, and the rebuild takes its row out of the
    // model.
    LoadProtocols();
}

void TSelectRampForm::RunBitBtnClick() {
    CIxoRampProtocol* p = FocusedProtocol();
    if (!p) return;
    // Keeps the cached pointer, not a copy, so it is good only as long as the data manager keeps
    // this protocol.
    chosen_ = p;
    accept();
}

void TSelectRampForm::ContentsDrawTreeDblClick() {
    // RunBitBtnClick does the rest, including the check that the row has a protocol.
    if (tree_->currentIndex().isValid()) RunBitBtnClick();
}
