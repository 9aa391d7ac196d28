#pragma once

#include <QChar>
#include <QString>

#include <string>

// A letter as the generators compare it: one upper-cased byte of the list's
// code page, so that letter case is ignored and no case mapping changes a
// word's length. A character the code page lacks becomes '?'.
unsigned char gridLetter(QChar ch);
// Every character of text as gridLetter gives it.
std::string gridLetters(const QString &text);
// The capital of ch in the list's code page, as the sheets print it.
QChar capitalLetter(QChar ch);
