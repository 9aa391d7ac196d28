#pragma once

// What opening and saving puzzles ask of the user and of the file system.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "gridwright/core/savefile.h"

class QComboBox;
class QFileDialog;
class QWidget;

// Whether a puzzle's file name is still the one it was given when made, so
// that it has never been saved.
bool isNeverSavedName(const QString &fileName);

// The Open dialog with its "Open with settings from:" choice of "Itself" or
// a template of the main window. False when cancelled.
bool showOpenDialog(QWidget *parent, QString &fileName, QString &templateName);
// The Open dialog, not yet shown; combo receives its template choice.
QFileDialog *makeOpenDialog(QWidget *parent, const QStringList &templateNames, QComboBox *&combo);

// The Save As dialog: the chosen file, empty when cancelled.
QString showSaveDialog(QWidget *parent, const QString &proposed);
QFileDialog *makeSaveDialog(QWidget *parent, const QString &proposed);
