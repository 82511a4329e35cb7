#include "base/ui/ShellOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <utility>

#include "base/Paths.h"
#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "base/ui/Translate.h"

namespace {

void ShowNoProgramFor(const std::string& path) {
    UserPrompts::Instance().ShowMessage(FormatText(translate::GetText("ShellOpener", "_NoProgram"), {path}));
}

}  // namespace

ShellOpener::ShellOpener(std::vector<std::string> opener) : opener_(std::move(opener)) {}

int ShellOpener::Open(const std::string& path) {
    if (!Paths::FileExists(path)) return kFileNotFound;
    if (opener_.empty()) {
        ShowNoProgramFor(path);
        return kNoAssociation;
    }
    QStringList arguments;
    for (size_t i = 1; i < opener_.size(); ++i) arguments << QString::fromStdString(opener_[i]);
    arguments << QString::fromStdString(path);
    // The desktop's opener only says whether a program took the file once it
    // ends, which may be after the program itself was closed; so it is not
    // waited for. Its process belongs to the application, not to this object,
    // so that a short-lived opener does not end it.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process,
                     [process, path, running = running_](int code, QProcess::ExitStatus status) {
                         --*running;
                         // A crash is also how a still running opener ends when the program quits.
                         if (status == QProcess::NormalExit && code != 0) ShowNoProgramFor(path);
                         process->deleteLater();
                     });
    ++*running_;
    process->start(QString::fromStdString(opener_.front()), arguments);
    if (!process->waitForStarted()) {
        --*running_;
        delete process;
        ShowNoProgramFor(path);
        return kNoAssociation;
    }
    process->closeWriteChannel();
    return kStarted;
}

int ShellOpener::OpenWebAddress(const std::string& url) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (!address.isValid() || (address.scheme() != "http" && address.scheme() != "https")) return kNoAssociation;
    return QDesktopServices::openUrl(address) ? kStarted : kNoAssociation;
}

bool OpenInProgramFolder(ShellOpener& shell, const std::string& file) {
    return shell.Open(Paths::ProgramFolder() + file) != ShellOpener::kFileNotFound;
}
