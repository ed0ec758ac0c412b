// The large-format extension-setting pane.
#pragma once

#include <calderin/CDRXV2LFPV2_PDEPanelObject.h>

class CDRXV2LFPV2_ExtensionSettingPanelObject : public CDRXV2LFPV2_PDEPanelObject { };
