#pragma once

#include <QDialog>
#include <QFont>

class QCheckBox;
class QComboBox;
class QFontComboBox;

// A font chooser for the letters of a grid: face, style and effects (the
// colour among them), but no size (the grid's ratios decide that), and an
// Apply button that tries the choice out while the dialog stays open.
class FontChooser : public QDialog
{
    Q_OBJECT

public:
    explicit FontChooser(QWidget *parent = nullptr);

    void setCurrentFont(const QFont &font);
    QFont currentFont() const;
    // The letter colour: one of the sixteen basic colours, or the colour
    // given when it is none of them.
    void setColor(const QColor &color);
    QColor color() const;

signals:
    void applied(const QFont &font, const QColor &color);

private:
    QFontComboBox *m_face;
    QCheckBox *m_bold;
    QCheckBox *m_italic;
    QCheckBox *m_underline;
    QCheckBox *m_strikeOut;
    QComboBox *m_color;
    QFont m_font;
};

// font with the size of sizeSource, whether that is given in points or pixels.
QFont withSizeOf(QFont font, const QFont &sizeSource);
