#pragma once
// The first start's question where settings and database live: the
// documents shared by every user (recommended) or the user's own. Each
// choice shows its folder; one that cannot be created or written is
// disabled with the reason. OK creates the folders, or names the failure and
// stays open; closing without OK asks whether to quit. GetDirectory hands
// back the base folder.
#include <QDialog>
#include <string>

class QLabel;
class QPushButton;
class QRadioButton;
struct WindowContext;

class TSettingsDirectoryForm : public QDialog {
    Q_OBJECT
public:
    explicit TSettingsDirectoryForm(QWidget* owner);

    // The base folder chosen with OK, ending with '/'; "" without OK.
    const std::string& GetDirectory() const { return directory_; }
    void OkButtonClick();
    // Closing without a choice ends the program's start, so it asks first.
    void reject() override;

private:
    void TranslateForm();
    // Shows each choice's folder, disables those that cannot be used and
    // moves the selection off a disabled one.
    void ShowFolders();

    QRadioButton* items_[2];
    QLabel* folders_[2];
    QPushButton* ok_;
    std::string directory_;
};

// The window factory's entry: on OK context.directory is the base folder.
int RunSettingsDirectory(WindowContext& context);
