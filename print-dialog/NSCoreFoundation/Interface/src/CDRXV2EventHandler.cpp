/*
 * Accepts every control click without acting on it and reports success.
 */
#include <calderin/CDRXV2EventHandler.h>

OSStatus CDRXV2EventHandler::onControlClicked(CDRXV2Control*, CDRXV2DataArray*)
{
    return kDRXNoErr;
}
