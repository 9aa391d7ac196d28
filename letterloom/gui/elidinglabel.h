#pragma once

#include <QLabel>

// A one-line label that never widens its window: text that does not fit is
// shown cut short with an ellipsis in the middle, and whole in its tool tip.
// text() keeps the whole text.
class ElidingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidingLabel(QWidget *parent = nullptr);

    // The text as painted at the label's present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
