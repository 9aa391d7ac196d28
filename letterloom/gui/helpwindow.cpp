/*
 * Shows pages of the manual from the shared data folder in its browser. The browser's search path
 * is set to that folder, so relative links between pages resolve there. Context numbers, which are
 * the same as LetterloomHelp's values, pick a page.
 */
#include "helpwindow.h"
#include "ui_helpwindow.h"

#include "platform/datadirs.h"

#include <QFileInfo>
#include <QUrl>

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window), ui(new Ui::HelpWindow)
{
    ui->setupUi(this);
    ui->Browser->setSearchPaths({ helpDir() });
}

HelpWindow::~HelpWindow()
{
    delete ui;
}

QString HelpWindow::helpDir()
{
    return platform::sharedDataDir(QStringLiteral("ltrloom")) + QStringLiteral("/help");
}

QString HelpWindow::pageForContext(int context)
{
    // The contexts the program asks for by number: technical support, the
    // print preview and the list editors.
    if (context == 22)
        return QStringLiteral("support.html");
    if (context == 6)
        return QStringLiteral("preview.html");
    if (context == 4)
        return QStringLiteral("editor.html");
    if (context == 5)
        return QStringLiteral("transfer.html");
    return QStringLiteral("index.html");
}

void HelpWindow::showPage(const QString &page)
{
    const QString path = helpDir() + QLatin1Char('/') + page;
    // A page missing on disk is reported inside the browser rather than leaving it blank, and the
    // window is shown and raised in both cases.
    if (QFileInfo::exists(path))
        ui->Browser->setSource(QUrl::fromLocalFile(path));
    else
        ui->Browser->setPlainText(tr("The help page %1 is missing.").arg(path));
    show();
    raise();
    activateWindow();
}
