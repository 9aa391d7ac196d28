/*
 * Reads a template's stored puzzle size and keeps a folder's templates in a list sorted by name
 * with letter case ignored. LoadTemplateFolder refills the list from the folder's CTM files, and
 * lookups then go through indexOf, which prefers an exact spelling.
 */
#include "template.h"

#include "puzzlefile.h"

#include "platform/datadirs.h"
#include "platform/regularfile.h"

#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

bool TTemplate::GetDefSizes(QSize &size) const
{
    platform::RegularFile file(FileName, platform::MaxWholeFileBytes);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(PuzzleSizeOffset))
        return false;
    // The size is stored as columns then rows, two little-endian 32-bit integers at the size
    // offset; a file that ends before eight bytes fails.
    const QByteArray bytes = file.read(8);
    if (bytes.size() != 8)
        return false;
    const auto cols = qFromLittleEndian<std::int32_t>(bytes.constData());
    const auto rows = qFromLittleEndian<std::int32_t>(bytes.constData() + 4);
    size = QSize(cols, rows);
    return true;
}

QStringList TTemplateList::names() const
{
    QStringList result;
    for (const auto &item : m_items)
        result << item.first;
    return result;
}

int TTemplateList::indexOf(const QString &name) const
{
    // Names that differ only in case are two files here: the one spelled
    // exactly so is meant before any other.
    for (const Qt::CaseSensitivity cs : { Qt::CaseSensitive, Qt::CaseInsensitive }) {
        // With both "Grid" and "grid" listed, "grid" finds its own entry, while "GRID" finds
        // whichever of them comes first.
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i].first.compare(name, cs) == 0)
                return int(i);
        }
    }
    return -1;
}

TTemplate *TTemplateList::find(const QString &name) const
{
    const int index = indexOf(name);
    return index < 0 ? nullptr : at(index);
}

int TTemplateList::add(const QString &name, std::unique_ptr<TTemplate> item)
{
    // upper_bound places a name after every entry equal to it with case ignored, so equal names
    // keep the order they were added in; duplicates are not refused.
    const auto pos = std::upper_bound(m_items.begin(), m_items.end(), name,
                                      [](const QString &n, const auto &entry) {
                                          return n.compare(entry.first, Qt::CaseInsensitive) < 0;
                                      });
    const auto inserted = m_items.emplace(pos, name, std::move(item));
    return int(inserted - m_items.begin());
}

void TTemplateList::removeAt(int index)
{
    m_items.erase(m_items.begin() + index);
}

void LoadTemplateFolder(const QString &dir, TTemplateList &templates)
{
    templates.clear();
    for (const QString &path : platform::filesWithExtension(dir, QStringLiteral("CTM"))) {
        const QString fileName = QFileInfo(path).fileName();
        // The name is the file name less its last four characters, the dot and the extension.
        templates.add(fileName.left(fileName.size() - 4), std::make_unique<TTemplate>(path));
    }
}

bool IsValidTemplateName(const QString &name)
{
    if (name.trimmed().isEmpty() || name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c))
            return false;
    }
    return true;
}
