#include "definitionbox.h"

#include "letterloom/core/pagecomposer.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>

namespace {

// A validator may rewrite what is typed or pasted: the breaks become blanks
// and the cursor stays after what came in.
class OneLineValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        pos = int(asOneParagraph(input.left(pos)).size());
        input = asOneParagraph(input);
        return Acceptable;
    }
};

} // namespace

void keepOnOneLine(QPlainTextEdit *box)
{
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] {
        // Every break reads as "\n" here and is one character of the
        // document, as a blank is, so the cursor keeps its place.
        const QString text = box->toPlainText();
        if (!text.contains(QLatin1Char('\n')))
            return;
        // One edit block, so the box reports one change.
        QTextCursor cursor(box->document());
        cursor.beginEditBlock();
        for (qsizetype at = text.indexOf(QLatin1Char('\n')); at >= 0;
             at = text.indexOf(QLatin1Char('\n'), at + 1)) {
            cursor.setPosition(int(at));
            cursor.setPosition(int(at) + 1, QTextCursor::KeepAnchor);
            cursor.insertText(QStringLiteral(" "));
        }
        cursor.endEditBlock();
    });
}

void keepOnOneLine(QLineEdit *box)
{
    box->setValidator(new OneLineValidator(box));
}
