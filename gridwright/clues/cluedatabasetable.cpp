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

std::shared_ptr<TClueDatabase> TClueDatabaseTable::OpenClueDatabase(const QString &FileName)
{
    const QString key = tableKey(FileName);
    std::erase_if(m_open, [](const Entry &e) { return e.database.expired(); });
    for (const Entry &entry : m_open)
        if (entry.key == key)
            if (std::shared_ptr<TClueDatabase> database = entry.database.lock())
                return database;
    try {
        auto database = std::make_shared<TClueDatabase>(FileName);
        m_open.push_back({ key, database });
        return database;
    } catch (const platform::Error &) {
        platform::notify(QStringLiteral("Could not open clue database"),
                         QStringLiteral("File Open"), platform::NoticeIcon::Information);
        return nullptr;
    }
}

int TClueDatabaseTable::count() const
{
    return int(std::count_if(m_open.begin(), m_open.end(),
                             [](const Entry &e) { return !e.database.expired(); }));
}
