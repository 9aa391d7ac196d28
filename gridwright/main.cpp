#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Gridwright 4"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Gridwright 4"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
