/*
 * Lets service windows run unattended in a test: each message is logged, handed to the test's hook
 * and then answered from the queue. Create it before the window under test, since some windows
 * raise messages in their constructors.
 */
#pragma once
#include <QApplication>
#include <functional>
#include <vector>

#include "service/ui/ServiceUiServices.h"
#include "service/ui/TesvalConnectionForm.h"

// Records every message and web page instead of showing it; answers questions
// with the queued buttons (OK when the queue is empty). Installed for its lifetime.
class ScriptedServiceUi : public ServiceUiServices {
public:
    struct Shown {
        QString caption;
        QString text;
        QMessageBox::StandardButtons buttons;
    };

    ScriptedServiceUi() { ServiceUiServices::Install(this); }
    // Installs null, not the instance before it, so two of these must not overlap.
    ~ScriptedServiceUi() override { ServiceUiServices::Install(nullptr); }

    QMessageBox::StandardButton Message(QWidget*, QMessageBox::Icon, const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons buttons) override {
        shown.push_back({caption, text, buttons});
        // Runs before the answer is taken, so the hook can still queue the answer to this very
        // message.
        if (onMessage) onMessage(shown.back());
        if (answers.empty()) return QMessageBox::Ok;
        const QMessageBox::StandardButton answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    void OpenUrl(const QUrl& url) override { opened.push_back(url); }

    std::vector<QString> Captions() const {
        std::vector<QString> captions;
        for (const Shown& s : shown) captions.push_back(s.caption);
        return captions;
    }

    std::vector<Shown> shown;
    std::vector<QMessageBox::StandardButton> answers;
    std::vector<QUrl> opened;
    // The reference it gets points into shown and holds only until the next message is recorded.
    std::function<void(const Shown&)> onMessage;
};

// The connection splashes on screen now.
inline std::vector<TesvalConnectionForm*> VisibleSplashes() {
    std::vector<TesvalConnectionForm*> splashes;
    // Qt lists hidden top-level windows too, hence the visibility check.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* splash = qobject_cast<TesvalConnectionForm*>(w); splash && splash->isVisible())
            splashes.push_back(splash);
    return splashes;
}
