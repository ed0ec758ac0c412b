// The plug-in's code: the print dialog makes its principal object through this factory.
#include <calderin/CDRXV2PDEInterface.h>

#include <platform/core/Bundle.h>

SUITE_EXPORT_PRINCIPAL_CLASSES(CDRXV2PDEInterface)
