/*
 * The about window; it owns and deletes ui, and eventFilter routes clicks on its picture to
 * Image1_Click.
 */
#pragma once

#include <QWidget>

namespace Ui {
class AboutForm;
}

class AboutForm : public QWidget
{
    Q_OBJECT

public:
    explicit AboutForm(QWidget *parent = nullptr);
    ~AboutForm() override;

    void Image1_Click();
    static QString versionText();

    Ui::AboutForm *ui;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
