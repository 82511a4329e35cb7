#include "base/ui/ShellOpener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "base/Paths.h"

int ShellOpener::Open(const std::string& path) {
    if (!Paths::FileExists(path)) return kFileNotFound;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path))) ? kStarted : kNoAssociation;
}

int ShellOpener::OpenWebAddress(const std::string& url) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (!address.isValid() || (address.scheme() != "http" && address.scheme() != "https")) return kNoAssociation;
    return QDesktopServices::openUrl(address) ? kStarted : kNoAssociation;
}

bool OpenInProgramFolder(ShellOpener& shell, const std::string& file) {
    return shell.Open(Paths::ProgramFolder() + file) != ShellOpener::kFileNotFound;
}
