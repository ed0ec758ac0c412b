// The halftoning handles of a page.
#include "HalftoneTeam.h"

#include <algorithm>
#include <cstring>

namespace printer_command {

namespace {

// Bytes past a line that the conversion kernels may read for the pixel after the last.
constexpr std::size_t kLinePadding = 64;

} // namespace

struct HalftoneTeam::Member {
    HalftoneHandle* handle = nullptr;
    ToneRecord tone;
    uint64_t calls = 0;            // calls since its last page end
    std::vector<uint8_t> nothing;  // the planes of the calls that only step the noise
    std::shared_ptr<platform::DispatchQueue> queue;
};

struct HalftoneTeam::Batch {
    std::vector<Pair> pairs;      // their rows in `lines`
    std::vector<uint8_t> lines;   // two padded lines a pair
    std::vector<uint8_t> planes;  // two lines of planes a pair
    std::vector<int32_t> statuses;
    unsigned runs = 0;
    platform::DispatchSemaphore done;  // signalled by each run
};

HalftoneTeam::HalftoneTeam(const HalftoneApi& api, uint32_t width, std::size_t stride, int inks)
    : m_api(api), m_width(width), m_stride(stride), m_inks(inks), m_lineBytes(std::size_t(width) * 4 + kLinePadding)
{
}

std::unique_ptr<HalftoneTeam> HalftoneTeam::create(const HalftoneApi& api, unsigned handles, uint32_t width,
    std::size_t stride, int inks, const Opener& open, int32_t* status)
{
    std::unique_ptr<HalftoneTeam> team(new HalftoneTeam(api, width, stride, inks));
    for (unsigned i = 0; i < std::max(handles, 1u); ++i) {
        auto member = std::make_unique<Member>();
        member->handle = open(member->tone, status);
        if (!member->handle)
            return nullptr;
        member->nothing.assign(stride * std::size_t(inks) * 2, 0);
        member->queue = platform::DispatchQueue::createConcurrent("halftone", 1);
        team->m_members.push_back(std::move(member));
    }
    *status = 0;
    return team;
}

HalftoneTeam::~HalftoneTeam()
{
    discard();
    for (auto& member : m_members) {
        member->queue.reset();
        if (member->handle && m_api.VemtEnd)
            m_api.VemtEnd(member->handle);
    }
}

void HalftoneTeam::run(Member& m, Batch& batch, uint64_t first, std::size_t begin, std::size_t end)
{
    const std::size_t planeBytes = m_stride * std::size_t(m_inks);
    uint8_t* none[2] = {m.nothing.data(), m.nothing.data() + planeBytes};
    for (std::size_t i = begin; i < end; ++i) {
        const Pair& pair = batch.pairs[i];
        const uint8_t* input[2] = {pair.rows[0], pair.rows[pair.lines == 2 ? 1 : 0]};
        // The calls of the other handles before this pair step this handle's noise, on no pixels.
        int32_t status = 0;
        for (const uint64_t call = first + i; m.calls < call && status == 0; ++m.calls)
            status = m_api.Halftone(m.handle, input, none, m_stride, 0, 0, 0, 1, pair.line, 0, nullptr);
        uint8_t* output[2] = {batch.planes.data() + i * 2 * planeBytes, batch.planes.data() + (i * 2 + 1) * planeBytes};
        if (status == 0) {
            std::memset(output[0], 0, 2 * planeBytes);
            status = m_api.Halftone(m.handle, input, output, m_stride, 0, m_width, 0, pair.lines, pair.line, 0, nullptr);
            ++m.calls;
        }
        batch.statuses[i] = status;
        if (status != 0)
            return;
    }
}

void HalftoneTeam::submit(const std::vector<Pair>& pairs)
{
    std::unique_ptr<Batch> batch;
    if (m_spare.empty()) {
        batch = std::make_unique<Batch>();
    } else {
        batch = std::move(m_spare.back());
        m_spare.pop_back();
    }
    const std::size_t count = pairs.size();
    // The padding after each line stays zero: rows fill only the line itself.
    if (batch->lines.size() < count * 2 * m_lineBytes)
        batch->lines.resize(count * 2 * m_lineBytes, 0);
    batch->planes.resize(count * 2 * m_stride * std::size_t(m_inks));
    batch->statuses.assign(count, 1);
    batch->pairs = pairs;
    for (std::size_t i = 0; i < count; ++i) {
        Pair& pair = batch->pairs[i];
        for (unsigned l = 0; l < pair.lines; ++l) {
            uint8_t* line = batch->lines.data() + (i * 2 + l) * m_lineBytes;
            std::memcpy(line, pair.rows[l], std::size_t(m_width) * 4);
            pair.rows[l] = line;
        }
    }
    // Runs of whole pairs; a handle given no pair makes no call.
    const std::size_t runs = std::min(m_members.size(), count);
    batch->runs = unsigned(runs);
    Batch* shared = batch.get();
    for (std::size_t r = 0; r < runs; ++r) {
        Member* member = m_members[r].get();
        const uint64_t first = m_calls;
        member->queue->async([this, member, shared, first, r, runs, count] {
            run(*member, *shared, first, r * count / runs, (r + 1) * count / runs);
            shared->done.signal();
        });
    }
    m_calls += count;
    m_pending.push_back(std::move(batch));
}

int32_t HalftoneTeam::finish(std::size_t* failed)
{
    if (m_finished)
        m_spare.push_back(std::move(m_finished));
    if (m_pending.empty())
        return 0;
    m_finished = std::move(m_pending.front());
    m_pending.pop_front();
    for (unsigned r = 0; r < m_finished->runs; ++r)
        m_finished->done.wait();
    for (std::size_t i = 0; i < m_finished->statuses.size(); ++i) {
        if (m_finished->statuses[i] != 0) {
            *failed = i;
            return m_finished->statuses[i];
        }
    }
    *failed = m_finished->statuses.size();
    return 0;
}

const std::vector<HalftoneTeam::Pair>& HalftoneTeam::finishedPairs() const
{
    static const std::vector<Pair> none;
    return m_finished ? m_finished->pairs : none;
}

const uint8_t* HalftoneTeam::finishedPlanes(std::size_t pair, unsigned line) const
{
    return m_finished->planes.data() + (pair * 2 + line) * m_stride * std::size_t(m_inks);
}

void HalftoneTeam::discard()
{
    std::size_t failed = 0;
    while (!m_pending.empty())
        finish(&failed);
}

void HalftoneTeam::pageEnd()
{
    discard();
    for (auto& member : m_members) {
        m_api.HalftonePageEnd(member->handle);
        member->calls = 0;
    }
    m_calls = 0;
}

} // namespace printer_command
