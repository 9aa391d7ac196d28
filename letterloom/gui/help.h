#pragma once

class QString;

// The help contexts that Letterloom's windows ask for.
enum class LetterloomHelp {
    WordListEditor = 4,
    WordTransfer = 5,
    PrintPreview = 6,
    TechnicalSupport = 22,
};

// The file name of context's page in Letterloom's manual.
QString helpPage(LetterloomHelp context);
