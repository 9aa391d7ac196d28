#pragma once

// What opening and saving puzzles ask of the user and of the file system.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QComboBox;
class QFileDialog;
class QWidget;

// The Open dialog with its "Open with settings from:" choice of "Itself" or
// a template of the main window. False when cancelled.
bool showOpenDialog(QWidget *parent, QString &fileName, QString &templateName);
// The Open dialog, not yet shown; combo receives its template choice.
QFileDialog *makeOpenDialog(QWidget *parent, const QStringList &templateNames, QComboBox *&combo);

// The Save As dialog: the chosen file, empty when cancelled.
QString showSaveDialog(QWidget *parent, const QString &proposed);
QFileDialog *makeSaveDialog(QWidget *parent, const QString &proposed);

// The Save as Template dialog: the typed name, empty when cancelled.
QString showTemplateDialog(QWidget *parent, const QStringList &names);

// Writes bytes to a new file beside fileName and renames it into place, so
// a failure leaves the old file whole. Throws with the file system's message.
void writeFileInPlace(const QString &fileName, const QByteArray &bytes);

// Copies the file to the same name with the extension ".BAK", unless that
// backup exists already (it keeps the older version) or there is no file.
void makeBackup(const QString &fileName);

// The extension as the file name ends: from the last dot of the name without
// its folder, dot included; empty when the name has no dot.
QString fileExtension(const QString &fileName);
