// The halftoning handles of a page.
#include "HalftoneTeam.h"

#include <algorithm>
#include <cstring>

namespace printer_command {

namespace {

// Bytes past a line that the conversion kernels may read for the pixel after the last.
constexpr std::size_t kLinePadding = 64;

} // namespace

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
        member->lines.assign(team->m_lineBytes * 2, 0);
        member->nothing.assign(stride * std::size_t(inks) * 2, 0);
        team->m_members.push_back(std::move(member));
    }
    if (team->m_members.size() > 1)
        team->m_queue = platform::DispatchQueue::createConcurrent("halftone", unsigned(team->m_members.size() - 1));
    *status = 0;
    return team;
}

HalftoneTeam::~HalftoneTeam()
{
    // The queue's threads are idle between calls; it goes before the handles all the same.
    m_queue.reset();
    for (auto& member : m_members)
        if (member->handle && m_api.VemtEnd)
            m_api.VemtEnd(member->handle);
}

const uint8_t* HalftoneTeam::planes(std::size_t pair, unsigned line) const
{
    return m_planes.data() + (pair * 2 + line) * m_stride * std::size_t(m_inks);
}

void HalftoneTeam::run(Member& m, const std::vector<Pair>& pairs, std::size_t begin, std::size_t end)
{
    const uint8_t* input[2] = {m.lines.data(), m.lines.data() + m_lineBytes};
    uint8_t* none[2] = {m.nothing.data(), m.nothing.data() + m_stride * std::size_t(m_inks)};
    for (std::size_t i = begin; i < end; ++i) {
        const Pair& pair = pairs[i];
        // The calls of the other handles before this pair step this handle's noise, on no pixels.
        int32_t status = 0;
        for (const uint64_t call = m_calls + i; m.calls < call && status == 0; ++m.calls)
            status = m_api.Halftone(m.handle, input, none, m_stride, 0, 0, 0, 1, pair.line, 0, nullptr);
        for (unsigned l = 0; l < pair.lines && status == 0; ++l)
            std::memcpy(m.lines.data() + l * m_lineBytes, pair.rows[l], std::size_t(m_width) * 4);
        uint8_t* output[2] = {m_planes.data() + i * 2 * m_stride * std::size_t(m_inks),
            m_planes.data() + (i * 2 + 1) * m_stride * std::size_t(m_inks)};
        if (status == 0) {
            status = m_api.Halftone(m.handle, input, output, m_stride, 0, m_width, 0, pair.lines, pair.line, 0, nullptr);
            ++m.calls;
        }
        m_statuses[i] = status;
        if (status != 0)
            return;
    }
}

int32_t HalftoneTeam::halftone(const std::vector<Pair>& pairs, std::size_t* failed)
{
    const std::size_t count = pairs.size();
    m_planes.assign(count * 2 * m_stride * std::size_t(m_inks), 0);
    m_statuses.assign(count, 1);
    // Runs of whole pairs, the first on this thread; a handle given no pair makes no call.
    const std::size_t runs = std::min(m_members.size(), count);
    for (std::size_t r = 1; r < runs; ++r)
        m_queue->async([this, &pairs, r, runs, count] { run(*m_members[r], pairs, r * count / runs, (r + 1) * count / runs); });
    if (runs > 0)
        run(*m_members[0], pairs, 0, count / runs);
    if (runs > 1)
        m_queue->drain();
    m_calls += count;
    for (std::size_t i = 0; i < count; ++i) {
        if (m_statuses[i] != 0) {
            *failed = i;
            return m_statuses[i];
        }
    }
    return 0;
}

void HalftoneTeam::pageEnd()
{
    for (auto& member : m_members) {
        m_api.HalftonePageEnd(member->handle);
        member->calls = 0;
    }
    m_calls = 0;
}

} // namespace printer_command
