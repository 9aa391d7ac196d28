#include "dialogplacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

// The frame the window system puts around a top-level widget, as far as Qt
// knows it yet (nothing before the window is first shown).
QMargins frameMargins(const QWidget &widget)
{
    const QWindow *window = widget.windowHandle();
    return window ? window->frameMargins() : QMargins();
}

// Qt centres a dialog itself, but places the frame from a guess at its size
// and, at a first showing, as if it had none: near the top of the screen
// the title bar ends above it, and near the foot or the right edge the
// border past it. This places the whole frame instead.
void place(QDialog &dialog)
{
    QWidget *owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    QScreen *screen = owner ? owner->screen() : dialog.screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // Widgets shown with the dialog can ask for more room as they are shown
    // (once polished, their layouts' cached sizes are renewed); the dialog's
    // layout would grow it to that at the next turn of the event loop, when
    // it is already on the screen. It grows now, so that it is placed on the
    // size it shows with.
    if (QLayout *layout = dialog.layout())
        layout->activate();
    // A dialog not yet shown has the frame of the window it belongs to:
    // the same window system draws both.
    QMargins frame = frameMargins(dialog);
    if (frame.isNull() && owner)
        frame = frameMargins(*owner);
    QRect framed(QPoint(), dialog.size().grownBy(frame));
    framed.moveCenter(owner ? owner->frameGeometry().center() : available.center());
    // Inside, and a dialog larger than the screen keeps its title bar.
    framed.moveRight(std::min(framed.right(), available.right()));
    framed.moveLeft(std::max(framed.left(), available.left()));
    framed.moveBottom(std::min(framed.bottom(), available.bottom()));
    framed.moveTop(std::max(framed.top(), available.top()));
    const QPoint inside = framed.topLeft() + QPoint(frame.left(), frame.top());
    // move() places the frame where Qt knows it, the inside where it does not.
    dialog.move(inside - (dialog.geometry().topLeft() - dialog.pos()));
}

class DialogPlacer : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            auto *dialog = qobject_cast<QDialog *>(watched);
            // A dialog that its code has placed stays where it was put.
            if (dialog && dialog->isWindow() && !dialog->testAttribute(Qt::WA_Moved)) {
                // Being moved keeps Qt from placing it again as it shows it.
                place(*dialog);
                m_placed.append(dialog);
            }
        } else if (event->type() == QEvent::ShowToParent) {
            // Placed again at its next showing, as Qt would.
            for (qsizetype i = m_placed.size() - 1; i >= 0; --i) {
                if (m_placed[i] && m_placed[i] != watched)
                    continue;
                if (m_placed[i])
                    m_placed[i]->setAttribute(Qt::WA_Moved, false);
                m_placed.removeAt(i);
            }
        }
        return false;
    }

private:
    // Those placed here that are still being shown.
    QList<QPointer<QDialog>> m_placed;
};

} // namespace

void keepDialogsOnScreen()
{
    static QPointer<DialogPlacer> placer;
    if (placer)
        return;
    placer = new DialogPlacer(qApp);
    qApp->installEventFilter(placer);
}

} // namespace platform
