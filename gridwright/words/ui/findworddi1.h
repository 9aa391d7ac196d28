#pragma once

#include "findworddi.h"

// The free-standing word finder: the found-words form turned into a search
// window of its own.
class TFindWordDi1 : public TFindWordDi
{
    Q_OBJECT

public:
    explicit TFindWordDi1(QWidget *parent = nullptr);
};

extern TFindWordDi1 *FindWordDi1;
