// The large-format print-setting pane.
#pragma once

#include <calderin/CDRXV2LFPV2_PDEPanelObject.h>

class CDRXV2LFPV2_PrintSettingPanelObject : public CDRXV2LFPV2_PDEPanelObject { };
