#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class HelpWindow;
}

// What sets one program's help window apart from the other's.
struct HelpWindowOptions
{
    // Names the program's shipped data, whose help folder holds the manual.
    QString app;
    QString title;
    QSize size;
    // Contents and Back buttons.
    bool navigation = false;
    // The title of the page shown follows the window's own.
    bool titleShowsPage = false;
    // Links out of the manual open in the desktop's browser.
    bool openExternalLinks = false;
};

// A window that shows the pages of a program's manual, so help works without
// a web browser; links between pages are followed inside it.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(const HelpWindowOptions &options, QWidget *parent = nullptr);
    ~HelpWindow() override;

    // The folder of app's manual: HTML pages in its shipped data.
    static QString manualDir(const QString &app);

    // Shows page (a file name in the manual's folder) and brings the window
    // to the front.
    void showPage(const QString &page);
    // The page shown now, and its title.
    QString pagePath() const;
    QString pageTitle() const;

private:
    std::unique_ptr<Ui::HelpWindow> ui;
    QString m_dir;
};
