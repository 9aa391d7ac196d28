#pragma once

// What opening and saving puzzles ask of the user and of the file system.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "gridwright/core/savefile.h"

#include "platform/error.h"

#include <exception>

class QComboBox;
class QFileDialog;
class QWidget;

// Whether a puzzle's file name is still the one it was given when made, so
// that it has never been saved.
bool isNeverSavedName(const QString &fileName);

// The name a puzzle file is opened under: ".GW4" is added to a name without
// an extension.
QString puzzleFileName(const QString &fileName);

// A puzzle or template file that could not be read, and what the file system
// said about it.
class ECannotOpenFile : public platform::Error
{
public:
    ECannotOpenFile(const QString &fileName, const QString &reason);
    const QString &fileName() const { return m_fileName; }
    const QString &reason() const { return m_reason; }

private:
    QString m_fileName;
    QString m_reason;
};

// "Couldn't open " and the name as it was asked for, then why, unless the
// opening has shown its own message already.
QString couldNotOpenMessage(const QString &name, const std::exception &failure);

// The Open dialog with its "Open with settings from:" choice of "Itself" or
// a template of the main window. False when cancelled.
bool showOpenDialog(QWidget *parent, QString &fileName, QString &templateName);
// The Open dialog, not yet shown; combo receives its template choice.
QFileDialog *makeOpenDialog(QWidget *parent, const QStringList &templateNames, QComboBox *&combo);

// The Save As dialog: the chosen file, empty when cancelled.
QString showSaveDialog(QWidget *parent, const QString &proposed);
QFileDialog *makeSaveDialog(QWidget *parent, const QString &proposed);
