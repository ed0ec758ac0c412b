// The socket module's instance: settings, opening and closing, reading and writing.
#include <netsetup/protocols/CKLSock.h>

#include <netsetup/core/CKLThread.h>
#include <netsetup/core/EKLException.h>
#include <netsetup/modules/CKLModInstanceInfo.h>
#include <netsetup/modules/CKLModule.h>
#include <netsetup/modules/CKLModuleController.h>
#include <netsetup/modules/CKLModuleInstance.h>
#include <netsetup/modules/CKLModuleParamCollection.h>
#include <netsetup/modules/CKLObjectLock.h>
#include <netsetup/modules/CKLProperty.h>
#include <netsetup/modules/CKLTarget.h>
#include <netsetup/xml-script/CKLScriptParams.h>
#include <netsetup/protocols/CKLSockRecvThread.h>

#include <platform/core/Clock.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <set>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>

// Opens one socket, or one for each usable local address, sends every write through the open ones,
// and reads either on the caller's thread or from a queue that receive threads fill. Open loads
// the constants and call parameters; Read and Write refresh the parameters before any I/O. Where
// the target's lock and the instance lock are held together, the target's is taken first; the
// thread list and the packet queue have their own locks. Stop raises its flag before closing, so a
// wait broken by the closing can be reported as a stop.
#define KL_SOCK_TAG "KLMDSock"
#define KL_SOCK_FILE "KLSock"

