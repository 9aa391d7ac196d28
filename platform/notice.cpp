/*
 * Keeps one process-wide sink in a function-local static. notify hands each notice to it, or logs
 * caption and text as a warning when the sink is empty. ScopedNotices installs a collecting sink
 * and restores the displaced one when destroyed.
 */
#include "notice.h"

#include <QDebug>

namespace platform {

namespace {

NoticeSink &installedSink()
{
    static NoticeSink sink;
    return sink;
}

} // namespace

void notify(const QString &text, const QString &caption, NoticeIcon icon)
{
    if (const NoticeSink &sink = installedSink())
        sink({ text, caption, icon });
    else
        qWarning().noquote() << caption << ":" << text;
}

NoticeSink setNoticeSink(NoticeSink sink)
{
    // The swap leaves the previous sink in the parameter, which is what is returned.
    std::swap(sink, installedSink());
    return sink;
}

ScopedNotices::ScopedNotices()
    : m_previous(setNoticeSink([this](const Notice &notice) { m_notices.append(notice); }))
{
}

ScopedNotices::~ScopedNotices()
{
    setNoticeSink(std::move(m_previous));
}

QStringList ScopedNotices::texts() const
{
    QStringList texts;
    for (const Notice &notice : m_notices)
        texts.append(notice.text);
    return texts;
}

} // namespace platform
