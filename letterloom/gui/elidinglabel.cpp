/*
 * Paints its text cut in the middle to fit the contents width, and shows the whole text as a tool
 * tip only when the text is cut and the label has no tool tip of its own.
 */
#include "elidinglabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

ElidingLabel::ElidingLabel(QWidget *parent) : QLabel(parent)
{
    // An ignored horizontal policy lets layouts make the label narrower than its text, so long
    // text never widens the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString ElidingLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

QSize ElidingLabel::sizeHint() const
{
    // As wide as a short text, whatever the text is.
    return QSize(fontMetrics().averageCharWidth() * 12, QLabel::sizeHint().height());
}

QSize ElidingLabel::minimumSizeHint() const
{
    // Zero width is acceptable, because the text is cut to whatever width is left.
    return QSize(0, QLabel::minimumSizeHint().height());
}

bool ElidingLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && shownText() != text()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void ElidingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}
