#pragma once
// The first start's question where settings and database live: the
// documents shared by every user (recommended) or the user's own. OK creates
// the folders; GetDirectory hands back their base folder.
#include <QDialog>
#include <string>

class QRadioButton;
struct WindowContext;

class TSettingsDirectoryForm : public QDialog {
    Q_OBJECT
public:
    explicit TSettingsDirectoryForm(QWidget* owner);

    // The base folder chosen with OK, ending with '/'; "" without OK.
    const std::string& GetDirectory() const { return directory_; }
    void OkButtonClick();

private:
    void TranslateForm();

    QRadioButton* items_[2];
    std::string directory_;
};

// The window factory's entry: on OK context.directory is the base folder.
int RunSettingsDirectory(WindowContext& context);
