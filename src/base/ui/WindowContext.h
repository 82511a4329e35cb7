#pragma once
// What the main window hands to a window it opens through the window factory.
#include <string>
#include <vector>

class CIxoPerson;
class CIxoRampProtocol;
class MainWindowAccess;
class QWidget;

struct WindowContext {
    QWidget* owner = nullptr;
    MainWindowAccess* mainWindow = nullptr;
    CIxoPerson* person = nullptr;
    const CIxoRampProtocol* protocol = nullptr;
    bool showRun = true;
    std::string directory;
    int portNumber = 0;
    std::vector<std::string> portNames;
};
