#include <updraft/QBCenExtension.h>

#include <tessel/QBDebugObject.h>

bool QBCenExtension::isStagingAccess()
{
    auto settings = QBDebugObject::sharedObject();
    return settings && settings->isDebugMode() && settings->objectForKey("StagingAccess").toBoolean(false);
}
