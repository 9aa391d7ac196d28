#include "listreplacement.h"

#include "wordlist.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

ListReplacement::Fault pendingFault = ListReplacement::Fault::None;

bool takeFault(ListReplacement::Fault fault)
{
    if (pendingFault != fault)
        return false;
    pendingFault = ListReplacement::Fault::None;
    return true;
}

[[noreturn]] void fail(const QString &message)
{
    throw WordListError(message.toStdString());
}

} // namespace

void ListReplacement::SetFaultForTesting(Fault fault)
{
    pendingFault = fault;
}

ListReplacement::ListReplacement(const QString &ListFileName) : m_listFileName(ListFileName)
{
    // Rewrite files keep the ".$$M" extension; the random part keeps two
    // rewrites, or a stale file of a crashed one, from meeting.
    const QFileInfo info(ListFileName);
    m_file.setFileTemplate(info.absolutePath() + QLatin1Char('/') + info.completeBaseName()
                           + QStringLiteral(".XXXXXX.$$M"));
    if (!m_file.open())
        fail(QStringLiteral("Cannot create a new file beside \"%1\": %2")
                 .arg(ListFileName, m_file.errorString()));
}

ListReplacement::~ListReplacement()
{
    if (!m_committed)
        m_file.remove();
}

void ListReplacement::Write(std::string_view Bytes)
{
    if (takeFault(Fault::Write))
        fail(QStringLiteral("Cannot write file \"%1\": disk full").arg(m_file.fileName()));
    if (!WriteAll(m_file, Bytes))
        fail(QStringLiteral("Cannot write file \"%1\": %2")
                 .arg(m_file.fileName(), m_file.errorString()));
}

void ListReplacement::Commit()
{
    const QString temp = m_file.fileName();
    // The replaced list keeps who may read and write it.
    const QFile::Permissions permissions = QFile::permissions(m_listFileName);
    if (permissions)
        m_file.setPermissions(permissions);
    if (!FlushAll(m_file))
        fail(QStringLiteral("Cannot write file \"%1\": %2").arg(temp, m_file.errorString()));
    // The disk may refuse the data only now, and Qt does not see that.
    if (::fsync(m_file.handle()) != 0)
        fail(QStringLiteral("Cannot write file \"%1\": %2")
                 .arg(temp, QString::fromLocal8Bit(std::strerror(errno))));
    m_file.close();
    if (takeFault(Fault::Rename)
        || std::rename(QFile::encodeName(temp).constData(),
                       QFile::encodeName(m_listFileName).constData())
            != 0)
        fail(QStringLiteral("Cannot replace \"%1\" by its new version").arg(m_listFileName));
    m_committed = true;
    m_file.setAutoRemove(false);
}
