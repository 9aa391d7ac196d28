#pragma once

class QWidget;

// The program's manual: HTML pages shipped in the shared data folder.
// Context 0 opens the contents.
void showHelpContext(QWidget *parent, int context);
