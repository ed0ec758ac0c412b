// The page sequencer: the current sequence number, the Back stack of pages left behind, the run's state
// bag and the services its pages reach the outside through. It decides nothing: each page names its
// successor. One per process; main thread only.
#pragma once

#include <torvane/ZULBaseViewController.h>
#include <torvane/ZULSequenceCaches.h>
#include <torvane/ZULServices.h>

#include <cstddef>
#include <memory>
#include <vector>

class ZULSequenceManager {
public:
    ZULSequenceManager();

    // The sequencer of the process, made on first use (thread-safe).
    static std::shared_ptr<ZULSequenceManager> sharedManager();

    unsigned currentSequence() const { return m_currentSequence; }
    void setCurrentSequence(unsigned sequence) { m_currentSequence = sequence; }
    // A new page for the current sequence, nullptr for a number without a page.
    std::shared_ptr<ZULBaseViewController> currentViewController() const;

    // Keeps the page on the Back stack when it allows stashing; otherwise nothing.
    void pushViewController(const std::shared_ptr<ZULBaseViewController>& page);
    // The top page, taken off, its sequence made current; nullptr and sequence 0 with an empty stack.
    std::shared_ptr<ZULBaseViewController> popViewController();
    // The top page's sequence, 0 with an empty stack.
    unsigned previousSequence() const;
    std::size_t stashedCount() const { return m_stashed.size(); }

    ZULSequenceCaches& sequenceCaches() { return *m_caches; }
    const std::shared_ptr<ZULSequenceCaches>& sharedSequenceCaches() const { return m_caches; }
    ZULServices& services() { return m_services; }

private:
    unsigned m_currentSequence = 0;
    std::vector<std::shared_ptr<ZULBaseViewController>> m_stashed;
    std::shared_ptr<ZULSequenceCaches> m_caches;
    ZULServices m_services;
};
