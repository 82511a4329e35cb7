#pragma once
// The program as its main builds it (application, texts, prompts, beeper,
// window openers and the main window), for the benchmarks that run the
// program's own start in their process. A box the program shows ends it
// (NoBox): no benchmark expects one, and it would wait behind it forever.
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "NoBox.h"

#include "anaerobic/run/ui/QtRunFrame.h"
#include "app/ui/ProgramTexts.h"
#include "app/ui/TesvalApplication.h"
#include "app/ui/TesvalMainForm.h"
#include "app/ui/WindowFactory.h"
#include "base/ui/QtBeeper.h"
#include "base/ui/QtUserPrompts.h"
#include "base/ui/ShellOpener.h"
#include "base/ui/UiServices.h"
#include "device/TesvalErgometerAccess.h"

namespace bench {

// The benchmark in this process fails with the box's text.
[[noreturn]] inline void FailOnBox(const std::string& text) {
    std::fprintf(stderr, "the program showed a box, which would wait for a user: %s\n", text.c_str());
    std::_Exit(1);
}

class ProgramWindow {
public:
    // `onBox` gets the text of any box the program shows and must not return.
    ProgramWindow(int& argc, char** argv, std::function<void(const std::string&)> onBox = FailOnBox)
        : application_(argc, argv, ui_), noBox_(std::move(onBox)) {
        InstallProgramTexts();
        InstallQtRunFrame();
        prompts_ = std::make_unique<QtUserPrompts>(ui_, ProgramCommandModeReset());
        UserPrompts::Install(prompts_.get());
        Beeper::Install(&beeper_);
        windows_.InstallRunWindowOpeners();
        window_ =
            std::make_unique<TTesvalMainForm>(TTesvalMainForm::Services{ui_, windows_, shell_, ergometers_});
    }
    // The window goes first: core code may show messages until it is gone.
    ~ProgramWindow() {
        window_.reset();
        Beeper::Install(nullptr);
        UserPrompts::Install(nullptr);
    }
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    TTesvalMainForm& Window() { return *window_; }

    // The program's start without arguments, its seed settings looked for in
    // the current folder; false when the program would end there.
    bool Start() {
        const TTesvalMainForm::StartupOptions options{{}, QDir::currentPath().toStdString()};
        return window_->Start(options) != TTesvalMainForm::StartupOutcome::Terminate;
    }

private:
    QtUiServices ui_;
    TesvalApplication application_;
    NoBox noBox_;
    std::unique_ptr<QtUserPrompts> prompts_;
    QtBeeper beeper_;
    WindowFactory windows_;
    ShellOpener shell_;
    TesvalErgometerAccess ergometers_;
    std::unique_ptr<TTesvalMainForm> window_;
};

}  // namespace bench
