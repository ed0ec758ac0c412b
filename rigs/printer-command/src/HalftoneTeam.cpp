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
    platform::DispatchSemaphore done;     // signalled by each run
    Outcome outcome;                      // the writer's
    platform::DispatchSemaphore written;  // signalled by the writer
};

HalftoneTeam::HalftoneTeam(const HalftoneApi& api, uint32_t width, std::size_t stride, int inks, RasterWriter write)
    : m_api(api), m_width(width), m_stride(stride), m_inks(inks), m_lineBytes(std::size_t(width) * 4 + kLinePadding),
      m_write(std::move(write)), m_writer(platform::DispatchQueue::createConcurrent("halftone writer", 1))
{
}

std::unique_ptr<HalftoneTeam> HalftoneTeam::create(const HalftoneApi& api, unsigned handles, uint32_t width,
    std::size_t stride, int inks, const Opener& open, RasterWriter write, int32_t* status)
{
    std::unique_ptr<HalftoneTeam> team(new HalftoneTeam(api, width, stride, inks, std::move(write)));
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
    m_writer.reset();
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
    m_writer->async([this, shared] {
        write(*shared);
        shared->written.signal();
    });
    m_pending.push_back(std::move(batch));
}

void HalftoneTeam::write(Batch& batch)
{
    for (unsigned r = 0; r < batch.runs; ++r)
        batch.done.wait();
    batch.outcome = {};
    const std::size_t planeBytes = m_stride * std::size_t(m_inks);
    // The rasters go out in page order, up to the first pair that failed.
    for (std::size_t i = 0; i < batch.pairs.size(); ++i) {
        if (batch.statuses[i] != 0) {
            batch.outcome.halftoned = batch.statuses[i];
            return;
        }
        for (unsigned l = 0; l < batch.pairs[i].lines; ++l) {
            if (m_discarding.load())
                return;
            const int32_t written = m_write(batch.pairs[i].line + l, batch.planes.data() + (i * 2 + l) * planeBytes);
            if (written != 0) {
                batch.outcome.written = written;
                return;
            }
        }
    }
}

HalftoneTeam::Outcome HalftoneTeam::finish()
{
    if (m_pending.empty())
        return {};
    std::unique_ptr<Batch> batch = std::move(m_pending.front());
    m_pending.pop_front();
    batch->written.wait();
    const Outcome outcome = batch->outcome;
    m_spare.push_back(std::move(batch));
    return outcome;
}

void HalftoneTeam::discard()
{
    m_discarding.store(true);
    while (!m_pending.empty())
        finish();
    m_discarding.store(false);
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
