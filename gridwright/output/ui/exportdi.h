#pragma once

#include "gridwright/output/gridrender.h"

#include <QDialog>
#include <QString>

#include <memory>

class TGrid;

namespace Ui {
class TExportDi;
}

// "Export crossword": the puzzle's pictures for other programs, to the
// clipboard or to a ".WMF" or ".BMP" file. Made for one Export command.
class TExportDi : public QDialog
{
    Q_OBJECT

public:
    // baseName: the puzzle's file name with its folder, less its extension.
    TExportDi(TGrid &grid, const QString &baseName, QWidget *parent = nullptr);
    ~TExportDi() override;

    TPictureItem pictureItem() const;
    TPictureFormat pictureFormat() const;

    void DoPictCopy();
    void ExportPict();

    // Where the save dialog starts; it follows the last file saved.
    QString initialDir() const { return m_initialDir; }

private:
    std::unique_ptr<Ui::TExportDi> ui;
    TGrid &m_grid;
    QString m_baseName;
    QString m_initialDir;
};
