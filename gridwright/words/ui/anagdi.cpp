#include "anagdi.h"

#include "ui_anagdi.h"

#include "gridwright/core/mainsettings.h"
#include "gridwright/core/textutils.h"
#include "gridwright/words/findwords.h"
#include "gridwright/words/wordlist.h"
#include "gridwright/words/wordlistregistry.h"

#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/ui/commandboundary.h"
#include "platform/ui/messagebox.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QThread>

namespace {

enum AnagTab { AnagramsTab = 0, PartialWordsTab = 1 };

QString askSaveResults(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("Save to text file"), QString(),
                       QStringLiteral("Text file (*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

TAnagDi::TAnagDi(const TWordListRegistry &lists, const TMainSettings &settings, QWidget *parent)
    : QDialog(parent), askSaveFileName(&askSaveResults),
      insertIntoClue([](const QString &) { return false; }), ui(std::make_unique<Ui::TAnagDi>()),
      m_lists(lists), m_settings(settings)
{
    ui->setupUi(this);
    ui->AnagTabs->addTab(QStringLiteral("Anagrams"));
    ui->AnagTabs->addTab(QStringLiteral("Partial Words"));
    ui->AnagTabs->setExpanding(false);
    ui->Progress->hide();

    connect(ui->AnagWord, &QComboBox::editTextChanged, this, [this] { ChangeEdit(); });
    connect(ui->FindBut, &QPushButton::clicked, this, [this] { FindAnags(); });
    connect(ui->CancelBut, &QPushButton::clicked, this, [this] { stopSearch(); });
    connect(ui->Button1, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->InsertButton, &QPushButton::clicked, this, [this] { InsertWord(); });
    connect(ui->TheFinds, &QListWidget::itemDoubleClicked, this, [this] { InsertWord(); });
    connect(ui->TheFinds, &QListWidget::currentRowChanged, this, [this] { DoChangeSel(); });
    connect(ui->AnagTabs, &QTabBar::currentChanged, this, [this](int tab) { TabChanged(tab); });
    connect(ui->TheFinds, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { POpupSavePopup(pos); });
}

TAnagDi::~TAnagDi()
{
    // The finder must outlive the thread that searches with it.
    if (m_thread) {
        m_finder->AbortSearch();
        m_thread->wait();
    }
}

void TAnagDi::ChangeEdit()
{
    std::string text = ui->AnagWord->currentText().toStdString();
    ui->FindBut->setEnabled(!StripWordPunctuation(text).empty());
}

void TAnagDi::showForWord()
{
    show();
    raise();
    activateWindow();
    ui->AnagWord->setFocus();
}

void TAnagDi::findAnagramsOf(const QString &text)
{
    ui->AnagWord->setEditText(text);
    showForWord();
    FindAnags();
}

void TAnagDi::FindAnags()
{
    // One search at a time: the running one stops before anything else.
    stopSearch();
    TWordList *list = m_lists.find(m_settings.AnagramList);
    if (!list) {
        platform::messageBox(this,
                             QStringLiteral("Anagram word list doesn't exist\nSet the anagram list "
                                            "using Change List Usage... option on the Words menu"),
                             QStringLiteral("Anagram"), QMessageBox::Critical);
        return;
    }
    m_list = list;
    {
        const QSignalBlocker block(ui->AnagTabs);
        ui->AnagTabs->setCurrentIndex(AnagramsTab);
    }
    ui->TheFinds->clear();
    ui->InsertButton->setEnabled(false);
    ui->StatusText->clear();

    const QString word = ui->AnagWord->currentText();
    if (!word.isEmpty()) {
        m_finder = std::make_unique<TAnagFinder>(*list, m_settings.ListUsage.MaxAnags,
                                                 m_settings.ListUsage.MinAnagScore);
        ui->FindBut->setEnabled(false);
        LastWord = word;
        ui->AnagTabs->setEnabled(true);
        startSearch(word);
    }
    if (!LastWord.isEmpty() && ui->AnagWord->findText(LastWord, Qt::MatchFixedString) < 0)
        ui->AnagWord->addItem(LastWord);
}

void TAnagDi::startSearch(const QString &word)
{
    m_outcome = TAnagFinder::Outcome::Complete;
    m_error.clear();
    m_combined = 0;
    m_toCombine = 0;
    m_found = 0;
    ui->Progress->setRange(0, 0);
    ui->Progress->show();
    ui->CancelBut->setEnabled(true);

    TAnagFinder *finder = m_finder.get();
    finder->OnProgress = [this](const AnagramProgress &p) {
        m_combined = p.Combined;
        m_toCombine = p.ToCombine;
        m_found = p.Found;
        if (!m_progressQueued.exchange(true)) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_progressQueued = false;
                    showProgress();
                },
                Qt::QueuedConnection);
        }
    };
    // Letters the list's character set lacks become characters no word
    // holds, so they find nothing.
    const std::string text = m_list->codePage().fromQString(word);
    m_thread.reset(QThread::create([this, finder, text] {
        try {
            m_outcome = finder->FindAnagrams(text);
        } catch (const platform::Error &e) {
            m_error = e.message();
        } catch (const std::bad_alloc &) {
            // Out of memory ends the search with what it found.
            m_outcome = TAnagFinder::Outcome::Aborted;
        }
    }));
    connect(m_thread.get(), &QThread::finished, this, &TAnagDi::finishSearch);
    m_thread->start();
}

