#include "gridwright/app/mainwin.h"
#include "gridwright/core/ui/aboutdi.h"
#include "platform/ui/dialogplacement.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QFileInfo>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::showNoticesInMessageBoxes();
    platform::keepDialogsOnScreen();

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
    main->createStartupForms();
    // Other programs of the user reach this one through a channel named
    // after the program, as the executable is called.
    main->StartControl(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    return app.exec();
}
