#include "gridwright/core/aboutdi.h"
#include "gridwright/core/mainwin.h"
#include "gridwright/core/startupforms.h"

#include <QApplication>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    auto *splash = new TAboutDi;
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    QApplication::setApplicationName(QStringLiteral("Gridwright 4"));

    auto main = std::make_unique<TMain>();
    if (main->SettingsFailed) {
        delete splash;
        return 1;
    }
    main->Splash = splash;
    createStartupForms();
    return app.exec();
}
