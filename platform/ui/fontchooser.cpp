/*
 * Builds a font dialog that edits a QFont together with a colour and a character set, each kept in
 * its own widget. The caller fills it with setCurrentFont, setCharSet and setColor, and may call
 * setSizeRange to show the size row, which is otherwise hidden and unused; currentFont, charSet
 * and color read the widgets back. The Apply button emits applied with those values without
 * closing the dialog. withSizeOf copies only the size of one font onto another.
 */
#include "fontchooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// The colours a font may take, as the system's font dialog offers them.
const struct
{
    const char *name;
    QRgb rgb;
} BasicColors[] = {
    { "Black", 0x000000 },  { "Maroon", 0x800000 },  { "Green", 0x008000 }, { "Olive", 0x808000 },
    { "Navy", 0x000080 },   { "Purple", 0x800080 },  { "Teal", 0x008080 },  { "Gray", 0x808080 },
    { "Silver", 0xC0C0C0 }, { "Red", 0xFF0000 },     { "Lime", 0x00FF00 },  { "Yellow", 0xFFFF00 },
    { "Blue", 0x0000FF },   { "Fuchsia", 0xFF00FF }, { "Aqua", 0x00FFFF },  { "White", 0xFFFFFF },
};

struct CharSetName
{
    int charSet;
    const char *caption;
};

// The character sets of word lists, in order; the captions those of their
// dialog.
const CharSetName OfferedCharSets[] = {
    { 0, "ANSI" },       { 161, "Greek" },  { 162, "Turkish" }, { 238, "East European" },
    { 204, "Cyrillic" }, { 186, "Baltic" },
};

// The colour itself is the item's data, which setColor looks up and color reads back; the swatch
// is only its icon.
void addColor(QComboBox *box, const QString &name, const QColor &color)
{
    QPixmap swatch(16, 12);
    swatch.fill(color);
    box->addItem(QIcon(swatch), name, color);
}

} // namespace