namespace {

// Used where a socket is given up anyway, so a communication error from closing it has no one to
// go to. Other exceptions still pass through.
void dropCommunicationFailure(CKLSocket& socket)
{
    try {
        socket.Close();
    } catch (EKLCommunicationException* e) {
        e->Destroy();
    }
}

[[noreturn]] void refuseClosed()
{
    KL_THROW(EKLOpenException, KL_SOCK_TAG, KL_SOCK_FILE, "CKLSock", 0);
}

[[noreturn]] void refuseStopped()
{
    KL_THROW(EKLStopFunctionException, KL_SOCK_TAG, KL_SOCK_FILE);
}

// Holds the object's lock for one scope, also when an exception leaves it. The object must not be
// null, and copying is barred because a copy would unlock a second time.
class InstanceLock {
public:
    explicit InstanceLock(CKLLockableObject* object) : m_object(object) { m_object->Lock(); }
    ~InstanceLock() { m_object->Unlock(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    CKLLockableObject* m_object;
};

class SyncLock {
public:
    explicit SyncLock(CKLThreadSync& sync) : m_lock(&sync) { m_lock.Lock(); }

private:
    CKLThreadLock m_lock;
};

} // namespace

// The semaphore starts at 0 because it counts queued packets; Close adds one extra post to wake a
// waiting reader.
CKLSock::CKLSock() { m_packetSemaphore.Create(INT_MAX, 0); }

CKLSock::~CKLSock()
{
    // Receive threads point at this object, so none may outlive it.
    try {
        // An exception that left the destructor would end the process, so a failing Close is
        // swallowed here.
        Close();
    } catch (EKLException* e) {
        e->Destroy();
    }
}

// The pointers are stored for later calls. Without params there is no controller either, so
// constants keep their present values and askRetry answers no.
void CKLSock::CreateInstance(CKLModuleInstance* instance, CKLModuleParamCollection* params)
{
    m_instance = instance;
    m_params = params;
    m_controller = params ? params->GetModuleController() : nullptr;
}

void CKLSock::DestroyInstance(CKLModuleInstance*, CKLModuleParamCollection*) { Close(); }

void CKLSock::CallMethod(CKLModuleInstance*, CKLModuleParamCollection*) {}

// The flag must be raised before Close. Open can pause for a retry while it holds the instance
// lock that Close needs, and only the flag ends that pause early.
void CKLSock::Stop(CKLModuleInstance*, CKLModuleParamCollection*)
{
    {
        // Setting the flag under the mutex keeps the notification from falling between the pausing
        // thread's check of m_stop and its wait.
        std::lock_guard lock(m_stopMutex);
        m_stop = true;
    }
    m_stopChanged.notify_all();
    Close();
}

CKLString CKLSock::GetClassName() const { return CKLString("CKLSock"); }
const char* CKLSock::GetStreamType() const { return "Socket"; }
bool CKLSock::IsOpen() const { return m_opened; }
bool CKLSock::IsStop() const { return m_stop; }

CKLTarget* CKLSock::target() const { return m_params ? m_params->GetTarget() : nullptr; }

// The socket library is switched on and off with the driver; an instance of a driver that is off
// refuses instead of reporting success without any I/O.
void CKLSock::requireEnabled() const
{
    CKLModule* module = m_instance ? m_instance->GetModule() : nullptr;
    if (!module || !module->IsInit())
        KL_THROW(EKLCommunicationException, KL_SOCK_TAG, KL_SOCK_FILE, ENETDOWN, "");
}

// The module's script decides from the system error code, its only argument, whether a retry is
// worthwhile. Without a controller nothing is retried.
bool CKLSock::askRetry(const char* function, int code)
{
    if (!m_controller)
        return false;
    CKLScriptParams arguments;
    arguments.Add()->Set(code);
    return m_controller->ExecScript(function, m_instance, m_params, &arguments);
}

// Loads the module's constants into the members. A constant that is absent leaves its member as it
// was.
void CKLSock::getConsts()
{
    CKLModInstanceInfo* info = m_instance ? m_instance->GetInstanceInfo() : nullptr;
    CKLString module = info ? info->GetModuleName() : CKLString();
    CKLString instance = info ? info->GetName() : CKLString();
    auto text = [&](const char* key, CKLString& out) {
        return m_controller && m_controller->GetConst(key, out, module, instance);
    };
    auto number = [&](const char* key, int& out) {
        CKLString value;
        if (text(key, value))
            out = value.ToInt32(0);
    };
    // The position of the matching word is handed to apply, so each word list must keep the order
    // of the values it is cast to: "tcp" gives 1 in the protocol list. Case is ignored, and an
    // unknown word changes nothing.
    auto word = [&](const char* key, std::initializer_list<const char*> words, auto apply) {
        CKLString value;
        if (!text(key, value))
            return;
        int index = 0;
        for (const char* w : words) {
            if (value.CompareNoCase(w) == 0) {
                apply(index);
                return;
            }
            ++index;
        }
    };
    word("socketMode", {"single", "multi", "multiSelect"}, [this](int i) { m_socketMode = static_cast<_KL_SOCKET_MODE>(i); });
    number("recvInterval", m_recvInterval);
    word("protocol", {"udp", "tcp", "ipx"}, [this](int i) { m_protocol = static_cast<_KL_PROTOCOLS>(i); });
    word("castType", {"unicast", "broadcast", "multicast"}, [this](int i) { m_castType = i; });
    // Reset first, so that a reopened instance does not keep an older value when the constant is
    // absent. castType has to be read before this, since it selects which constant is used.
    m_ttl = 128;
    number(m_castType == 2 ? "TTL_MULTI" : "TTL", m_ttl);
    text("bindAddress", m_bindAddress);
    text("bindAddressPath", m_bindAddressPath);
    text("toAddressPath", m_toAddressPath);
    text("toPortPath", m_toPortPath);
    text("toAddress", m_toAddress);
    number("toPort", m_toPort);
    text("fromAddressPath", m_fromAddressPath);
    text("fromPortPath", m_fromPortPath);
    number("port", m_port);
    number("timeout", m_timeout);
    number("retry", m_retry);
}

// Gives an empty string when there is no target, no path or no such node. The text is taken while
// the target is locked.
CKLString CKLSock::readProperty(const CKLString& path) const
{
    CKLTarget* target = this->target();
    if (!target || path.GetLength() == 0)
        return CKLString();
    CKLTargetLock hold(target);
    CKLProperty* node = target->GetRootProperty()->PathToProperty(path, false);
    return node ? node->ToString("") : CKLString();
}

void CKLSock::getParams()
{
    // Read and Write both begin here, on different threads: the values are worked out first and
    // stored together under the instance lock (taken alone, so the target's lock, which the
    // property reads take, never comes after it).
    CKLModuleParamCollection* params = m_params;
    auto param = [params](const char* key) { return params ? params->GetAt(key) : nullptr; };
    CKLModuleParam* value = param("timeout");
    int timeout = value ? value->ToInt32(m_timeout) : m_timeout;
    value = param("retry");
    int retry = value ? value->ToInt32(m_retry) : m_retry;
    // Only a multicast works out a new value here; the other cast types keep the one already
    // stored.
    int ttl = m_callTtl;
    if (m_castType == 2) {
        value = param("TTL_MULTI");
        ttl = value ? value->ToInt32(m_ttl) : m_ttl;
    }
    int toPort = 0;
    if ((value = param("toPort"))) {
        toPort = value->ToInt32(0);
    } else {
        // A call parameter wins over the property, and the property over the constant. With a
        // constant of 5000 and a property holding 9100, the port is 9100 unless the call passes
        // toPort.
        toPort = m_toPort;
        CKLTarget* device = target();
        if (device && m_toPortPath.GetLength() > 0) {
            CKLTargetLock hold(device);
            if (CKLProperty* node = device->GetRootProperty()->PathToProperty(m_toPortPath, false))
                toPort = node->ToString("").ToInt32(0);
        }
    }
    CKLString bind;
    if ((value = param("bindAddress")))
        bind = value->ToString("");
    else
        bind = readProperty(m_bindAddressPath);
    CKLString to;
    if ((value = param("toAddress")))
        to = value->ToString("");
    else
        to = readProperty(m_toAddressPath);
    // The constant is the last resort, also when the call passed an empty toAddress; the property
    // is not consulted in that case.
    if (to.GetLength() == 0)
        to = m_toAddress;
    CKLSocketAddress destination(m_protocol, to, toPort);
    // Open already holds this lock when it calls here, so the lock has to be one that its holder
    // can take again.
    InstanceLock hold(this);
    m_callTimeout = timeout;
    m_callRetry = retry;
    m_callTtl = ttl;
    m_callToPort = toPort;
    // An empty result leaves the bind address that was set before, such as the one from the
    // constants.
    if (bind.GetLength() > 0)
        m_bindAddress = bind;
    m_destination = destination;
}

// Takes no lock itself: the caller must hold the target's lock, as SetLastPacketStatus does.
void CKLSock::setBindAddress(const CKLSocketAddress& address) const
{
    CKLTarget* target = this->target();
    if (!target || m_bindAddressPath.GetLength() == 0)
        return;
    if (CKLProperty* node = target->GetRootProperty()->PathToProperty(m_bindAddressPath, true))
        node->Set(address);
}

void CKLSock::clearBindAddress() const
{
    CKLTarget* target = this->target();
    if (!target || m_bindAddressPath.GetLength() == 0)
        return;
    CKLTargetLock hold(target);
    if (CKLProperty* node = target->GetRootProperty()->PathToProperty(m_bindAddressPath, false))
        node->Clear();
}

namespace {

// The IPv4 addresses held only by interfaces that are down.
std::set<std::string> addressesOfInterfacesDown()
{
    std::set<std::string> down;
    std::set<std::string> up;
    for (const _KL_IPV4_INTERFACE& entry : CKLSocketAddress::GetIPv4Interfaces()) {
        char text[INET_ADDRSTRLEN] = {};
        if (!::inet_ntop(AF_INET, &entry.address, text, sizeof text))
            continue;
        (entry.up ? up : down).insert(text);
    }
    for (const std::string& address : up)
        down.erase(address);
    return down;
}

} // namespace

// An interface that is down keeps its address, but every send out of it fails, and a failed send
// ends a write before the interfaces after it: one such interface would keep a multicast or
// broadcast from all the others. Its address is left out.
void CKLSock::getAddressList(std::list<CKLSocketAddress>& list)
{
    std::list<CKLSocketAddress> all;
    CKLSocketAddress::GetAddressList(all);
    const std::set<std::string> down = addressesOfInterfacesDown();
    for (const CKLSocketAddress& address : all) {
        // The match is by text, so both sides must write an address in the same dotted form.
        if (down.count(static_cast<const char*>(address.GetAddress())) == 0)
            list.push_back(address);
    }
}

// Returns true when a stop was seen and false when the pause ran its full length.
bool CKLSock::errno_65_retry_sleep()
{
    using namespace std::chrono;
    platform::Clock& clock = platform::Clock::current();
    auto second = [&clock] { return duration_cast<seconds>(clock.wallNow().time_since_epoch()).count(); };
    // Whole seconds are compared, so the pause lasts between three and four seconds: begun at 10.9
    // it has a deadline of 13 and ends once the clock shows 14.
    const auto deadline = second() + 3;
    // A stop ends the pause at once: the thread that stops may be waiting for this one to end.
    std::unique_lock lock(m_stopMutex);
    for (;;) {
        if (m_stop)
            return true;
        if (second() > deadline)
            return false;
        // The wait releases the mutex, which lets Stop set the flag. The short slices bring the
        // loop back to check the deadline.
        clock.waitFor(m_stopChanged, lock, milliseconds(100));
    }
}

// Tries every address and keeps the sockets that work. The result says whether the script asked
// for a retry after at least one failure, even if other sockets were opened.
bool CKLSock::openSockets(const std::list<CKLSocketAddress>& addresses)
{
    bool retry = false;
    for (const CKLSocketAddress& entry : addresses) {
        CKLSocketAddress address(entry);
        auto socket = std::make_shared<CKLSocket>();
        try {
            socket->Open(m_protocol, m_protocol == KL_PROTOCOL_UDP ? 65536 : 0, 0);
            socket->Bind(&address);
            if (m_castType == 2)
                socket->SetMulticast(m_callTtl, address.GetAddress());
            else if (m_castType == 1)
                socket->SetBroadcast(m_ttl, true);
            // Connecting belongs to opening for TCP, so a refused connection goes through the same
            // retry question as a failed bind.
            if (m_protocol == KL_PROTOCOL_TCP)
                socket->Connect(m_destination);
        } catch (EKLCommunicationException* e) {
            int code = e->GetSystemErrorCode();
            e->Destroy();
            dropCommunicationFailure(*socket);
            if (askRetry("IsRetryForOpenError", code))
                retry = true;
            continue;
        } catch (...) {
            // Any other exception ends the whole attempt, but the half-opened socket is closed
            // first.
            dropCommunicationFailure(*socket);
            throw;
        }
        m_sockets.push_back(std::move(socket));
    }
    // One working socket is enough to count as open. With none the flag stays false, and
    // beginTransfer refuses the next transfer.
    if (!m_sockets.empty())
        m_opened = true;
    return retry;
}

// On an open instance this only refreshes the call parameters. Otherwise it settles the settings
// and the address list under both locks, then opens the sockets under the instance lock alone.
void CKLSock::Open(_KL_OPEN_MODES)
{
    KL_TRY
    {
        requireEnabled();
        if (m_opened) {
            getParams();
            return;
        }
        std::list<CKLSocketAddress> addresses;
        {
            // The target's lock comes first, as everywhere in this class.
            CKLTargetLock device(target());
            InstanceLock hold(this);
            m_threadsStarted = false;
            getConsts();
            getParams();
            if (m_socketMode == KL_SOCKET_MODE_MULTISELECT) {
                // The address chosen in an earlier session is forgotten, so that every interface
                // is tried again. This has to come before the parameters could be read from that
                // property by a later call.
                clearBindAddress();
                m_bindAddress = "";
            }
            if (m_socketMode == KL_SOCKET_MODE_SINGLE) {
                // The configured port is used only together with a configured address; otherwise
                // any address and a port picked by the system are taken.
                if (m_bindAddress.GetLength() > 0)
                    addresses.emplace_back(m_protocol, m_bindAddress, m_port);
                else
                    addresses.emplace_back(m_protocol, "0.0.0.0", 0);
            } else {
                std::list<CKLSocketAddress> local;
                getAddressList(local);
                for (CKLSocketAddress& address : local) {
                    address.SetProtocol(m_protocol);
                    address.SetPort(0);
                    addresses.push_back(address);
                }
                // With no usable local address, one socket on the wildcard address stands in, so
                // there is still something to open.
                if (addresses.empty())
                    addresses.emplace_back(m_protocol, "0.0.0.0", 0);
            }
        }
        InstanceLock hold(this);
        for (int attempts = 2;; --attempts) {
            if (!openSockets(addresses))
                return;
            // Two rounds at most: the first runs with attempts at 2 and may pause and repeat, the
            // second runs with 1 and raises the exception if a retry is still asked for.
            if (attempts < 2)
                KL_THROW(EKLOpenException, KL_SOCK_TAG, KL_SOCK_FILE, "CKLSock", 65);
            if (errno_65_retry_sleep())
                refuseStopped();
            // Sockets opened in this round are dropped, or the next round would add second ones
            // for the same addresses.
            Close();
        }
    }
    KL_TRANSLATE(KL_SOCK_TAG, KL_SOCK_FILE)
}

// Works in two steps. The sockets are first closed but kept, since receive threads hold plain
// pointers to them; they are freed only after those threads have been joined. The joining is done
// outside this method's own hold on the instance lock. With nothing open it returns at once, so
// repeated calls do no more work.
void CKLSock::Close()
{
    KL_TRY
    {
        {
            InstanceLock hold(this);
            if (!m_opened && m_sockets.empty())
                return;
            m_selected = nullptr;
            for (auto& socket : m_sockets)
                dropCommunicationFailure(*socket);
            m_opened = false;
        }
        m_packetSemaphore.Post();
        if (GetRecvThreadCount() > 0) {
            // The closed sockets make the threads' waits fail, which lets them finish instead of
            // waiting for more data.
            clearRecvThreads();
            while (m_reading)
                CKLThread::Sleep(60);
        }
        InstanceLock hold(this);
        m_sockets.clear();
        m_opened = false;
        m_threadsStarted = false;
    }
    KL_TRANSLATE(KL_SOCK_TAG, KL_SOCK_FILE)
}

// Settles a multiSelect session after a good packet: the socket that delivered it stays open and
// its bind address is written to the target, while the others are closed. In other modes, or
// before a packet was read, nothing happens.
void CKLSock::SetLastPacketStatus(KLCM_PACKET_STATUS status)
{
    KL_TRY
    {
        if (status != KLCM_PACKET_STATUS_OK || m_socketMode != KL_SOCKET_MODE_MULTISELECT || !m_selected)
            return;
        CKLTargetLock device(target());
        InstanceLock hold(this);
        for (auto& socket : m_sockets) {
            // Caught for each socket separately, so that one failure does not leave the remaining
            // sockets untreated.
            try {
                if (socket.get() == m_selected)
                    setBindAddress(socket->GetBindAddress());
                else
                    socket->Close();
            } catch (EKLException* e) {
                e->Destroy();
            }
        }
    }
    KL_TRANSLATE(KL_SOCK_TAG, KL_SOCK_FILE)
}

// Counts closed sockets too, since SetLastPacketStatus closes sockets without removing them. The
// cast is there because locking changes the object.
int CKLSock::GetSocketCount() const
{
    InstanceLock hold(const_cast<CKLSock*>(this));
    return static_cast<int>(m_sockets.size());
}

int CKLSock::GetOpenSocketCount() const
{
    InstanceLock hold(const_cast<CKLSock*>(this));
    return static_cast<int>(std::count_if(m_sockets.begin(), m_sockets.end(), [](auto& s) { return s->IsOpen(); }));
}

// The pointers are borrowed: the instance still owns the sockets, and a Close releases them.
std::vector<CKLSocket*> CKLSock::GetSockets() const
{
    InstanceLock hold(const_cast<CKLSock*>(this));
    std::vector<CKLSocket*> list;
    for (auto& socket : m_sockets)
        list.push_back(socket.get());
    return list;
}

int CKLSock::GetRecvThreadCount() const
{
    SyncLock hold(m_threadListLock);
    return static_cast<int>(m_threads.size());
}

// Reading and writing.

void CKLSock::beginTransfer()
{
    // The order decides which exception a caller sees: a driver that is off comes before a closed
    // instance, and that before a stop.
    requireEnabled();
    if (!m_opened)
        refuseClosed();
    if (m_stop)
        refuseStopped();
    getParams();
}

// Sends the data through each open socket in turn. The shared pointers copied here keep the
// sockets alive if a Close empties the list meanwhile.
void CKLSock::Write(const unsigned char* data, int count)
{
    KL_TRY
    {
        beginTransfer();
        // The pause before a retry is taken without the instance lock: a Stop waits for that lock,
        // and the pause itself ends only once the stop is seen (or on a clock the stopping thread
        // may be the one to move).
        std::vector<std::shared_ptr<CKLSocket>> sockets;
        {
            InstanceLock hold(this);
            sockets = m_sockets;
        }
        for (auto& socket : sockets) {
            // Each socket gets at most two sends: the first failure lowers the count from 3 to 2
            // and may be retried, the second lowers it to 1 and is passed on.
            for (int attempts = 3;;) {
                try {
                    // Held for one send only. Leaving the try block releases it before the handler
                    // runs the script or pauses.
                    InstanceLock hold(this);
                    if (m_stop)
                        refuseStopped();
                    // Closed sockets, such as those dropped after a multiSelect choice, are
                    // skipped without an error.
                    if (!socket->IsOpen())
                        break;
                    if (m_protocol == KL_PROTOCOL_TCP) {
                        socket->Send(data, count);
                    } else {
                        // A name that did not resolve leaves no IPv4 address; the system would
                        // take that for this machine and report a send that reached nobody.
                        if (m_destination.GetSockaddr()->sa_family != AF_INET)
                            KL_THROW(EKLCommunicationException, KL_SOCK_TAG, KL_SOCK_FILE, EHOSTUNREACH,
                                     m_destination.GetAddress());
                        socket->SendTo(data, count, m_destination);
                    }
                    break;
                } catch (EKLCommunicationException* e) {
                    // Once a stop is under way, a send error is most likely its result, so the
                    // caller gets the stop exception instead.
                    if (m_stop) {
                        e->Destroy();
                        refuseStopped();
                    }
                    if (!askRetry("IsRetryForWriteError", e->GetSystemErrorCode()) || --attempts < 2)
                        throw;
                    e->Destroy();
                    if (errno_65_retry_sleep())
                        refuseStopped();
                }
            }
        }
    }
    KL_TRANSLATE(KL_SOCK_TAG, KL_SOCK_FILE)
}

// A single open socket is read directly only while no receive threads exist. Once they run, even
// one remaining socket is read through the queue, because its thread is already taking the data.
int CKLSock::Read(unsigned char* buffer, int size)
{
    KL_TRY
    {
        beginTransfer();
        m_reading = true;
        std::vector<CKLSocket*> open;
        std::shared_ptr<CKLSocket> first;
        {
            InstanceLock hold(this);
            for (auto& socket : m_sockets) {
                if (socket->IsOpen()) {
                    open.push_back(socket.get());
                    // Shared ownership keeps this socket alive during a direct read, even if the
                    // list is emptied.
                    if (!first)
                        first = socket;
                }
            }
        }
        if (m_stop)
            refuseStopped();
        int threads = GetRecvThreadCount();
        if (open.empty()) {
            m_reading = false;
            refuseClosed();
        }
        if (open.size() == 1 && threads == 0)
            return readSingle(buffer, size, first.get());
        return readMulti(buffer, size, open);
    }
    KL_TRANSLATE(KL_SOCK_TAG, KL_SOCK_FILE)
}

// Waits for data and receives on the calling thread, then records the sender.
int CKLSock::readSingle(unsigned char* buffer, int size, CKLSocket* socket)
{
    if (m_stop)
        refuseStopped();
    try {
        waitRecv(socket);
        // Filled by RecvFrom only. For TCP it stays as constructed, and setProperties ignores it.
        CKLSocketAddress sender;
        int count =
            m_protocol == KL_PROTOCOL_TCP ? socket->Recv(buffer, size) : socket->RecvFrom(buffer, size, &sender);
        m_reading = false;
        // Remembered so that SetLastPacketStatus knows which socket to keep.
        if (m_socketMode == KL_SOCKET_MODE_MULTISELECT)
            m_selected = socket;
        setProperties(sender);
        return count;
    } catch (EKLException* e) {
        m_reading = false;
        // Stop closes the socket under this wait, so an error seen with the flag set is replaced
        // by the stop exception.
        if (!m_stop)
            throw;
        e->Destroy();
        refuseStopped();
    } catch (...) {
        m_reading = false;
        throw;
    }
}

int CKLSock::readMulti(unsigned char* buffer, int size, const std::vector<CKLSocket*>& sockets)
{
    if (m_stop)
        refuseStopped();
    if (!m_threadsStarted) {
        // The threads are started once, by the first read, and that read's size becomes their
        // receive buffer size for the later reads as well.
        m_threadsStarted = true;
        startRecvThreads(size, sockets);
    }
    waitRecv(nullptr);
    // Stays 0 if the wake-up came from Close and the queue is empty.
    int length = 0;
    popPacket(buffer, size, length);
    return length;
}

// Waits on the given socket, or on the packet semaphore when it is null, and repeats after
// timeouts.
void CKLSock::waitRecv(CKLSocket* socket)
{
    for (int left = m_callRetry;;) {
        try {
            if (socket)
                socket->WaitRecv(m_callTimeout, nullptr);
            else
                m_packetSemaphore.Wait(m_callTimeout);
        } catch (EKLTimeoutException* e) {
            // With a retry count of 3 the third timeout is passed on, and with 1 the first. A
            // count of 0 or less sets no limit, so timeouts alone never end the wait.
            if (m_callRetry > 0 && --left <= 0)
                throw;
            e->Destroy();
            continue;
        }
        if (m_stop)
            refuseStopped();
        return;
    }
}

// Only UDP senders are recorded, each part only if its path is configured.
void CKLSock::setProperties(const CKLSocketAddress& sender)
{
    CKLTarget* target = this->target();
    if (m_protocol != KL_PROTOCOL_UDP || !target)
        return;
    CKLTargetLock hold(target);
    CKLProperty* root = target->GetRootProperty();
    if (m_fromAddressPath.GetLength() > 0)
        if (CKLProperty* node = root->PathToProperty(m_fromAddressPath, true))
            node->Set(sender.GetAddress());
    if (m_fromPortPath.GetLength() > 0)
        if (CKLProperty* node = root->PathToProperty(m_fromPortPath, true))
            node->Set(static_cast<int>(sender.GetPort()));
}

void CKLSock::startRecvThreads(int bufferSize, const std::vector<CKLSocket*>& sockets)
{
    SyncLock hold(m_threadListLock);
    // The shorter time is used, for example 200 out of 5000 and 200. A thread checks for an end
    // request between waits, so this also bounds how long it takes to notice one.
    int interval = std::min(m_callTimeout.load(), m_recvInterval);
    for (CKLSocket* socket : sockets) {
        auto thread = std::make_unique<CKLSockRecvThread>(m_socketMode, this, socket, interval, bufferSize);
        // Stored before it is started, so a running thread always has an owner in the list.
        m_threads.push_back(std::move(thread));
        m_threads.back()->Start(nullptr);
    }
}

// Joins every thread before any is destroyed. The list lock can be held meanwhile because the
// receive threads take only the queue lock.
void CKLSock::clearRecvThreads()
{
    SyncLock hold(m_threadListLock);
    for (auto& thread : m_threads)
        thread->End();
    m_reading = false;
    m_threads.clear();
}

void CKLSock::pushPacket(const _KLMDSOCK_PACKET_INFO& packet)
{
    {
        SyncLock hold(m_queueLock);
        // When the queue is full the new packet is dropped and counted, and the older ones stay.
        // There is no post for it, so the semaphore is not raised for a packet that was never
        // stored.
        if (m_packets.size() >= static_cast<size_t>(kMaxQueuedPackets)) {
            ++m_droppedPackets;
            return;
        }
        m_packets.push_back(packet);
    }
    m_packetSemaphore.Post();
}

int CKLSock::GetQueuedPacketCount() const
{
    SyncLock hold(m_queueLock);
    return static_cast<int>(m_packets.size());
}

// Takes the oldest packet and returns the socket it came from, or null with a length of 0 when the
// queue is empty.
CKLSocket* CKLSock::popPacket(unsigned char* buffer, int size, int& length)
{
    length = 0;
    _KLMDSOCK_PACKET_INFO packet;
    {
        SyncLock hold(m_queueLock);
        if (m_packets.empty())
            return nullptr;
        packet = std::move(m_packets.front());
        m_packets.pop_front();
    }
    // A packet longer than the caller's buffer is cut to the buffer.
    length = std::min(static_cast<int>(packet.data.size()), std::max(size, 0));
    // With 300 bytes received and room for 256, the first 256 are copied and the rest are lost; a
    // negative size copies nothing.
    std::copy(packet.data.begin(), packet.data.begin() + length, buffer);
    m_selected = packet.socket;
    // Outside the queue lock: a receive thread must be able to queue while this reader waits
    // for the target, or a Close under the target's lock could never end that thread.
    setProperties(packet.sender);
    return packet.socket;
}
