/*
 * Prepares the start of the page sequence and chooses the page that follows. In both steps a debug
 * setting of zero or more takes precedence over the normal behaviour.
 */
#include <torvane/ZULInitialViewController.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULAppManager.h>
#include <torvane/ZULSequenceManager.h>

void ZULInitialViewController::initializeViewController()
{
    ZULBaseViewController::initializeViewController();
    auto settings = QBDebugObjectExtension::shared();
    auto operation = settings.operation(0);
    // A negative operation means none is set; cast to unsigned, -1 would become a huge connection
    // type.
    if (operation >= 0)
        ZULSequenceManager::sharedManager()->sequenceCaches().connectionType = static_cast<unsigned>(operation);
}

unsigned ZULInitialViewController::nextSequence()
{
    auto result = QBDebugObjectExtension::shared().result(0);
    if (result >= 0)
        return static_cast<unsigned>(result);
    auto application = ZULAppManager::sharedManager();
    if (application->isHalvernMode())
        return application->firstSequenceOfHalvernMode();
    return 3;
}
