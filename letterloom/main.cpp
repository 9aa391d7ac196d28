#include "letterloom/core/letterloom1.h"
#include "letterloom/gui/lqm.h"
#include "letterloom/gui/lqmcrossword.h"
#include "letterloom/gui/lqmwordpuzzles.h"
#include "letterloom/gui/lqtitlepage.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::showNoticesInMessageBoxes();
    QApplication::setApplicationName(QStringLiteral("Letterloom"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.1"));
    // The program ends through the main window, which remembers the list and
    // closes the files first; hiding the title page must not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    Letterloom1 list;
    LQTitlePage title;
    std::unique_ptr<LQM> mainWindow;
    QObject::connect(&title, &LQTitlePage::finished, [&] {
        mainWindow = std::make_unique<LQM>(list);
        attachCrossword(*mainWindow);
        attachWordPuzzles(*mainWindow);
        QObject::connect(mainWindow.get(), &LQM::programEnded, &app, &QApplication::quit,
                         Qt::QueuedConnection);
        mainWindow->show();
    });
    if (QScreen *screen = QApplication::primaryScreen())
        title.move(screen->availableGeometry().center() - title.rect().center());
    title.show();
    return app.exec();
}
