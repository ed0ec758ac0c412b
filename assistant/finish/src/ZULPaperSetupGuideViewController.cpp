/*
 * Adds to the panel guide that it is skipped without HTML or pages.
 */
#include <finish/ZULPaperSetupGuideViewController.h>

#include <torvane/ZULSequenceManager.h>

bool ZULPaperSetupGuideViewController::isSkipView()
{
    return ZULPanelGuidePage::isSkipView() || htmlPrefixPath().empty() || pageIndexSet().empty();
}

bool ZULPaperSetupGuideViewController::canGoPrevious()
{
    // Past the first page, back stays within the guide; on the first it needs previous sequence
    // 57.
    if (!pageIndexSet().empty() && pageIndex() != *pageIndexSet().begin())
        return true;
    return ZULSequenceManager::sharedManager()->previousSequence() == 57;
}
