#pragma once
#include <QMessageBox>
#include <QString>
#include <QUrl>

class QWidget;

// Everything the service windows show or start outside themselves: message
// boxes and web pages. Tests install a scripted replacement.
class ServiceUiServices {
public:
    virtual ~ServiceUiServices() = default;

    // Shows a modal message and returns the button that closed it.
    virtual QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                                const QString& text, QMessageBox::StandardButtons buttons);
    virtual void OpenUrl(const QUrl& url);

    static ServiceUiServices& Current();
    // Null restores the standard services; the caller keeps ownership.
    static void Install(ServiceUiServices* services);
};

// The application's title; plain messages show it as their caption.
inline constexpr const char* kServiceProgramTitle = "Tesval Service Program";
