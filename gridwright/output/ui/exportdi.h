#pragma once

#include "gridwright/output/exportformats.h"
#include "gridwright/output/gridrender.h"

#include <QDialog>
#include <QString>

#include <memory>

class TGrid;

namespace Ui {
class TExportDi;
}

// "Export crossword": the puzzle for other programs, to the clipboard or to
// a file: a rich-text document with pictures and lists, a ".WMF" or ".BMP"
// picture, plain text, and the web crossword applet's text. Made for one
// Export command.
class TExportDi : public QDialog
{
    Q_OBJECT

public:
    // baseName: the puzzle's file name with its folder, less its extension.
    TExportDi(TGrid &grid, const QString &baseName, QWidget *parent = nullptr);
    ~TExportDi() override;

    // What stands in the lists for a word without a clue.
    void setNoClueText(const QString &text) { m_noClueText = text; }

    // The choices of the tabs as they stand.
    TRtfExportOptions rtfOptions() const;
    TPictureItem pictureItem() const;
    TPictureFormat pictureFormat() const;
    TPlainTextOptions plainTextOptions() const;

    void ExportRTF();
    void CopyClipClick();
    void DoPictCopy();
    void ExportPict();
    void ExportText();
    void CopyText();
    // The applet export.
    void Button7Click();

    // Where the save dialog starts; it follows the last file saved.
    QString initialDir() const { return m_initialDir; }

private:
    // The save dialog for a file of the base name with the extension (".RTF"
    // and the like); the chosen name, or an empty one when cancelled.
    QString chooseSaveFile(const QString &extension, const QString &filter);
    void TextSolClick();

    std::unique_ptr<Ui::TExportDi> ui;
    TGrid &m_grid;
    QString m_baseName;
    QString m_initialDir;
    QString m_noClueText = QStringLiteral("No Clue");
};
