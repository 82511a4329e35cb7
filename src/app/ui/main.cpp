#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <cstring>
#include <exception>

#include "app/IxoConsoleLogger.h"
#include "app/Paths.h"
#include "app/Settings.h"
#include "app/TextCtrl.h"

int main(int argc, char* argv[]) {
    // Read before QApplication takes the arguments it knows out of argv.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-debug") == 0) CIxoConsoleLogger::Instance().Enable();

    QApplication app(argc, argv);
    QApplication::setApplicationName("Tesval Test Software");
    try {
        TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/" + Settings::Instance().Language);

        QMainWindow window;
        window.setObjectName("TesvalMainForm");
        window.setWindowTitle(QString::fromStdString(TextCtrl::Instance().GetText("TesvalMainForm", "Caption")));
        window.show();
        return app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromStdString(e.what()));
        return 0;
    }
}
