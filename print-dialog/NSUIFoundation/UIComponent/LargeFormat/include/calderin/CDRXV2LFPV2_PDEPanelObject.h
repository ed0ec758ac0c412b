// Base of the large-format pane objects. Its own type, kind, view, summary and printer-status handling come with the
// large-format panes.
#pragma once

#include <calderin/CDRXV2PDEPanelObject.h>

class CDRXV2LFPV2_PDEPanelObject : public CDRXV2PDEPanelObject { };
