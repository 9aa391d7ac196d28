/*
 * Maps each help context to its page's file name; a value outside the enum, such as a cast number,
 * falls through to the index page.
 */
#include "help.h"

#include <QString>

QString helpPage(LetterloomHelp context)
{
    switch (context) {
    case LetterloomHelp::WordListEditor:
        return QStringLiteral("editor.html");
    case LetterloomHelp::WordTransfer:
        return QStringLiteral("transfer.html");
    case LetterloomHelp::PrintPreview:
        return QStringLiteral("preview.html");
    case LetterloomHelp::TechnicalSupport:
        return QStringLiteral("support.html");
    }
    return QStringLiteral("index.html");
}
