#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace platform {

// Model code tells the user something without showing a window: it hands a
// notice to whatever the interface installed (the programs install message
// boxes), and goes on. Questions are asked through an interface of the
// window instead.
enum class NoticeIcon { Information, Warning, Critical };

struct Notice
{
    QString text;
    QString caption;
    NoticeIcon icon = NoticeIcon::Information;
};

using NoticeSink = std::function<void(const Notice &)>;

// Hands the notice to the installed sink; without one it is logged.
void notify(const QString &text, const QString &caption, NoticeIcon icon = NoticeIcon::Information);

// Replaces the sink (an empty one logs again); returns the one installed.
NoticeSink setNoticeSink(NoticeSink sink);

// Records every notice for its lifetime instead of passing it on.
class ScopedNotices
{
public:
    ScopedNotices();
    ~ScopedNotices();

    const QList<Notice> &notices() const { return m_notices; }
    QStringList texts() const;

private:
    QList<Notice> m_notices;
    NoticeSink m_previous;
};

} // namespace platform
