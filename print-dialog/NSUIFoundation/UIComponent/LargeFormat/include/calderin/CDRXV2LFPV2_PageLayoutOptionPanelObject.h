// The large-format page-layout option pane.
#pragma once

#include <calderin/CDRXV2LFPV2_PDEPanelObject.h>

class CDRXV2LFPV2_PageLayoutOptionPanelObject : public CDRXV2LFPV2_PDEPanelObject { };
