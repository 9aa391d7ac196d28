#pragma once

#include <QString>

class QWidget;

// Asks for a clue database (".CDB") file, starting in the program's folder
// at fileName. With mayCreate a name that does not exist yet may be given,
// after the user agrees to create it. Empty when cancelled.
QString chooseClueDatabaseFile(QWidget *parent, const QString &title, const QString &fileName,
                               bool mayCreate);
