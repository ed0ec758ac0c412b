#include <torvane/ZULSequenceManager.h>

#include <torvane/QBDebugObjectExtension.h>
#include <torvane/ZULCDResourceManager.h>
#include <torvane/ZULPageRegistry.h>

#include <mutex>

namespace {

std::mutex sharedMutex;
std::shared_ptr<ZULSequenceManager> sharedSequencer;

} // namespace

ZULSequenceManager::ZULSequenceManager()
    : m_caches(std::make_shared<ZULSequenceCaches>())
{
}

std::shared_ptr<ZULSequenceManager> ZULSequenceManager::sharedManager()
{
    std::lock_guard lock(sharedMutex);
    if (!sharedSequencer) {
        sharedSequencer = std::make_shared<ZULSequenceManager>();
        // The test-mode settings and the resource tree ask the sequencer for what it holds.
        std::weak_ptr<ZULSequenceManager> weak = sharedSequencer;
        QBDebugObjectExtension::setCurrentSequenceProvider([weak]() -> std::int64_t {
            auto sequencer = weak.lock();
            return sequencer ? static_cast<std::int64_t>(sequencer->currentSequence()) : -1;
        });
        ZULCDResourceManager::setWAC2FoundProvider([weak] {
            auto sequencer = weak.lock();
            return sequencer && sequencer->sequenceCaches().isWAC2Found;
        });
    }
    return sharedSequencer;
}

void ZULSequenceManager::resetSharedManager()
{
    std::lock_guard lock(sharedMutex);
    sharedSequencer.reset();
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
