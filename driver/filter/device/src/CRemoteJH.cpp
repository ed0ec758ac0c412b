// The job-cancel command.
#include <driver/filter/device/CRemoteJH.h>

#include <algorithm>

#include <sys/time.h>
#include <unistd.h>

namespace {
constexpr unsigned long kHeadLength = 10;
constexpr const char kUnknownComputer[] = "unknown.";
} // namespace

DriverStatus CRemoteJH::CreateRemoteJHCommand(std::uint8_t function, const unsigned char* data, long length)
{
    if (length < 0 || (length > 0 && !data))
        return kDriverParamErr;
    DriverStatus status = CreateRemote("JH", kHeadLength + length, 6 + length);
    if (status == kDriverNoErr)
        status = SetParameter(5, function);
    if (status == kDriverNoErr && length > 0)
        status = SetParameter(kHeadLength, data, length);
    return status;
}

DriverStatus CRemoteJH::SetJobID()
{
    std::uint64_t seconds = 0, microseconds = 0;
    GetTimeOfDay(&seconds, &microseconds);
    auto id = std::uint32_t(seconds * 1000000u + microseconds);
    if (id == 0)
        id = 0xFFFFFF;
    return SetParameter(6, id);
}

DriverStatus CRemoteJH::SetJobCancel()
{
    std::string name;
    DriverStatus status = CopyComputerName(&name);
    if (status != kDriverNoErr)
        return status;
    if (name.empty())
        name = kUnknownComputer;
    const long length = std::min<long>(long(name.size()), kMaxNameLength);
    status = CreateRemoteJHCommand(0, reinterpret_cast<const unsigned char*>(name.data()), length);
    return status == kDriverNoErr ? SetJobID() : status;
}

DriverStatus CRemoteJH::CopyComputerName(std::string* name)
{
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        host[0] = 0;
    *name = host;
    return kDriverNoErr;
}

void CRemoteJH::GetTimeOfDay(std::uint64_t* seconds, std::uint64_t* microseconds)
{
    timeval now{};
    ::gettimeofday(&now, nullptr);
    *seconds = std::uint64_t(now.tv_sec);
    *microseconds = std::uint64_t(now.tv_usec);
}
