#pragma once
// The list of stored custom protocols: choose one to run, create, duplicate,
// edit or view, delete, import and export protocol files.
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <optional>

#include "data/IxoProtocols.h"
#include "exercise/frame/ui/DialogRunner.h"

class CIxoBDataManager;
class MainWindowAccess;
class ShellOpener;

class TSelectProtForm : public QDialog {
    Q_OBJECT
public:
    TSelectProtForm(QWidget* parent, MainWindowAccess& mainWindow, CIxoBDataManager& data);

    // Tests script the builder.
    void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

    bool LoadProtocolList();
    bool ShowProtocolInfo();
    void UpdateButtons();
    void Refresh();
    void RunBitBtnClick();
    void AddBitBtnClick();
    void duplicateBitBtnClick();
    void EditBitBtnClick();
    void DeleteBitBtnClick();
    void ImportBitBtnClick();
    void ExportBitBtnClick();
    // Selects the item of the protocol with that ID, as a click does.
    void SelectProtocol(int id);
    // A copy of the protocol Run (or a double click) ended the list with; empty before.
    const std::optional<CIxoCustomProtocol>& ChosenProtocol() const { return chosen_; }

    QListView* ProtListView() const { return list_; }
    QStandardItemModel* Items() const { return items_; }
    QPushButton* Button(const char* name) const { return findChild<QPushButton*>(name); }
    QLineEdit* ProtNameEdit() const { return nameEdit_; }
    QLineEdit* ProtCreatorEdit() const { return creatorEdit_; }
    QPlainTextEdit* ProtInfoMemo() const { return infoMemo_; }

private:
    // The cached protocol of the one selected item; null otherwise.
    CIxoCustomProtocol* SelectedProtocol() const;
    void OpenBuilder(CIxoCustomProtocol copy, bool readOnly, const std::string& caption);
    void TranslateTexts();
    std::string FileFilter(const char* separator) const;

    MainWindowAccess& mainWindow_;
    CIxoBDataManager& data_;
    std::optional<CIxoCustomProtocol> chosen_;
    DialogRunner runDialog_ = RunDialogModally;
    QStandardItemModel* items_;
    QListView* list_;
    QLineEdit* nameEdit_;
    QLineEdit* creatorEdit_;
    QPlainTextEdit* infoMemo_;
};
