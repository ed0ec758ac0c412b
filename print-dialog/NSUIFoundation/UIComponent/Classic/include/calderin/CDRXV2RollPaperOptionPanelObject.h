// The roll-paper option pane. Its own settings, views and handlers come with the classic panes; until then it is the
// base pane.
#pragma once

#include <calderin/CDRXV2PDEPanelObject.h>

class CDRXV2RollPaperOptionPanelObject : public CDRXV2PDEPanelObject { };
