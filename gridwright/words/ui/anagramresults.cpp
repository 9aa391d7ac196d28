/*
 * A list model over raw anagram lines plus a copy of their code page; data converts only the
 * requested row to text.
 */
#include "anagramresults.h"

AnagramResultModel::AnagramResultModel(QObject *parent)
    : QAbstractListModel(parent), m_codePage(platform::defaultCodePage())
{
}

void AnagramResultModel::reset(const platform::CodePage &codePage)
{
    beginResetModel();
    m_lines.clear();
    m_codePage = codePage;
    endResetModel();
}

void AnagramResultModel::append(AnagramLines &&more)
{
    // beginInsertRows with a last row before the first is not allowed. For example, with 3 rows,
    // appending 2 inserts rows 3 to 4.
    if (more.empty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + int(more.size()) - 1);
    m_lines.append(std::move(more));
    endInsertRows();
}

int AnagramResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant AnagramResultModel::data(const QModelIndex &index, int role) const
{
    // Only the display role is answered; checkIndex rejects invalid and out-of-range indexes.
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return m_codePage.toQString(m_lines[std::size_t(index.row())]);
}
