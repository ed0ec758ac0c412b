// The colour-management pane. Its own settings, views and handlers come with the colour-management panes; until then it
// is the base pane.
#pragma once

#include <calderin/CDRXV2PDEPanelObject.h>

class CDRXV2ColorManagementPanelObject : public CDRXV2PDEPanelObject { };
