/*
 * Autofind's word chooser works in three steps. ShowFindWordDialog takes the slot's pattern,
 * crossing words and the word lists, then runs the search modally and returns the chosen word's
 * bytes. RunSearch lists the matches from the current tab's list, optionally narrowed to words
 * that keep crossings possible; changing the tab or toggling the crossing button runs it again
 * without blocking. The choice is captured in DoHide from the stored match bytes, before the list
 * is cleared.
 */
#include "findworddi.h"

#include "ui_findworddi.h"

#include "gridwright/core/mainsettings.h"
#include "gridwright/core/textutils.h"
#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordstringlist.h"

#include "platform/codepage.h"

#include <QGuiApplication>
#include <QListWidget>

TFindWordDi::TFindWordDi(const TMainSettings &settings, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFindWordDi>()), m_settings(settings)
{
    ui->setupUi(this);
    // In Autofind's choice the pattern is shown, not typed, and lengths
    // come from the slot.
    ui->SearchText->hide();
    ui->SearchText->setEnabled(false);
    ui->SearchText->setReadOnly(true);
    for (QWidget *w :
         std::initializer_list<QWidget *> { ui->Label3, ui->SpinEdit1, ui->Label1, ui->MaxLenSpin,
                                            ui->FindBut, ui->CountText, ui->CopyBut })
        w->hide();
    ui->CrossButton->setToolTip(
        QStringLiteral("Show only words which have\npossible intersecting words"));
    ui->ListTabs->setExpanding(false);
    ui->ListTabs->setUsesScrollButtons(true);

    connect(ui->OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->MatchList, &QListWidget::itemDoubleClicked, this, [this] { DoDblClick(); });
    connect(ui->ListTabs, &QTabBar::currentChanged, this, [this] { DoTabChange(); });
    // A toggle searches again with modal false, which only shows and raises the dialog that is
    // already open.
    connect(ui->CrossButton, &QToolButton::toggled, this, [this] {
        QByteArray chosen;
        RunSearch(false, chosen);
    });
}

TFindWordDi::~TFindWordDi() = default;

QByteArray TFindWordDi::ShowFindWordDialog(const TAutoFindRequest &request)
{
    // Updating keeps DoTabChange from starting a search while the tabs are rebuilt.
    Updating = true;
    Crossings.clear();
    for (const auto &[word, position] : request.Crossings)
        Crossings.emplace_back(word.toStdString(), position);
    // The pattern is cut to at most MaxWordLength characters.
    Pattern = request.Pattern.left(MaxWordLength).toStdString();
    const QString shown = QString::fromLatin1(ShowBlanks(Pattern));
    ui->SearchText->setText(shown);
    ui->StaticStr->setText(shown);
    {
        // Blocked so that setting the check doesn't search before the tabs are set.
        const QSignalBlocker block(ui->CrossButton);
        ui->CrossButton->setChecked(request.CheckIntersects);
    }
    setTabs(request.WordLists, request.ListIndex < 0 ? 0 : request.ListIndex);
    // ListIndex keeps the tab the dialog opened with; the crossing filter uses that list.
    ListIndex = ui->ListTabs->currentIndex();
    Updating = false;
    QByteArray chosen;
    RunSearch(true, chosen);
    return chosen;
}

void TFindWordDi::setTabs(const TWordListEntries &lists, int selected)
{
    WordLists = lists;
    const QSignalBlocker block(ui->ListTabs);
    while (ui->ListTabs->count() > 0)
        ui->ListTabs->removeTab(0);
    for (const auto &entry : lists)
        ui->ListTabs->addTab(entry.first);
    // An out-of-range selection leaves whichever tab the bar chose itself.
    if (selected >= 0 && selected < ui->ListTabs->count())
        ui->ListTabs->setCurrentIndex(selected);
}

