#pragma once

// The generated classes of every form, for code (tests among it) that drives
// the windows' controls from outside ll_gui.
#include "ui_aboutform.h"
#include "ui_addtodatabase.h"
#include "ui_createnewlist.h"
#include "ui_customwordlisteditor.h"
#include "ui_databaseeditor.h"
#include "ui_lqm.h"
#include "ui_lqtitlepage.h"
#include "ui_pleasewait.h"
#include "ui_preview.h"
#include "ui_printoptions.h"
#include "ui_welcome.h"
