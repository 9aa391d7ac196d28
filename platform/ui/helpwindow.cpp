/*
 * Builds a top-level window around the form's text browser, pointed at the manual folder derived
 * from the options' app name. The constructor wires the Back and Contents buttons, and optionally
 * a title that follows the page. showPage loads a page, or an error text when it is absent, and
 * then brings the window forward; pagePath and pageTitle read back what the browser shows now.
 */
#include "helpwindow.h"
#include "ui_helpwindow.h"

#include "platform/datadirs.h"

#include <QFileInfo>
#include <QUrl>

HelpWindow::HelpWindow(const HelpWindowOptions &options, QWidget *parent)
    : QWidget(parent, Qt::Window), ui(new Ui::HelpWindow), m_dir(manualDir(options.app))
{
    ui->setupUi(this);
    resize(options.size);
    setWindowTitle(options.title);
    // Lets relative links between manual pages resolve against the manual folder.
    ui->Browser->setSearchPaths({ m_dir });
    ui->Browser->setOpenExternalLinks(options.openExternalLinks);
    if (!options.navigation)
        ui->Navigation->hide();
    connect(ui->BackBtn, &QPushButton::clicked, ui->Browser, &QTextBrowser::backward);
    connect(ui->Browser, &QTextBrowser::backwardAvailable, ui->BackBtn, &QPushButton::setEnabled);
    connect(ui->ContentsBtn, &QPushButton::clicked, this, [this] {
        ui->Browser->setSource(QUrl::fromLocalFile(m_dir + QStringLiteral("/index.html")));
    });
    if (options.titleShowsPage) {
        // The title is captured by value because options is only a reference that need not outlive
        // the constructor.
        connect(ui->Browser, &QTextBrowser::sourceChanged, this, [this, title = options.title] {
            setWindowTitle(title + QStringLiteral(" - ") + pageTitle());
        });
    }
}

HelpWindow::~HelpWindow() = default;

QString HelpWindow::manualDir(const QString &app)
{
    return platform::sharedDataDir(app) + QStringLiteral("/help");
}

void HelpWindow::showPage(const QString &page)
{
    const QString path = m_dir + QLatin1Char('/') + page;
    // A missing page puts a plain message naming the full path into the browser, replacing
    // whatever was shown.
    if (QFileInfo::exists(path))
        ui->Browser->setSource(QUrl::fromLocalFile(path));
    else
        ui->Browser->setPlainText(tr("The help page %1 is missing.").arg(path));
    if (isMinimized()) {
        // Clears only the minimized bit, so a maximized or full-screen state is kept.
        setWindowState(windowState() & ~Qt::WindowMinimized);
    } else if (isVisible() && !testAttribute(Qt::WA_Mapped)) {
        // Another program destroyed the window on the display: Qt still
        // counts it as shown, so only a new one shows again.
        hide();
        // destroy() drops the native window, so the show() below creates a new one.
        destroy();
    }
    show();
    raise();
    activateWindow();
}

QString HelpWindow::pagePath() const
{
    return ui->Browser->source().toLocalFile();
}

QString HelpWindow::pageTitle() const
{
    return ui->Browser->documentTitle();
}
