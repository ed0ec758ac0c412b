// The stand-in host of the middleware.
#include "TestHost.h"

#include <linewright/replay/EclReplayer.h>

#include <type_traits>

namespace linewright {

// Load failures do not throw: they end up in m_error, so callers check loadError() before relying
// on the exports.
TestHost::TestHost(const ResourceSetBuilder& resources, uint32_t hostFlags)
    : m_config(resources.config())
    , m_library(platform::DynamicLibrary::open(LINEWRIGHT_LIBRARY_PATH))
{
    if (!m_library) {
        m_error = m_library.error();
    } else {
        auto find = [this](auto& slot, const char* name) {
            slot = m_library.function<std::remove_reference_t<decltype(slot)>>(name);
            // Keeps the first missing name only; the remaining lookups still run.
            if (!slot && m_error.empty())
                m_error = std::string("missing export ") + name;
        };
        find(m_api.FbInit2, "FbInit2");
        find(m_api.FbInit, "FbInit");
        find(m_api.FbWrite2, "FbWrite2");
        find(m_api.FbWrite, "FbWrite");
        find(m_api.FbEnd, "FbEnd");
        find(m_api.FB_SetOption, "FB_SetOption");
        find(m_api.FB_GetValue, "FB_GetValue");
        find(m_api.FB_MemSize, "FB_MemSize");
    }
    // The record holds this object's address, which collect() casts back, so the host must stay
    // where it was built.
    m_host.hostContext = this;
    m_host.output = &TestHost::collect;
    m_host.hostFlags = hostFlags;
    setResources(resources);
}

// The body runs before any member is destroyed, so the library is still loaded and collect() can
// still store commands sent while the handle ends.
TestHost::~TestHost()
{
    if (m_handle && m_api.FbEnd)
        m_api.FbEnd(m_handle);
}

// Leaves m_config alone: a later init() still passes the arguments of the set given to the
// constructor.
void TestHost::setResources(const ResourceSetBuilder& resources)
{
    m_resources = resources.dictionary();
    m_host.resources = m_resources.object();
}

// Returns 0 when FbInit2 was not found. Commands collected earlier stay in m_commands until
// clear().
int32_t TestHost::init(const FB_INIT_REC* initRec)
{
    if (!m_api.FbInit2)
        return 0;
    if (m_handle) {
        // Cleared after ending, so the destructor cannot end the old handle again if the new start
        // leaves m_handle unset.
        m_api.FbEnd(m_handle);
        m_handle = nullptr;
    }
    return m_api.FbInit2(&m_handle, m_config.colorDef, m_config.hResolution, m_config.vResolution,
        m_config.paperType, m_config.initFlags, 0, m_config.bytesPerRaster, m_config.pageLength, &m_host, initRec);
}

std::vector<uint8_t> TestHost::stream() const
{
    std::vector<uint8_t> bytes;
    for (const CollectedCommand& command : m_commands)
        bytes.insert(bytes.end(), command.bytes.begin(), command.bytes.end());
    return bytes;
}

int32_t TestHost::collect(void* context, const FB_OUTPUT_REC* record)
{
    auto* host = static_cast<TestHost*>(context);
    CollectedCommand command;
    command.code = record->code;
    // A record without bytes is still kept with its code, but adds nothing to stream().
    if (record->bytes && record->count)
        command.bytes.assign(record->bytes, record->bytes + record->count);
    // Stored before the reply is asked for, so a command the reply refuses still shows up in
    // stream().
    host->m_commands.push_back(std::move(command));
    return host->m_reply ? host->m_reply(*record) : 0;
}

// Replays everything collected since the last clear(), at the resolution of the host's preset.
ReplayResult EclReplayer::replayHost(const TestHost& host, int32_t width, int32_t height, int32_t bitsPerPixel)
{
    ReplaySettings settings;
    settings.bitsPerPixel = bitsPerPixel;
    settings.width = width;
    settings.height = height;
    settings.hResolution = host.config().hResolution;
    settings.vResolution = host.config().vResolution;
    // Stays 0, meaning no top margin, when FB_GetValue was not found.
    uint16_t top = 0;
    if (host.api().FB_GetValue)
        host.api().FB_GetValue(host.handle(), 0, &top, sizeof top);
    settings.topMargin = top;
    return replay(EclDecoder::decode(host.stream()), settings);
}

} // namespace linewright
