#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace platform {

// Every message box of the programs goes through here, so that tests can
// answer them instead of blocking on a modal window.
struct MessageRequest
{
    QWidget *parent = nullptr;
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

using MessageHandler = std::function<QMessageBox::StandardButton(const MessageRequest &)>;

QMessageBox::StandardButton showMessage(const MessageRequest &request);

// Shorthands for the common shapes.
QMessageBox::StandardButton messageBox(QWidget *parent, const QString &text, const QString &caption,
                                       QMessageBox::Icon icon = QMessageBox::Information,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                       QMessageBox::StandardButton defaultButton
                                       = QMessageBox::NoButton);
void errorMessage(QWidget *parent, const QString &text, const QString &caption = QString());

// Shows the notices of model code (platform/notice.h) in message boxes,
// through the handler below.
void showNoticesInMessageBoxes();

// Replaces the handler (an empty one restores the real boxes); returns the
// one that was installed.
MessageHandler setMessageHandler(MessageHandler handler);

// Installs a handler for its lifetime: it records every request and answers
// with the scripted buttons in turn, then with the default button (or the
// first button offered).
class ScopedMessageAnswers
{
public:
    explicit ScopedMessageAnswers(QList<QMessageBox::StandardButton> answers = {});
    ~ScopedMessageAnswers();

    const QList<MessageRequest> &requests() const { return m_requests; }
    QStringList texts() const;

private:
    QList<QMessageBox::StandardButton> m_answers;
    QList<MessageRequest> m_requests;
    MessageHandler m_previous;
};

} // namespace platform
