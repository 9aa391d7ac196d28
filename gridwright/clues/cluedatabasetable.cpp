#include "cluedatabasetable.h"

#include "cluedatabase.h"

#include "platform/error.h"
#include "platform/notice.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// One file, one object: names that lead to the same file (through links or
// "..") share it. File names differ by case on this system, so a name in
// other letters is another file.
QString tableKey(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

TClueDatabaseTable::TClueDatabaseTable() = default;

TClueDatabaseTable::~TClueDatabaseTable() = default;

TClueDatabase *TClueDatabaseTable::OpenClueDatabase(const QString &FileName)
{
    const QString key = tableKey(FileName);
    for (Entry &entry : m_open)
        if (entry.key == key) {
            ++entry.database->RefCount;
            return entry.database.get();
        }
    try {
        auto database = std::make_unique<TClueDatabase>(FileName);
        TClueDatabase *result = database.get();
        m_open.push_back({ key, std::move(database) });
        result->table = this;
        return result;
    } catch (const platform::Error &) {
        platform::notify(QStringLiteral("Could not open clue database"),
                         QStringLiteral("File Open"), platform::NoticeIcon::Information);
        return nullptr;
    }
}

void TClueDatabaseTable::ReleaseClueDatabase(TClueDatabase *Database)
{
    if (!Database)
        return;
    if (Database->RefCount > 0) {
        --Database->RefCount;
        return;
    }
    const auto it = std::find_if(m_open.begin(), m_open.end(),
                                 [&](const Entry &e) { return e.database.get() == Database; });
    if (it == m_open.end())
        return;
    m_open.erase(it);
}

void releaseClueDatabase(TClueDatabase *database)
{
    if (database && database->table)
        database->table->ReleaseClueDatabase(database);
}
