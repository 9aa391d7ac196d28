#pragma once

// Reading back the rich text we write with the outside readers that users
// paste it into: unrtf (always installed by the setup script) and pandoc
// (where installed). Each gives the document's text, with every run of
// white space made one blank, so that readers that lay tabs and paragraph
// marks out differently still compare.

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryFile>
#include <QTextDocument>

inline QString squeezed(QString text)
{
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

// What an outside program prints for the document, or a null string when
// the program is missing or fails.
inline QString runReader(const QString &program, const QStringList &arguments,
                         const QByteArray &rtf)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return {};
    QTemporaryFile file(QStringLiteral("XXXXXX.rtf"));
    if (!file.open() || file.write(rtf) != rtf.size() || !file.flush())
        return {};
    QProcess process;
    process.start(path, QStringList(arguments) << file.fileName());
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// unrtf's HTML keeps every character (its plain-text mode drops dashes and
// quotes it has no ASCII for); the HTML's text is what a reader shows.
// Pictures are not saved: unrtf would write them beside the test.
inline QString unrtfText(const QByteArray &rtf)
{
    const QString html = runReader(QStringLiteral("unrtf"),
                                   { QStringLiteral("--nopict"), QStringLiteral("--html") }, rtf);
    if (html.isNull())
        return {};
    QTextDocument document;
    document.setHtml(html);
    return squeezed(document.toPlainText());
}

inline bool havePandoc()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty();
}

inline QString pandocText(const QByteArray &rtf)
{
    const QString text = runReader(QStringLiteral("pandoc"),
                                   { QStringLiteral("-f"), QStringLiteral("rtf"),
                                     QStringLiteral("-t"), QStringLiteral("plain") },
                                   rtf);
    return text.isNull() ? text : squeezed(text);
}
