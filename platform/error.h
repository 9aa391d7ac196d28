#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace platform {

// A failure as the user reads it: the message and the caption of the box
// that shows it. Commands throw it; the command boundary of the interface
// catches it and shows it. An empty caption takes the boundary's default.
class Error : public std::exception
{
public:
    explicit Error(const QString &message, const QString &caption = QString())
        : m_message(message), m_caption(caption), m_what(message.toUtf8())
    {
    }

    const QString &message() const noexcept { return m_message; }
    const QString &caption() const noexcept { return m_caption; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QString m_caption;
    QByteArray m_what;
};

} // namespace platform
