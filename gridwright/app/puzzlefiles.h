#pragma once

// What opening and saving puzzles ask of the user and of the file system.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "gridwright/core/savefile.h"

#include "platform/abort.h"
#include "platform/error.h"
#include "platform/regularfile.h"

#include <exception>
#include <optional>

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

// A file the opening refused after saying why in a box of its own (a
// damaged puzzle, one of another kind): the reason goes on with the abort.
// fileName is the file refused when it is not the one asked for (the
// template that stands for an empty puzzle, say), empty when it is.
class ERefusedFile : public platform::SilentAbort
{
public:
    explicit ERefusedFile(const QString &reason, const QString &fileName = QString())
        : m_reason(reason), m_fileName(fileName)
    {
    }
    const QString &reason() const { return m_reason; }
    // The reason, after the file's name when that is not the one asked for.
    QString described() const;

private:
    QString m_reason;
    QString m_fileName;
};

// Why a puzzle named on the command line or by a control request did not
// open: "Couldn't open " and the name as it was asked for, then why. The box
// leaves out a reason the opening has shown in a box of its own already;
// the answer to a request always carries it. Empty when the file opened.
struct CouldNotOpen
{
    CouldNotOpen() = default;
    explicit CouldNotOpen(const QString &message) : shown(message), answer(message) { }
    CouldNotOpen(const QString &shown, const QString &answer) : shown(shown), answer(answer) { }
    bool isEmpty() const { return answer.isEmpty(); }

    QString shown;
    QString answer;
};
CouldNotOpen couldNotOpenMessage(const QString &name, const std::exception &failure);

// Where the name leads, every link followed: the file's full path without
// links or "..", or for a name of no file, where a file made under it would
// be. Empty when its folder is not there, or the links go round.
QString filePlace(const QString &name);

// What a puzzle window last read from its file or wrote to it, so that a
// save can tell whether someone else has written the file since, and
// which file that was, so that the window is found by the file, not by a
// name that may lead elsewhere by now.
class SeenFileContents
{
public:
    // name is the name the file was read or written under.
    void note(const QByteArray &bytes, std::optional<platform::FileIdentity> file,
              const QString &name);
    // Whether the name leads to the file read or written last.
    bool isFile(const QString &name) const;
    // Whether the name leads to that file, or to where it was when it was
    // read or written (links followed then and now): a file another program
    // put in its place, or none at all, is still the window's own.
    bool standsFor(const QString &name) const;
    // Whether the name leads to another file than the one read or written
    // last, found elsewhere (a link pointed at another file, say). A new
    // file put in that one's place, as another program's save does, is no
    // other file but a change of it; neither is a name that leads nowhere or
    // to no regular file.
    bool leadsElsewhere(const QString &name) const;
    // Whether the file holds other bytes now. Nothing seen yet, a file that
    // is gone and a name that is no regular file count as unchanged: there
    // is nothing to keep, and the save says what is wrong with the name. A
    // file that cannot be read counts as changed.
    bool changedOnDisk(const QString &fileName) const;

private:
    qint64 m_size = -1;
    QByteArray m_digest;
    std::optional<platform::FileIdentity> m_file;
    // Where that file was, every link followed.
    QString m_place;
};

// The Open dialog with its "Open with settings from:" choice of "Itself" or
// a template of the main window. False when cancelled.
bool showOpenDialog(QWidget *parent, QString &fileName, QString &templateName);
// The Open dialog, not yet shown; combo receives its template choice.
QFileDialog *makeOpenDialog(QWidget *parent, const QStringList &templateNames, QComboBox *&combo);

// The Save As dialog: the chosen file, empty when cancelled.
QString showSaveDialog(QWidget *parent, const QString &proposed);
QFileDialog *makeSaveDialog(QWidget *parent, const QString &proposed);
