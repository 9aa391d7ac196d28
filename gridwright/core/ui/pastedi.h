#pragma once

#include "gridwright/core/pasteimage.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TPasteDi;
}

// The picture dialog: where a picture lies, how it is shown, its border and
// its arrow. OK accepts, Cancel rejects, Delete (only while editing an
// existing picture) ends with DeleteResult.
class TPasteDi : public QDialog
{
    Q_OBJECT

public:
    static constexpr int DeleteResult = 2;

    explicit TPasteDi(QWidget *parent = nullptr);
    ~TPasteDi() override;

    // Sets the largest values first, then the values.
    void setPlacement(const TImagePlacement &placement);
    TImagePlacement placement() const;
    // What the dialog places: the caption says so, and only an existing
    // picture can be deleted.
    enum Purpose { PastePicture, InsertFile, EditPicture };
    void setPurpose(Purpose purpose);

    // Dialog rules: the width follows the room right of the left square,
    // the arrow square stays inside the picture.
    void DoChange();
    void DoChangeTop();
    void WidthSqChange();
    void HeightSqChange();
    // OK: an arrow must start on the picture's edge, else the dialog says
    // so and stays open.
    void Button1Click();

private:
    std::unique_ptr<Ui::TPasteDi> ui;
};
