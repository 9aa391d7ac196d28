#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TAboutDi;
}

// The about window, also shown as the splash window while the program
// starts: one borderless picture that any click or key closes.
class TAboutDi : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutDi(QWidget *parent = nullptr);
    ~TAboutDi() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::TAboutDi> ui;
};
