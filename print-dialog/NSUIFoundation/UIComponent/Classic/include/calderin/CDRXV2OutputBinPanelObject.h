// The output-bin pane. Its own settings, views and handlers come with the classic panes; until then it is the base
// pane.
#pragma once

#include <calderin/CDRXV2PDEPanelObject.h>

class CDRXV2OutputBinPanelObject : public CDRXV2PDEPanelObject { };
