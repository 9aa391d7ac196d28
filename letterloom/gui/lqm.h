#pragma once

#include "letterloom/core/generationrun.h"
#include "letterloom/core/puzzleoptions.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

class AboutForm;
class CreateNewList;
class CustomWordListEditor;
class DatabaseEditor;
class HelpWindow;
class Letterloom1;
class PleaseWait;
class Preview;
class QPrinter;
class Welcome;

namespace Ui {
class LQM;
}

// The main window: the puzzle type and its options, the commands that make
// and show a puzzle, and the menus of the program.
class LQM : public QMainWindow
{
    Q_OBJECT

public:
    explicit LQM(Letterloom1 &list, QWidget *parent = nullptr);
    ~LQM() override;

    enum class RunOutcome { Refused, Completed, Stopped };

    Letterloom1 &list() { return m_list; }
    PleaseWait *pleaseWait() const { return m_pleaseWait; }
    Welcome *welcome() const { return m_welcome; }
    QPrinter *printer() const { return m_printer.get(); }
    // The print preview, once it has been shown.
    Preview *preview() const;
    // The list editors, made the first time they are needed.
    DatabaseEditor *databaseEditor();
    CustomWordListEditor *wordTransfer();
    CreateNewList *createNewList();

    PuzzleType selectedType() const;
    // The options as the controls hold them now (MaxWordCount and ArrayDim
    // read as numbers, without validation).
    PuzzleOptions options() const;

    // The generator run for a puzzle type. A type without one makes nothing.
    void setGenerator(PuzzleType type, GeneratorSpec spec);
    // Draws the crossword picture into BMP before the preview shows it;
    // true for the answer key.
    std::function<void(bool)> MakeCPPicture;
    // The crossword picture, read by the preview, and its boxes in twips,
    // which the preview outlines again over it.
    QImage BMP;
    QList<QRect> BMPBoxes;
    // The background picture chosen with "Select Picture"; null for none.
    QImage TileBox;
    // The Stop request of a running generation: "Stop" while asked.
    QString Tag;

    // The generation run frame that every generator follows.
    RunOutcome RunGeneration(const GeneratorSpec &spec);
    bool isGenerating() const { return m_running; }

    void CreateCommand_Click();
    void ShowPuzzleCommand_Click();
    void ShowKeyCommand_Click();
    // Shows the preview window on the sheet of the selected type, made the
    // first time it is needed.
    void showPreview();
    void showHelp(const QString &page);
    void OpenMenu_Click();
    void CreateMenu_Click();
    void EditMenu_Click();
    void TransferMenu_Click();
    void PrintSetupMenu_Click();
    void HowToPlayMenu_Click();
    void HelpTopicsMenu_Click();
    void TechSupportMenu_Click();
    void AboutLQMMenu_Click();
    void ExitMenu_Click();
    void Form_Activate();
    void SelPicCommand_Click();
    void SelectColorCommand_Click();
    void MaxWordCount_Validate();
    void WSType_Click() { applyType(PuzzleType::WordSearch); }
    void CWType_Click() { applyType(PuzzleType::Crossword); }
    void MatchType_Click() { applyType(PuzzleType::Match); }
    void QuizType_Click() { applyType(PuzzleType::Quiz); }
    void ListType_Click() { applyType(PuzzleType::List); }

    // Seams for the modal dialogs, replaced by tests.
    std::function<QString(QWidget *)> chooseListFile;
    std::function<QString(QWidget *)> choosePictureFile;
    // Returns an invalid colour when cancelled.
    std::function<QColor(const QColor &, QWidget *)> chooseColor;
    // Shows the welcome dialog modally; false when it was closed without a list.
    std::function<bool()> runWelcome;
    // Shows the page-setup dialog on the printer; false when it was cancelled.
    std::function<bool(QPrinter &, QWidget *)> runPageSetup;

    Ui::LQM *ui;

signals:
    // The preview of the puzzle (false) or of its answer key (true).
    void previewRequested(bool showKey);
    // The program ends: the list is remembered and the files are closed.
    void programEnded();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyType(PuzzleType type);
    void listLoaded();
    void listClosed();
    void withdrawSheets(bool listShows);
    void withdrawPreview();
    void setRunControlsEnabled(bool enabled, bool background);
    void endProgram();

    Letterloom1 &m_list;
    QMap<PuzzleType, GeneratorSpec> m_generators;
    std::unique_ptr<RandomSource> m_random;
    std::unique_ptr<QPrinter> m_printer;
    PleaseWait *m_pleaseWait;
    Welcome *m_welcome;
    QPointer<AboutForm> m_about;
    QPointer<HelpWindow> m_help;
    QPointer<Preview> m_preview;
    QPointer<DatabaseEditor> m_databaseEditor;
    QPointer<CustomWordListEditor> m_wordTransfer;
    QPointer<CreateNewList> m_createNewList;
    QColor m_backgroundColor = QColor(64, 64, 64);
    // The colour dialog opens on the colour last chosen in it.
    QColor m_dialogColor = QColor(Qt::black);
    bool m_running = false;
    bool m_closeAfterRun = false;
    bool m_welcomePending = false;
    bool m_ended = false;
};
