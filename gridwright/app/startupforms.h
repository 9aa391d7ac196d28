#pragma once

// Creates the dialogs that live for the whole run, in their start-up order,
// after the main window.
void createStartupForms();
