// The Open and Save As dialogs of puzzle files. Name filters match either
// letter case, since puzzles come from systems that do not tell them apart.

#include "puzzlefiles.h"

#include "mainwin.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

// "*.GW4" as a pattern of either letter case: "*.[Gg][Ww]4".
QString anyCase(const QString &extension)
{
    QString pattern = QStringLiteral("*.");
    for (const QChar c : extension) {
        // Only letters get a bracket pair of upper and lower case; a digit such as 4 stays as it
        // is.
        if (c.isLetter())
            pattern += QLatin1Char('[') + c.toUpper() + c.toLower() + QLatin1Char(']');
        else
            pattern += c;
    }
    return pattern;
}

QString filter(const QString &description, const QString &extension)
{
    // For example "Gridwright 4 (*.[Gg][Ww]4)"; HideNameFilterDetails keeps the pattern part out
    // of sight in the list.
    return description + QStringLiteral(" (") + anyCase(extension) + QLatin1Char(')');
}

} // namespace

QFileDialog *makeOpenDialog(QWidget *parent, const QStringList &templateNames, QComboBox *&combo)
{
    // The caller owns the returned dialog; the combo and label are its children and go with it.
    auto *dialog = new QFileDialog(parent, QStringLiteral("Open Crossword File"));
    // The template choice needs a dialog of our own to sit in.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Added when a typed name has no suffix of its own.
    dialog->setDefaultSuffix(QStringLiteral("GW4"));
    dialog->setNameFilters({ filter(QStringLiteral("Gridwright 4"), QStringLiteral("GW4")),
                             filter(QStringLiteral("Gridwright 1-3.11"), QStringLiteral("CWD")),
                             filter(QStringLiteral("Backup file"), QStringLiteral("BAK")) });

    // Handed back through combo so the caller can read the choice; entry 0, Itself, stands for
    // opening without a template.
    combo = new QComboBox(dialog);
    combo->setObjectName(QStringLiteral("OpenTemplateCombo"));
    combo->addItem(QStringLiteral("Itself"));
    combo->addItems(templateNames);
    auto *label = new QLabel(QStringLiteral("Open with &settings from:"), dialog);
    label->setBuddy(combo);
    // With any other layout the label and combo stay unplaced children of the dialog.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog->layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(combo, row, 1);
    }
    return dialog;
}

bool showOpenDialog(QWidget *parent, QString &fileName, QString &templateName)
{
    QComboBox *combo = nullptr;
    QFileDialog *dialog
        = makeOpenDialog(parent, Main ? Main->Templates.names() : QStringList(), combo);
    // Kept alive after exec so the selection and the combo can still be read; it is deleted below
    // instead.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    // In the middle of the screen across, a third of the free height down.
    QTimer::singleShot(0, dialog, [dialog] {
        const QRect screen = dialog->screen()->availableGeometry();
        const QSize size = dialog->frameGeometry().size();
        dialog->move(screen.left() + (screen.width() - size.width()) / 2,
                     screen.top() + std::max(0, (screen.height() - size.height()) / 3));
    });
    // An accepted dialog with no file selected counts the same as a cancelled one.
    const bool accepted = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
    if (accepted) {
        fileName = dialog->selectedFiles().constFirst();
        templateName = combo->currentIndex() > 0 ? combo->currentText() : QString();
    }
    delete dialog;
    return accepted;
}

QFileDialog *makeSaveDialog(QWidget *parent, const QString &proposed)
{
    // Unlike the Open dialog it may use the platform's native dialog.
    auto *dialog = new QFileDialog(parent, QStringLiteral("Save As"));
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QStringLiteral("GW4"));
    dialog->setNameFilter(filter(QStringLiteral("Gridwright"), QStringLiteral("GW4")));
    if (!proposed.isEmpty())
        dialog->selectFile(proposed);
    return dialog;
}

QString showSaveDialog(QWidget *parent, const QString &proposed)
{
    QFileDialog *dialog = makeSaveDialog(parent, proposed);
    QString chosen;
    // Cancelling leaves chosen empty, and that empty string is what the caller gets back.
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        chosen = dialog->selectedFiles().constFirst();
    delete dialog;
    return chosen;
}
