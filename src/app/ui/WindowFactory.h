#pragma once
// How the main window opens the windows that other parts of the program
// provide. Each window is one entry that takes the owner and the context and
// returns the modal result (QDialog::Accepted or Rejected); tests register
// recording fakes over the program's entries.
#include <array>
#include <functional>
#include <string>

#include "app/ui/AppWindow.h"
#include "app/ui/WindowRunner.h"
#include "base/ui/WindowContext.h"

class MainBrowser;
class MainWindowAccess;
class QWidget;

class WindowFactory : public WindowRunner {
public:
    using Entry = std::function<int(WindowContext&)>;
    // Builds an analysis or comparison window for what the context names, not shown yet; null
    // when none opens. The context holds IDs only (see WindowContext); `owner` is the parent.
    using WindowBuilder = std::function<QWidget*(const WindowContext& context)>;
    // The browser, a child of the main window's client area.
    using BrowserEntry = std::function<MainBrowser*(MainWindowAccess& mainWindow)>;

    // Registers the program's window of every entry; throws std::logic_error
    // when a window has none, or a window that ShowsOneStoredTest has no builder,
    // so that a window added without its entry stops every start and every test
    // that builds a factory.
    WindowFactory();
    // Entries may open other entries of the same factory.
    WindowFactory(const WindowFactory&) = delete;
    WindowFactory& operator=(const WindowFactory&) = delete;

    void Register(AppWindow window, Entry entry);
    // The entry of an analysis or comparison window: it builds the window, shows it
    // (not modal) 72 px below its default place (analysis_openers::ShowAtDefaultPlace) and answers
    // Accepted, or Rejected when none was built.
    void RegisterAnalysis(AnalysisWindow window, WindowBuilder build);
    // Lets the run windows open a stored test's analysis through the same builders,
    // for every window that ShowsOneStoredTest; the program calls it once at its start.
    void InstallRunWindowOpeners() const;
    int Run(AppWindow window, WindowContext& context) const override;

    void RegisterBrowser(BrowserEntry entry) { browser_ = std::move(entry); }
    MainBrowser* CreateBrowser(MainWindowAccess& mainWindow) const { return browser_(mainWindow); }

private:
    std::array<Entry, kAppWindowCount> entries_;
    std::array<WindowBuilder, kAnalysisWindowCount> builders_;
    BrowserEntry browser_;
};
