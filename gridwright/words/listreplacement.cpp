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

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// The new file's name means nothing to the user, who knows the list by its
// name; the list is still whole, and they should know that too.
void ListReplacement::fail(const QString &reason) const
{
    throw WordListError(
        QStringLiteral("The word list \"%1\" could not be written (%2) and is left unchanged")
            .arg(QFileInfo(m_listFileName).completeBaseName(), reason)
            .toStdString());
}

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
        fail(m_file.errorString());
}

ListReplacement::~ListReplacement()
{
    if (!m_committed)
        m_file.remove();
}

void ListReplacement::Write(std::string_view Bytes)
{
    if (takeFault(Fault::Write))
        fail(systemReason(ENOSPC));
    if (!WriteAll(m_file, Bytes))
        fail(m_file.errorString());
}

void ListReplacement::WriteInfo(WordListInfo &Info)
{
    try {
        TWordList::WriteInfo(m_file, Info);
    } catch (const WordListError &) {
        fail(m_file.errorString());
    }
}

void ListReplacement::Commit()
{
    const QString temp = m_file.fileName();
    // The replaced list keeps who may read and write it.
    const QFile::Permissions permissions = QFile::permissions(m_listFileName);
    if (permissions)
        m_file.setPermissions(permissions);
    if (!FlushAll(m_file))
        fail(m_file.errorString());
    // The disk may refuse the data only now, and Qt does not see that.
    if (::fsync(m_file.handle()) != 0)
        fail(systemReason(errno));
    m_file.close();
    if (takeFault(Fault::Rename))
        fail(systemReason(EACCES));
    if (std::rename(QFile::encodeName(temp).constData(),
                    QFile::encodeName(m_listFileName).constData())
        != 0)
        fail(systemReason(errno));
    m_committed = true;
    m_file.setAutoRemove(false);
}
