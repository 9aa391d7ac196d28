#include "findworddi1.h"

TFindWordDi1 *FindWordDi1 = nullptr;

TFindWordDi1::TFindWordDi1(QWidget *parent) : TFindWordDi(parent)
{
    setWindowTitle(QStringLiteral("Find Words"));
}
