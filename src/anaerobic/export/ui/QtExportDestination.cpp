/*
 * Asks through the modal destination dialog where an export goes and returns the chosen item with
 * its file name, or nothing when the dialog is rejected; it also puts text on the system
 * clipboard.
 */
#include "anaerobic/export/ui/QtExportDestination.h"

#include <QClipboard>
#include <QGuiApplication>

#include "anaerobic/export/ui/ZorqExportForm.h"
#include "base/ui/ModalRunner.h"

std::optional<ExportDestination::Choice> QtExportDestination::Choose(const std::string& defaultName,
                                                                     bool extendedAllowed, bool rawAllowed) {
    TZorqExportForm form(owner_, defaultName);
    // Raw, the last item, goes first, since a removal renumbers the items after it.
    if (!rawAllowed) form.RemoveItem(kRawFile);
    if (!extendedAllowed) form.RemoveItem(kExtendedFile);
    if (RunModal(form) != QDialog::Accepted) return std::nullopt;
    return Choice{form.ItemIndex(), form.ItemIndex() > 0 ? form.ChosenFileName() : std::string()};
}

void QtExportDestination::PutOnClipboard(const std::string& utf8Text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(utf8Text));
}
