#pragma once

// The colour picker of the preferences, square and grid property dialogs:
// the 16 basic colours, optionally "Default" and "None", each drawn with a
// swatch. Forms may change the entries through OnGetColorNum and OnGetColor.

#include "gridwright/core/cwtypes.h"

#include <QComboBox>
#include <QStyle>

#include <functional>

class TColorComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TColorComboBox(QWidget *parent = nullptr);

    bool ShowNone() const { return m_showNone; }
    void SetShowNone(bool show);
    bool ShowDefault() const { return m_showDefault; }
    void SetShowDefault(bool show);

    TColor SelectedColor() const { return m_selectedColor; }
    // Selects the last entry of that colour, else the last of the same
    // red-green-blue value, else none.
    void SetSelectedColor(TColor color);

    // Width of the swatch in pixels; 0 draws none.
    int PictureWidth() const { return m_pictureWidth < 0 ? 32 : m_pictureWidth; }
    void SetPictureWidth(int width);

    // What the "Default" entry paints.
    TColor DefaultColor() const { return m_defaultColor; }
    void SetDefaultColor(TColor color);

    // The colour of an entry.
    TColor EntryColor(int index) const;

    // Set these, then call rebuildItems (as loading the form does).
    std::function<void(TColorComboBox *sender, int &count)> OnGetColorNum;
    std::function<void(TColorComboBox *sender, int index, TColor &color, QString &colorName)>
        OnGetColor;
    // The form's own drawing of an entry, after the box has drawn it.
    std::function<void(TColorComboBox *sender, QPainter *painter, int index, const QRect &rect,
                       QStyle::State state)>
        OnDrawItem;

    void rebuildItems();
    // Draws entry index into rect as both the list and the closed box show it.
    void drawEntry(QPainter *painter, int index, const QRect &rect, QStyle::State state);

signals:
    // The user chose an entry.
    void selectedColorChanged(TColor color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TColor Colours[18];
    bool m_showNone = false;
    bool m_showDefault = false;
    TColor m_selectedColor = 0;
    int m_pictureWidth = 32;
    TColor m_defaultColor = clNone;
};
