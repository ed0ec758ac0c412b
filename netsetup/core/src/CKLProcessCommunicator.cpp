// Named-pipe channel.
#include <netsetup/core/CKLProcessCommunicator.h>

#include <netsetup/core/CKLStdCLib.h>
#include <netsetup/core/EKLException.h>

#include <platform/core/Clock.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CKLProcessCommunicator::CKLProcessCommunicator() : m_descriptor(-1), m_receiver(false)
{
    m_buffer.AllocBuffer(1500);
}

CKLProcessCommunicator::~CKLProcessCommunicator()
{
    Close();
}

bool CKLProcessCommunicator::Open(const char* name, bool receiver)
{
    if (!name || !*name)
        return false;
    Close();
    m_receiver = receiver;
    m_path = "/tmp/";
    m_path += name;
    struct stat status;
    if (::lstat(m_path, &status) != 0) {
        if (::mkfifo(m_path, 0600) != 0 && errno != EEXIST)
            return false;
        if (::lstat(m_path, &status) != 0)
            return false;
    }
    // Another user's pipe or a link planted in the shared folder is never opened.
    if (S_ISLNK(status.st_mode) || !S_ISFIFO(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    int flags = O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | (receiver ? O_RDONLY : (O_RDWR | O_APPEND));
    m_descriptor = CKLStdCLib::Open(m_path, flags, 0);
    return m_descriptor >= 0;
}

void CKLProcessCommunicator::Close()
{
    if (m_descriptor >= 0) {
        CKLStdCLib::Close(m_descriptor);
        m_descriptor = -1;
        if (m_receiver)
            CKLStdCLib::Remove(m_path);
    }
    m_path = "";
}

bool CKLProcessCommunicator::IsOpen() const
{
    struct stat status;
    return m_path.GetLength() > 0 && ::lstat(m_path, &status) == 0;
}

uint32_t CKLProcessCommunicator::Send(const unsigned char* bytes, uint32_t length)
{
    if (m_descriptor < 0 || ::access(m_path, W_OK) != 0 || (length > 0 && !bytes) || length > kMaxFrameLength)
        return kResultFailure;
    if (CKLStdCLib::Write(m_descriptor, &length, 4) != 4)
        return kResultFailure;
    if (length > 0 && CKLStdCLib::Write(m_descriptor, bytes, length) != static_cast<long>(length))
        return kResultFailure;
    return kResultDone;
}

bool CKLProcessCommunicator::readFully(unsigned char* out, uint32_t count, uint32_t& got)
{
    auto& clock = platform::Clock::current();
    const auto deadline = clock.now() + std::chrono::milliseconds(1000);
    while (got < count) {
        long n = CKLStdCLib::Read(m_descriptor, out + got, count - got);
        if (n > 0) {
            got += static_cast<uint32_t>(n);
            continue;
        }
        if (clock.now() >= deadline)
            return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock.now()).count();
        CKLStdCLib::WaitReadable(m_descriptor, static_cast<int>(left < 1 ? 1 : left));
    }
    return true;
}

uint32_t CKLProcessCommunicator::Recv()
{
    if (m_descriptor < 0 || ::access(m_path, R_OK | W_OK) != 0)
        return kResultFailure;
    int ready = CKLStdCLib::WaitReadable(m_descriptor, 1000);
    if (ready < 0)
        return kResultFailure;
    if (ready == 0)
        return kResultNothing;
    uint32_t length = 0;
    uint32_t got = 0;
    if (!readFully(reinterpret_cast<unsigned char*>(&length), 4, got))
        return kResultNothing;
    if (length > kMaxFrameLength)
        return kResultFailure;
    if (m_buffer.GetBufferSize() >= static_cast<int>(length))
        m_buffer.Clear();
    else
        m_buffer.AllocBuffer(static_cast<int>(length));
    got = 0;
    bool complete = readFully(m_buffer.GetBuffer(0, -1), length, got);
    m_buffer.SetDataLength(static_cast<int>(got));
    return complete ? kResultDone : kResultNothing;
}

int CKLProcessCommunicator::GetDataLength() const
{
    return m_buffer.GetDataLength();
}

const unsigned char* CKLProcessCommunicator::GetBuffer() const
{
    return m_buffer.GetBuffer(0, -1);
}
