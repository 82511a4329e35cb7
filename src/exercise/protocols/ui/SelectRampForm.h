#pragma once
// The list of stored incremental protocols: create, view and edit, delete,
// and, when opened to start a test, choose one to run.
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <functional>

class CIxoBDataManager;
class CIxoRampProtocol;
class RampProtocolListModel;
class UiServices;

class TSelectRampForm : public QDialog {
    Q_OBJECT
public:
    // Opens the protocol editor modally: on a cached protocol, or on none to create one.
    using EditorRunner = std::function<void(QWidget* parent, CIxoRampProtocol* protocol)>;

    TSelectRampForm(QWidget* parent, bool showRun, UiServices& ui, CIxoBDataManager& data);

    // Tests script the editor; the window opens TRampCreatorForm otherwise.
    void SetEditorRunner(EditorRunner runner) { editor_ = std::move(runner); }
    // The protocol chosen by Run or a double click; null before.
    CIxoRampProtocol* ChosenProtocol() const { return chosen_; }

    void LoadProtocols();
    void TranslateTexts();
    void AddBitBtnClick();
    void EditBitBtnClick();
    void DeleteBitBtnClick();
    void RunBitBtnClick();
    void ContentsDrawTreeChange();
    void ContentsDrawTreeDblClick();

    QTreeView* ContentsDrawTree() const { return tree_; }
    RampProtocolListModel* Model() const { return model_; }
    QWidget* ButtonPanel() const { return buttonPanel_; }
    QPushButton* RunBitBtn() const { return run_; }
    QPushButton* AddBitBtn() const { return add_; }
    QPushButton* EditBitBtn() const { return edit_; }
    QPushButton* DeleteBitBtn() const { return delete_; }
    QLineEdit* ProtNameEdit() const { return nameEdit_; }
    QLineEdit* ProtCreatorEdit() const { return creatorEdit_; }
    QPlainTextEdit* ProtInfoMemo() const { return infoMemo_; }

private:
    CIxoRampProtocol* FocusedProtocol() const;

    UiServices& ui_;
    CIxoBDataManager& data_;
    EditorRunner editor_;
    CIxoRampProtocol* chosen_ = nullptr;
    RampProtocolListModel* model_;
    QTreeView* tree_;
    QGroupBox* infoBox_;
    QLineEdit* nameEdit_;
    QLineEdit* creatorEdit_;
    QPlainTextEdit* infoMemo_;
    QWidget* buttonPanel_;
    QPushButton* run_;
    QPushButton* add_;
    QPushButton* edit_;
    QPushButton* delete_;
    QPushButton* close_;
};
