#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class HelpWindow;
}

// A window that shows the pages of the manual, so help works without a web
// browser; links between pages are followed inside it.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);
    ~HelpWindow() override;

    // Shows the page at path and brings the window to the front.
    void showPage(const QString &path);
    // The page shown now, and its title.
    QString pagePath() const;
    QString pageTitle() const;

private:
    std::unique_ptr<Ui::HelpWindow> ui;
    QString m_contents;
};
