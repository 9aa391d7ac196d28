#include "fontchooser.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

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

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Font:"), m_face);
    auto *style = new QGroupBox(QStringLiteral("Style"), this);
    auto *styleLayout = new QVBoxLayout(style);
    styleLayout->addWidget(m_bold);
    styleLayout->addWidget(m_italic);
    auto *effects = new QGroupBox(QStringLiteral("Effects"), this);
    auto *effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(m_underline);
    effectsLayout->addWidget(m_strikeOut);

    auto *buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            [this] { emit applied(currentFont()); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(style);
    layout->addWidget(effects);
    layout->addWidget(buttons);
}

void FontChooser::setCurrentFont(const QFont &font)
{
    m_font = font;
    m_face->setCurrentFont(font);
    m_bold->setChecked(font.bold());
    m_italic->setChecked(font.italic());
    m_underline->setChecked(font.underline());
    m_strikeOut->setChecked(font.strikeOut());
}

QFont FontChooser::currentFont() const
{
    QFont font = m_font;
    font.setFamily(m_face->currentFont().family());
    font.setBold(m_bold->isChecked());
    font.setItalic(m_italic->isChecked());
    font.setUnderline(m_underline->isChecked());
    font.setStrikeOut(m_strikeOut->isChecked());
    return font;
}

QFont withSizeOf(QFont font, const QFont &sizeSource)
{
    if (sizeSource.pixelSize() > 0)
        font.setPixelSize(sizeSource.pixelSize());
    else
        font.setPointSizeF(sizeSource.pointSizeF());
    return font;
}
