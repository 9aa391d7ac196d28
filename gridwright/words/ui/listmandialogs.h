#pragma once

// The small dialogs of the Word List Manager. Each only collects a choice;
// the manager acts on it.

#include <QDialog>
#include <QStringList>
#include <QStyledItemDelegate>

#include <memory>
#include <string>

namespace Ui {
class TListNameDi;
class TMergeDi;
class TRemoveDi;
class TChangeScoreDi;
class TChangeScDi;
class TEditAddDi;
class TRemoveWordsDi;
class TCharSetDi;
} // namespace Ui

namespace platform {
class CodePage;
}

// "Make New Word List", also "Rename Word List", and with a score (and, for
// an old list, "&Delete old list") the conversion dialogs.
class TListNameDi : public QDialog
{
    Q_OBJECT

public:
    enum Kind { NewList, Rename, ConvertOld, ConvertText };
    // Existing: the names a new name may not take.
    TListNameDi(QWidget *Parent, Kind Kind, const QStringList &Existing,
                const QString &Name = QString());
    ~TListNameDi() override;

    QString Name() const;
    int Score() const;
    bool DeleteOld() const;

    void DoChange();

private:
    std::unique_ptr<Ui::TListNameDi> ui;
    QStringList m_existing;
};

// "Merge Word Lists": other lists to add into the current one.
class TMergeDi : public QDialog
{
    Q_OBJECT

public:
    TMergeDi(QWidget *Parent, const QString &Target, const QStringList &Lists);
    ~TMergeDi() override;

    QList<int> SelectedRows() const;
    int ChangeBy() const;
    bool KeepExisting() const;
    bool AdjustOnly() const;

    void DoChanged();

private:
    std::unique_ptr<Ui::TMergeDi> ui;
};

// "Remove Words": the list whose words leave the current one.
class TRemoveDi : public QDialog
{
    Q_OBJECT

public:
    TRemoveDi(QWidget *Parent, const QString &Target, const QStringList &Lists);
    ~TRemoveDi() override;

    int SelectedRow() const;
    void DoChanged();

private:
    std::unique_ptr<Ui::TRemoveDi> ui;
};

// "Change Scores": how a text file's words join the list.
class TChangeScoreDi : public QDialog
{
    Q_OBJECT

public:
    explicit TChangeScoreDi(QWidget *Parent);
    ~TChangeScoreDi() override;

    int Score() const;
    bool SetEqual() const;
    int EqualTo() const;
    int ChangeBy() const;
    bool AdjustOnly() const;

    void DoClick();

private:
    std::unique_ptr<Ui::TChangeScoreDi> ui;
};

// "Change Wordlist Scores": a rule for every score of the list.
class TChangeScDi : public QDialog
{
    Q_OBJECT

public:
    explicit TChangeScDi(QWidget *Parent);
    ~TChangeScDi() override;

    bool ByDelta() const;
    int Value() const;
    // The score to change, -1 for every score.
    int Key() const;

    void DoSelected();

private:
    std::unique_ptr<Ui::TChangeScDi> ui;
};

// "Add Words": words typed one at a time, each with its score.
class TEditAddDi : public QDialog
{
    Q_OBJECT

public:
    TEditAddDi(QWidget *Parent, const platform::CodePage &CodePage);
    ~TEditAddDi() override;

    // The scored words of every line.
    std::vector<std::string> ScoredWords() const;

    // Enter in the word or the score: the word joins the lines.
    void AddTyped();
    void DoSel();
    void DoDel();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    std::unique_ptr<Ui::TEditAddDi> ui;
    const platform::CodePage &m_codePage;
};

// "Remove Words": words typed one a line.
class TRemoveWordsDi : public QDialog
{
    Q_OBJECT

public:
    explicit TRemoveWordsDi(QWidget *Parent);
    ~TRemoveWordsDi() override;

    QStringList Lines() const;

private:
    std::unique_ptr<Ui::TRemoveWordsDi> ui;
};

// "Word list character set".
class TCharSetDi : public QDialog
{
    Q_OBJECT

public:
    TCharSetDi(QWidget *Parent, int CharSet);
    ~TCharSetDi() override;

    // The chosen set, -1 when none is chosen.
    int CharSet() const;
    bool SaveAsDefault() const;

private:
    std::unique_ptr<Ui::TCharSetDi> ui;
};

// Shows a display line (word, tab, score) as two columns, the score at the
// right edge, so that long words and their scores stay readable.
class WordLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
               const QModelIndex &Index) const override;
};

// The character sets a list may have, in the order the dialog offers them.
extern const int ListCharSets[6];
