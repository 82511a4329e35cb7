/*
 * Shows Qt's file dialogs behind an interface whose implementation can be swapped at run time.
 * Callers go through Instance(), which looks up the installed object on each call. The three Qt
 * methods differ only in how they prepare the dialog; RunFileDialog applies the shared settings,
 * runs it and turns the result into a string.
 */
#include "base/ui/FileDialogs.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include "base/ui/NormalCursorWhileAsking.h"

namespace {

// Returns a reference to the pointer itself, so Install can assign through it while Instance reads
// it.
FileDialogs*& Installed() {
    static FileDialogs* dialogs = nullptr;
    return dialogs;
}

}  // namespace

FileDialogs& FileDialogs::Instance() {
    static QtFileDialogs qtDialogs;
    return Installed() ? *Installed() : qtDialogs;
}

void FileDialogs::Install(FileDialogs* dialogs) { Installed() = dialogs; }

namespace {

// Any name may be given; "" when the user cancels.
std::string RunFileDialog(QFileDialog& dialog, const std::string& filter, const std::string& defaultSuffix) {
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromStdString(filter));
    dialog.setDefaultSuffix(QString::fromStdString(defaultSuffix));
    // An accepted dialog without a selection counts as cancelled, which keeps constFirst() below
    // from reading an empty list.
    if (ExecWithNormalCursor(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace

std::string QtFileDialogs::GetSaveFileName(QWidget* parent, const std::string& filter,
                                           const std::string& defaultSuffix) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return RunFileDialog(dialog, filter, defaultSuffix);
}

std::string QtFileDialogs::GetOpenOrNewFileName(QWidget* parent, const std::string& title, const std::string& filter,
                                                const std::string& defaultSuffix, const std::string& directory) {
    QFileDialog dialog(parent, QString::fromStdString(title), QString::fromStdString(directory));
    // Together with the AnyFile mode set in RunFileDialog, this lets an open dialog accept a name
    // that does not exist yet.
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return RunFileDialog(dialog, filter, defaultSuffix);
}

std::string QtFileDialogs::GetSaveFileNameIn(QWidget* parent, const std::string& title,
                                             const std::string& filter, const std::string& defaultSuffix,
                                             const std::string& directory, const std::string& proposedName,
                                             Overwrite overwrite) {
    QFileDialog dialog(parent, QString::fromStdString(title), QString::fromStdString(directory));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, overwrite == Overwrite::DontAsk);
    if (!proposedName.empty()) dialog.selectFile(QString::fromStdString(proposedName));
    return RunFileDialog(dialog, filter, defaultSuffix);
}

// "Text|*.txt;*.log" becomes "Text (*.txt *.log)", since Qt separates patterns by spaces.
std::string QtFileFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(u'|');
    if (parts.size() < 2) return filter;
    QStringList filters;
    // Steps over whole pairs, so a last description without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString pattern = QString(parts[i + 1]).replace(u';', u' ').trimmed();
        // A description that already shows its pattern, as in "Text (*.txt)|*.txt", is kept as it
        // is and not given a second one.
        filters.push_back(description.contains(pattern) ? description : description + " (" + pattern + ")");
    }
    return filters.join(";;").toStdString();
}
