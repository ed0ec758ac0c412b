/*
 * Lends band-sized layers and takes them back for reuse, so that a band need not create its own.
 * Take hands out a free layer of the exact size, else makes one while the count is below the most,
 * else sleeps until GiveBack, SetMost or Wake signals. The count covers free layers, lent ones and
 * those being made, all under one lock.
 */
#include <driver/filter/raster/BandLayerPool.h>

#include <algorithm>
#include <new>

std::unique_ptr<BandLayerPool::Layer> BandLayerPool::Make(std::uint32_t width, std::uint32_t rows, const CCGContext& reference,
    DriverStatus* status)
{
    auto layer = std::unique_ptr<Layer>(new (std::nothrow) Layer);
    if (!layer) {
        *status = kDriverMemFullErr;
        return nullptr;
    }
    layer->width = width;
    layer->rows = rows;
    *status = layer->layer.Create(reference, float(width), float(rows), nullptr);
    if (*status == kDriverNoErr)
        *status = layer->layer.GetContext(&layer->context);
    if (*status == kDriverNoErr)
        *status = layer->context.SetShouldAntialias(0);
    return *status == kDriverNoErr ? std::move(layer) : nullptr;
}

std::unique_ptr<BandLayerPool::Layer> BandLayerPool::Take(std::uint32_t width, std::uint32_t rows, const CCGContext& reference,
    const std::function<bool()>& stopWaiting, DriverStatus* status)
{
    *status = kDriverNoErr;
    std::unique_lock lock(m_lock);
    for (;;) {
        const auto same = std::find_if(m_free.begin(), m_free.end(), [&](const auto& layer) { return layer->width == width && layer->rows == rows; });
        if (same != m_free.end()) {
            std::unique_ptr<Layer> layer = std::move(*same);
            m_free.erase(same);
            lock.unlock();
            // A layer drawn before starts transparent again, as a new one would, and known to be clear,
            // so a recording is replayed straight into it.
            layer->layer.Clear();
            return layer;
        }
        // At the limit with only other sizes free, one of those is dropped to make room for the
        // size asked for.
        if (m_count >= m_most && !m_free.empty()) {
            m_free.pop_back();
            --m_count;
        }
        if (m_count < m_most) {
            // Counted before the lock is released, so that concurrent takers cannot exceed the
            // limit while Make runs; a failure gives the place back.
            ++m_count;
            lock.unlock();
            std::unique_ptr<Layer> layer = Make(width, rows, reference, status);
            if (!layer) {
                std::lock_guard undo(m_lock);
                --m_count;
                m_returned.notify_all();
            }
            return layer;
        }
        // Runs under the lock, so it must not call into the pool. A null return here leaves the
        // status at kDriverNoErr, unlike a failed Make.
        if (stopWaiting())
            return nullptr;
        m_returned.wait(lock);
    }
}

void BandLayerPool::GiveBack(std::unique_ptr<Layer> layer)
{
    if (!layer)
        return;
    {
        std::lock_guard lock(m_lock);
        // After the most drops from 5 to 3 with five lent, the first two returned are destroyed
        // and the rest kept.
        if (m_count > m_most)
            --m_count;
        else
            m_free.push_back(std::move(layer));
    }
    // A layer beyond the most is unmapped outside the lock.
    layer.reset();
    m_returned.notify_all();
}

void BandLayerPool::SetMost(unsigned most)
{
    std::vector<std::unique_ptr<Layer>> beyond;
    {
        std::lock_guard lock(m_lock);
        m_most = std::max(most, 1u);
        while (m_count > m_most && !m_free.empty()) {
            beyond.push_back(std::move(m_free.back()));
            m_free.pop_back();
            --m_count;
        }
    }
    m_returned.notify_all();
}

void BandLayerPool::Wake()
{
    // Taking the lock keeps the signal from falling between a taker's stopWaiting check and its
    // wait.
    std::lock_guard lock(m_lock);
    m_returned.notify_all();
}

unsigned BandLayerPool::Count() const
{
    std::lock_guard lock(m_lock);
    return m_count;
}
