#pragma once

#include "letterloom/core/pagecomposer.h"

#include <QProcess>
#include <QStringList>

#include <memory>

// A reference device with round numbers: every character is 10 twips wide
// per point of the font (120 at 12 points), a line is 20 twips high per
// point (240 at 12 points). Layouts on it can be worked out by hand.
class GridMeasure : public TextMeasure
{
public:
    double width(const SheetFont &font, const QString &text) const override
    {
        return double(text.size()) * font.size * 10;
    }
    double lineHeight(const SheetFont &font) const override { return font.size * 20.0; }
};

inline std::shared_ptr<const TextMeasure> gridMeasure()
{
    return std::make_shared<GridMeasure>();
}

// Runs a program and returns what it wrote, or a null array when it could
// not be run or failed.
inline QByteArray runTool(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return QByteArray();
    QByteArray out = process.readAllStandardOutput();
    return out.isNull() ? QByteArray("") : out;
}

// The page count pdfinfo reads from a PDF file, or -1.
inline int pdfPageCount(const QString &path)
{
    const QByteArray info = runTool(QStringLiteral("pdfinfo"), { path });
    for (const QByteArray &line : info.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The text pdftotext reads from a PDF file, pages in order.
inline QString pdfText(const QString &path)
{
    return QString::fromUtf8(runTool(QStringLiteral("pdftotext"), { path, QStringLiteral("-") }));
}