void TAnagDi::showProgress()
{
    if (!m_thread)
        return;
    const int total = m_toCombine;
    if (total > 0) {
        ui->Progress->setRange(0, total);
        ui->Progress->setValue(m_combined);
    }
    ui->StatusText->setText(QStringLiteral("Searching: %1 found").arg(m_found.load()));
}

void TAnagDi::stopSearch()
{
    if (!m_thread)
        return;
    m_finder->AbortSearch();
    finishSearch();
}

void TAnagDi::waitForSearch()
{
    finishSearch();
}

void TAnagDi::finishSearch()
{
    // Runs once per search: from the thread's end, or at once when the
    // window stops the search and waits for it.
    if (!m_thread)
        return;
    m_thread->wait();
    m_thread.reset();
    ui->Progress->hide();
    ui->CancelBut->setEnabled(false);
    ChangeEdit();
    listResults();
    if (!m_error.isEmpty()) {
        ui->StatusText->clear();
        platform::errorMessage(this, m_error);
    } else if (m_outcome == TAnagFinder::Outcome::TooManyPartialWords) {
        ui->StatusText->setText(
            QStringLiteral("The letters make more than %1 partial words: the results are partial, "
                           "and no anagram of several words was looked for.")
                .arg(MaxPartialWords));
    } else if (m_outcome == TAnagFinder::Outcome::Aborted) {
        ui->StatusText->setText(QStringLiteral("Search stopped: the results are partial."));
    } else {
        ui->StatusText->clear();
    }
    emit searchEnded();
}

void TAnagDi::listResults()
{
    ui->TheFinds->clear();
    if (!m_finder || !m_list)
        return;
    const auto &lines = ui->AnagTabs->currentIndex() == PartialWordsTab ? m_finder->Partial()
                                                                        : m_finder->Output();
    const platform::CodePage &cp = m_list->codePage();
    QStringList texts;
    texts.reserve(qsizetype(lines.size()));
    for (const std::string &line : lines)
        texts << cp.toQString(line);
    ui->TheFinds->addItems(texts);
}

void TAnagDi::TabChanged(int tab)
{
    stopSearch();
    if (tab == AnagramsTab) {
        ui->AnagWord->setEditText(LastWord);
        FindAnags();
    } else if (m_finder) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        listResults();
        QGuiApplication::restoreOverrideCursor();
    }
}

void TAnagDi::DoChangeSel()
{
    ui->InsertButton->setEnabled(ui->TheFinds->currentRow() >= 0);
}

void TAnagDi::InsertWord()
{
    const QListWidgetItem *item = ui->TheFinds->currentItem();
    if (!item)
        return;
    if (!insertIntoClue(QLocale().toLower(item->text())))
        QGuiApplication::clipboard()->setText(item->text());
}

void TAnagDi::POpupSavePopup(const QPoint &pos)
{
    QMenu menu(this);
    QAction *save = menu.addAction(QStringLiteral("&Save to file..."));
    save->setObjectName(QStringLiteral("SaveWordMen"));
    save->setEnabled(ui->TheFinds->count() > 0);
    connect(save, &QAction::triggered, this, [this] { SaveWordMenClick(); });
    menu.exec(ui->TheFinds->viewport()->mapToGlobal(pos));
}

void TAnagDi::SaveWordMenClick()
{
    const QString fileName = askSaveFileName(this);
    if (fileName.isEmpty())
        return;
    const platform::CodePage &cp = m_list ? m_list->codePage() : platform::defaultCodePage();
    std::vector<std::string> lines;
    for (int i = 0; i < ui->TheFinds->count(); ++i)
        lines.push_back(cp.fromQString(ui->TheFinds->item(i)->text()));
    platform::runCommand(
        this, [&] { saveWordsAsText(fileName, lines, cp); }, QStringLiteral("Save to text file"));
}

void TAnagDi::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->AnagWord->setFocus();
}

void TAnagDi::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    DoHide();
}

void TAnagDi::DoHide()
{
    stopSearch();
    ui->TheFinds->clear();
    ui->AnagWord->setEditText(QString());
    m_finder.reset();
    ui->AnagTabs->setEnabled(false);
    ui->StatusText->clear();
}