FontChooser::FontChooser(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Font"));
    m_face = new QFontComboBox(this);
    m_face->setFontFilters(QFontComboBox::ScalableFonts);
    m_face->setEditable(false);
    m_bold = new QCheckBox(QStringLiteral("&Bold"), this);
    m_italic = new QCheckBox(QStringLiteral("&Italic"), this);
    m_underline = new QCheckBox(QStringLiteral("&Underline"), this);
    m_strikeOut = new QCheckBox(QStringLiteral("Stri&keout"), this);

    m_size = new QSpinBox(this);
    m_size->setObjectName(QStringLiteral("SizeBox"));
    m_size->setSuffix(QStringLiteral(" pt"));
    m_charSet = new QComboBox(this);
    m_charSet->setObjectName(QStringLiteral("CharSetBox"));
    for (const CharSetName &set : OfferedCharSets)
        m_charSet->addItem(QString::fromLatin1(set.caption), set.charSet);

    m_form = new QFormLayout;
    m_form->addRow(QStringLiteral("&Font:"), m_face);
    m_form->addRow(QStringLiteral("&Size:"), m_size);
    // The size row stays hidden until setSizeRange, and until then currentFont leaves the size
    // alone.
    m_form->setRowVisible(m_size, false);
    m_form->addRow(QStringLiteral("Sc&ript:"), m_charSet);
    auto *style = new QGroupBox(QStringLiteral("Style"), this);
    auto *styleLayout = new QVBoxLayout(style);
    styleLayout->addWidget(m_bold);
    styleLayout->addWidget(m_italic);
    auto *effects = new QGroupBox(QStringLiteral("Effects"), this);
    auto *effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(m_underline);
    effectsLayout->addWidget(m_strikeOut);
    m_color = new QComboBox(this);
    m_color->setObjectName(QStringLiteral("ColorBox"));
    for (const auto &basic : BasicColors)
        addColor(m_color, QString::fromLatin1(basic.name), QColor(basic.rgb));
    auto *colorLabel = new QLabel(QStringLiteral("&Color:"), effects);
    colorLabel->setBuddy(m_color);
    effectsLayout->addWidget(colorLabel);
    effectsLayout->addWidget(m_color);

    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_apply = buttons->button(QDialogButtonBox::Apply);
    // Apply reports the values as they stand without closing the dialog, so it can be pressed more
    // than once.
    connect(m_apply, &QPushButton::clicked, this, [this] { emit applied(currentFont(), color()); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addWidget(style);
    layout->addWidget(effects);
    layout->addWidget(buttons);
}

void FontChooser::setCurrentFont(const QFont &font)
{
    m_font = font;
    m_face->setCurrentFont(font);
    // The family the box shows for the font, which can differ from the font's own; currentFont
    // compares against it to tell whether another face was picked.
    m_shownFamily = m_face->currentFont().family();
    m_bold->setChecked(font.bold());
    m_italic->setChecked(font.italic());
    m_underline->setChecked(font.underline());
    m_strikeOut->setChecked(font.strikeOut());
    // A font sized in pixels has no point size (-1) and leaves the box as it was; a size outside
    // the box's range is clamped to it.
    if (font.pointSize() > 0)
        m_size->setValue(std::clamp(font.pointSize(), m_size->minimum(), m_size->maximum()));
}

QFont FontChooser::currentFont() const
{
    QFont font = m_font;
    // A font this system lacks keeps its name until another face is chosen:
    // puzzles go between systems.
    if (m_face->currentFont().family() != m_shownFamily)
        font.setFamily(m_face->currentFont().family());
    font.setBold(m_bold->isChecked());
    font.setItalic(m_italic->isChecked());
    font.setUnderline(m_underline->isChecked());
    font.setStrikeOut(m_strikeOut->isChecked());
    // Without setSizeRange the size of the font passed in is kept as it was, pixel size included.
    if (m_withSize)
        font.setPointSize(m_size->value());
    return font;
}

void FontChooser::setCharSet(int charSet)
{
    // Example: 162 is found as Turkish; 128 is not offered, so it is added at the end as
    // "Character set 128", and a later unoffered set replaces that entry.
    int index = m_charSet->findData(charSet);
    if (index < 0) {
        // A set of the font's own: only one at a time.
        if (m_charSet->count() > int(std::size(OfferedCharSets)))
            m_charSet->removeItem(m_charSet->count() - 1);
        m_charSet->addItem(charSetCaption(charSet), charSet);
        index = m_charSet->count() - 1;
    }
    m_charSet->setCurrentIndex(index);
}

int FontChooser::charSet() const
{
    // Reads the set's number stored as item data, not its caption.
    return m_charSet->currentData().toInt();
}

void FontChooser::setSizeRange(int minimum, int maximum)
{
    m_size->setRange(minimum, maximum);
    // The size of the font last set is clamped into the new range, so a font with no point size
    // (-1) starts at the minimum.
    m_size->setValue(std::clamp(m_font.pointSize(), minimum, maximum));
    m_withSize = true;
    m_form->setRowVisible(m_size, true);
}

void FontChooser::setApplyVisible(bool visible)
{
    m_apply->setVisible(visible);
}

QString FontChooser::charSetCaption(int charSet)
{
    for (const CharSetName &set : OfferedCharSets) {
        if (set.charSet == charSet)
            return QString::fromLatin1(set.caption);
    }
    // A set not offered is named by its number.
    return QStringLiteral("Character set %1").arg(charSet);
}

void FontChooser::setColor(const QColor &color)
{
    // An invalid colour shows as black; converting to RGB lets a colour given in another spec
    // match the basic entry of the same value, since item data is compared as QColor.
    const QColor shown = color.isValid() ? color.toRgb() : QColor(Qt::black);
    int index = m_color->findData(shown);
    if (index < 0) {
        // Only one colour of the font's own at a time.
        if (m_color->count() > int(std::size(BasicColors)))
            m_color->removeItem(m_color->count() - 1);
        addColor(m_color, QStringLiteral("Custom"), shown);
        index = m_color->count() - 1;
    }
    m_color->setCurrentIndex(index);
}

QColor FontChooser::color() const
{
    return m_color->currentData().value<QColor>();
}

QFont withSizeOf(QFont font, const QFont &sizeSource)
{
    // Example: a source at 14 pixels gives the font pixel size 14, and one at 10.5 points gives
    // point size 10.5; the family and styles of font stay.
    if (sizeSource.pixelSize() > 0)
        font.setPixelSize(sizeSource.pixelSize());
    else
        font.setPointSizeF(sizeSource.pointSizeF());
    return font;
}
