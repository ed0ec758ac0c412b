#include <torvane/ZULSequenceManager.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULPageRegistry.h>

#include <platform/core/SharedSlot.h>

namespace {

std::shared_ptr<ZULSequenceManager> madeSequencer()
{
    return platform::SharedSlot<ZULSequenceManager>::current()->made();
}

} // namespace

ZULSequenceManager::ZULSequenceManager()
    : m_caches(std::make_shared<ZULSequenceCaches>())
{
}

std::shared_ptr<ZULSequenceManager> ZULSequenceManager::sharedManager()
{
    return platform::SharedSlot<ZULSequenceManager>::current()->get([] {
        // The test-mode settings and the resource tree ask the sequencer for what it holds.
        QBDebugObjectExtension::setCurrentSequenceProvider([]() -> std::int64_t {
            auto sequencer = madeSequencer();
            return sequencer ? static_cast<std::int64_t>(sequencer->currentSequence()) : -1;
        });
        ZULCDResourceManager::setWAC2FoundProvider([] {
            auto sequencer = madeSequencer();
            return sequencer && sequencer->sequenceCaches().isWAC2Found;
        });
        return std::make_shared<ZULSequenceManager>();
    });
}

std::shared_ptr<ZULBaseViewController> ZULSequenceManager::currentViewController() const
{
    return ZULPageRegistry::makePage(m_currentSequence);
}

void ZULSequenceManager::pushViewController(const std::shared_ptr<ZULBaseViewController>& page)
{
    if (page && page->canStashViewController())
        m_stashed.push_back(page);
}

std::shared_ptr<ZULBaseViewController> ZULSequenceManager::popViewController()
{
    if (m_stashed.empty()) {
        m_currentSequence = 0;
        return nullptr;
    }
    auto page = m_stashed.back();
    m_stashed.pop_back();
    m_currentSequence = page->sequence();
    return page;
}

unsigned ZULSequenceManager::previousSequence() const
{
    return m_stashed.empty() ? 0 : m_stashed.back()->sequence();
}
