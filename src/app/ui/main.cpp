#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tesval Test Software");
    QMainWindow window;
    window.setWindowTitle("Tesval Test Software");
    window.show();
    return app.exec();
}
