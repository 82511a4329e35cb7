#pragma once
// The old-database import dialog: the user picks the old database's folder
// and what to import; while the import runs it shows the progress.
#include <QDialog>
#include <functional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TDBConvertForm : public QDialog {
    Q_OBJECT
public:
    // Asks for a file: (title, filter, start folder) → the chosen file, or empty.
    using FileChooser = std::function<QString(const QString&, const QString&, const QString&)>;

    explicit TDBConvertForm(QWidget* owner = nullptr, FileChooser chooseFile = {});

    // $TESVAL_OLD_DB_DIR with a final separator, else the documents folder + "IxoDB20/".
    static std::string DefaultFolder();
    // DirEdit's text up to and including its last separator.
    std::string Folder() const;
    bool ImportOther() const;
    bool ImportGroups() const;
    // Disables the choices while the import runs; the window then stays to the import's end.
    void SetImporting();
    // Escape, the close button and the window manager's close cancel the dialog before Convert only.
    void reject() override;

    void ShowProgress(int position, int maximum);
    void ShowStatus(const std::string& text);

    void DirButtonClick();
    void GroupsCheckBoxClick();
    void OtherCheckBoxClick();

    QLineEdit* DirEdit = nullptr;
    QPushButton* DirButton = nullptr;
    QCheckBox* GroupsCheckBox = nullptr;
    QCheckBox* OtherCheckBox = nullptr;
    QPushButton* ConvertButton = nullptr;
    QLabel* ProgressLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;

private:
    void TranslateForm();

    std::string folder_;
    FileChooser chooseFile_;
    bool importing_ = false;
};
