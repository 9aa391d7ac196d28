/*
 * Routes every message box through one process-wide handler. When a handler is installed it
 * answers the request; otherwise a real modal QMessageBox is shown. setMessageHandler swaps
 * handlers and hands back the previous one. ScopedMessageAnswers keeps that previous handler and
 * restores it on destruction, so scopes nest correctly when they end in reverse order. Model
 * notices reach the same path through the notice sink.
 */
#include "messagebox.h"

#include "platform/notice.h"

#include <QApplication>

namespace platform {

namespace {

MessageHandler &handler()
{
    // A function-local static, so it is constructed on first use from any caller; it starts empty,
    // which means real boxes.
    static MessageHandler h;
    return h;
}

QMessageBox::StandardButton firstButton(QMessageBox::StandardButtons buttons)
{
    // Walks the standard-button bits from low to high, so the lowest-valued button offered wins;
    // for Ok|Cancel that is Ok. If no bit is set, the result is NoButton.
    for (uint bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1) {
        if (buttons & bit)
            return QMessageBox::StandardButton(bit);
    }
    return QMessageBox::NoButton;
}

} // namespace

QMessageBox::StandardButton showMessage(const MessageRequest &request)
{
    if (handler())
        return handler()(request);
    // An empty caption falls back to the application name.
    QMessageBox box(request.icon,
                    request.caption.isEmpty() ? QApplication::applicationName() : request.caption,
                    request.text, request.buttons, request.parent);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

QMessageBox::StandardButton messageBox(QWidget *parent, const QString &text, const QString &caption,
                                       QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton)
{
    return showMessage({ parent, text, caption, icon, buttons, defaultButton });
}

void errorMessage(QWidget *parent, const QString &text, const QString &caption)
{
    messageBox(parent, text, caption, QMessageBox::Critical);
}

void showNoticesInMessageBoxes()
{
    setNoticeSink([](const Notice &notice) {
        static const QMessageBox::Icon icons[]
            = { QMessageBox::Information, QMessageBox::Warning, QMessageBox::Critical };
        // The table is indexed by the notice's icon value, so its three entries must stay in that
        // enum's order.
        messageBox(nullptr, notice.text, notice.caption, icons[int(notice.icon)]);
    });
}

MessageHandler setMessageHandler(MessageHandler h)
{
    // The stored handler is moved out and then overwritten on the next line.
    MessageHandler previous = std::move(handler());
    handler() = std::move(h);
    return previous;
}

ScopedMessageAnswers::ScopedMessageAnswers(QList<QMessageBox::StandardButton> answers)
    : m_answers(std::move(answers))
{
    // Every request is recorded, even one answered from the script. The answer is the next
    // scripted button, then the request's default, then the first button offered.
    m_previous = setMessageHandler([this](const MessageRequest &request) {
        m_requests.append(request);
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        if (request.defaultButton != QMessageBox::NoButton)
            return request.defaultButton;
        return firstButton(request.buttons);
    });
}

ScopedMessageAnswers::~ScopedMessageAnswers()
{
    // Puts back the handler seen at construction, even if another was installed in between.
    setMessageHandler(std::move(m_previous));
}

QStringList ScopedMessageAnswers::texts() const
{
    QStringList result;
    for (const MessageRequest &r : m_requests)
        result << r.text;
    return result;
}

} // namespace platform
