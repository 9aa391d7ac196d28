#pragma once

#include <QDialog>
#include <QFont>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QFormLayout;
class QPushButton;
class QSpinBox;

// A font chooser for the fonts of a puzzle: face, style, effects (the
// colour among them) and the script, that is the Windows character set the
// font's text is kept in. By default it offers no size (the grid's ratios
// size the letters) and has an Apply button that tries the choice out while
// the dialog stays open.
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
    // One of the character sets offered (those a word list may have), or a
    // set of the font's own, kept until another is chosen.
    void setCharSet(int charSet);
    int charSet() const;
    // Offers the size in points, from minimum to maximum.
    void setSizeRange(int minimum, int maximum);
    void setApplyVisible(bool visible);

    // How the chooser names a character set: its caption when offered,
    // else "Character set" and its number.
    static QString charSetCaption(int charSet);

signals:
    void applied(const QFont &font, const QColor &color);

private:
    QFontComboBox *m_face;
    QCheckBox *m_bold;
    QCheckBox *m_italic;
    QCheckBox *m_underline;
    QCheckBox *m_strikeOut;
    QComboBox *m_color;
    QComboBox *m_charSet;
    QSpinBox *m_size;
    QPushButton *m_apply;
    QFormLayout *m_form;
    bool m_withSize = false;
    QFont m_font;
    // What the face box showed for m_font: the face this system has in
    // place of one it lacks, which is no choice of the user's.
    QString m_shownFamily;
};

// font with the size of sizeSource, whether that is given in points or pixels.
QFont withSizeOf(QFont font, const QFont &sizeSource);
