#pragma once

// Templates: puzzle files kept in the template folder whose settings, and
// whose squares when the size fits, start new puzzles.

#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class TTemplate
{
public:
    explicit TTemplate(const QString &fileName) : FileName(fileName) { }

    QString FileName; // full path

    // The template's Cols and Rows, read from the file; false (size left
    // alone) when the file cannot be read or is too short.
    bool GetDefSizes(QSize &size) const;
};

// Template name to template, in name order with letter case ignored; a name
// is found whatever its letter case.
class TTemplateList
{
public:
    int size() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    const QString &name(int index) const { return m_items[std::size_t(index)].first; }
    TTemplate *at(int index) const { return m_items[std::size_t(index)].second.get(); }
    QStringList names() const;

    // The index of the name, letter case ignored (an exact match first), or
    // -1.
    int indexOf(const QString &name) const;
    TTemplate *find(const QString &name) const;
    // Adds under name, in its sorted place; returns its index.
    int add(const QString &name, std::unique_ptr<TTemplate> item);
    void removeAt(int index);
    void clear() { m_items.clear(); }

private:
    std::vector<std::pair<QString, std::unique_ptr<TTemplate>>> m_items;
};

// The templates in dir: every ".CTM" file, in either letter case, under its
// file name less the extension.
void LoadTemplateFolder(const QString &dir, TTemplateList &templates);

// Whether name can be a template's file name on its own: not empty, no
// folder part, no "..", no control characters and none of \ / : * ? " < > |.
bool IsValidTemplateName(const QString &name);
