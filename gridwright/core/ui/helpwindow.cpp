/*
 * Shows manual pages in a QTextBrowser inside a separate top-level window. showPage loads a file
 * and takes the index.html in that file's folder as the contents page. The Back button follows the
 * browser's history, and each page change retitles the window from the page's document title.
 */
#include "helpwindow.h"
#include "ui_helpwindow.h"

#include <QFileInfo>
#include <QUrl>

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window), ui(new Ui::HelpWindow)
{
    ui->setupUi(this);
    connect(ui->BackBtn, &QPushButton::clicked, ui->Browser, &QTextBrowser::backward);
    connect(ui->Browser, &QTextBrowser::backwardAvailable, ui->BackBtn, &QPushButton::setEnabled);
    connect(ui->ContentsBtn, &QPushButton::clicked, this,
            [this] { ui->Browser->setSource(QUrl::fromLocalFile(m_contents)); });
    connect(ui->Browser, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(QStringLiteral("Gridwright Help - ") + pageTitle()); });
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::showPage(const QString &path)
{
    // This is recomputed on every call, so Contents always leads to the index of the folder
    // holding the page shown last.
    m_contents = QFileInfo(path).absolutePath() + QStringLiteral("/index.html");
    ui->Browser->setSource(QUrl::fromLocalFile(path));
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
