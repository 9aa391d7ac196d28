#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TFillBlockDi;
}

// Asks from which square every second square of every second row becomes
// a block.
class TFillBlockDi : public QDialog
{
    Q_OBJECT

public:
    explicit TFillBlockDi(QWidget *parent = nullptr);
    ~TFillBlockDi() override;

    // The chosen button's tag: 0 (1,1), 1 (2,1), 2 (1,2), 3 (2,2).
    int Tag() const;
    void SetTag(int tag);
    QString Caption(int tag) const;

private:
    std::unique_ptr<Ui::TFillBlockDi> ui;
};