TWordList *TFindWordDi::selectedList() const
{
    const int tab = ui->ListTabs->currentIndex();
    // With no valid tab there is no list, and the search shows an empty list.
    return tab >= 0 && tab < WordLists.size() ? WordLists[tab].second : nullptr;
}

FindLimits TFindWordDi::limits() const
{
    FindLimits l;
    l.MaxNum = m_settings.ListUsage.MaxNum;
    l.MinFindScore = m_settings.ListUsage.MinFindScore;
    return l;
}

void TFindWordDi::RunSearch(bool modal, QByteArray &chosen)
{
    chosen.clear();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    TWordList *list = selectedList();
    if (list)
        ListMatches(*list);
    else
        setMatches({}, -1);
    QGuiApplication::restoreOverrideCursor();
    // The first match is preselected, and OK is enabled only when there is a match.
    if (ui->MatchList->count() > 0 && ui->MatchList->currentRow() < 0)
        ui->MatchList->setCurrentRow(0);
    ui->OkBtn->setEnabled(ui->MatchList->count() > 0);

    // A modal call while the dialog is already visible shows nothing new and returns no word.
    if (modal && !isVisible()) {
        if (exec() == QDialog::Accepted)
            chosen = Chosen;
    } else if (!modal) {
        show();
        raise();
        activateWindow();
    }
}

void TFindWordDi::ListMatches(TWordList &list)
{
    TFinder finder(Pattern, list);
    TMemWordStringList matches;
    // The match limits are read from the settings on every search.
    finder.GetFoundWords(matches, limits());
    std::vector<std::string> found;
    for (int i = 0; i < matches.Count(); ++i)
        found.push_back(matches.Get(i));
    // Matches are filtered only when there are crossing words and the cross button is checked.
    if (Crossings.empty() || !ui->CrossButton->isChecked()) {
        setMatches(std::move(found), -1);
        return;
    }
    // Crossing words come from the list of the tab the dialog was opened
    // with, whichever tab is shown now.
    TWordList *crossingList
        = ListIndex >= 0 && ListIndex < WordLists.size() ? WordLists[ListIndex].second : nullptr;
    CrossingFilterResult filtered = filterByCrossings(found, Crossings, crossingList, limits());
    setMatches(std::move(filtered.Words), filtered.Selected);
}

void TFindWordDi::setMatches(std::vector<std::string> words, int selected)
{
    // m_matches keeps the raw bytes, and the visible text is converted with the list's code page,
    // or the default one when there is no list.
    m_matches = std::move(words);
    m_shownList = selectedList();
    const platform::CodePage &cp
        = m_shownList ? m_shownList->codePage() : platform::defaultCodePage();
    QStringList texts;
    texts.reserve(qsizetype(m_matches.size()));
    for (const std::string &w : m_matches)
        texts << cp.toQString(w);
    // Updates are off while the list is refilled, so it repaints once rather than once per item.
    ui->MatchList->setUpdatesEnabled(false);
    ui->MatchList->clear();
    ui->MatchList->addItems(texts);
    ui->MatchList->setUpdatesEnabled(true);
    if (selected >= 0)
        ui->MatchList->setCurrentRow(selected);
}

void TFindWordDi::DoDblClick()
{
    if (ui->MatchList->currentRow() >= 0)
        accept();
}

void TFindWordDi::DoTabChange()
{
    if (Updating)
        return;
    QByteArray chosen;
    RunSearch(false, chosen);
}

void TFindWordDi::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->MatchList->setFocus();
}

void TFindWordDi::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    DoHide();
}

void TFindWordDi::DoHide()
{
    // Row numbers match m_matches because the items were added in the same order. A reject sets
    // Chosen too, but RunSearch returns it only on accept.
    const int row = ui->MatchList->currentRow();
    Chosen = row >= 0 && row < int(m_matches.size())
        ? QByteArray::fromStdString(m_matches[size_t(row)])
        : QByteArray();
    ui->MatchList->clear();
    m_matches.clear();
}
