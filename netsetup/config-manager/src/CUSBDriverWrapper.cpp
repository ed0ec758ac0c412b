// The USB driver wrapper: plug-in, selection, listings and connections.
#include <netsetup/config-manager/CUSBDriverWrapper.h>

#include <netsetup/config-manager/CIOHandlerNS.h>
#include <netsetup/config-manager/CUSBConnectionNonD4.h>
#include <netsetup/config-manager/KLECMResult.h>
#include <netsetup/core/CKLFileUtility.h>

#include <platform/core/Bundle.h>

#include <new>
#include <string>

namespace {

std::string upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The part after `key` up to the next ";"; empty without one.
std::string sectionOf(const char* from, const char* key)
{
    std::string text = upper(from);
    std::size_t start = text.find(key);
    if (start == std::string::npos)
        return {};
    start += std::char_traits<char>::length(key);
    std::size_t end = text.find(';', start);
    return end == std::string::npos ? std::string() : text.substr(start, end - start);
}

} // namespace

CUSBDriverWrapper::~CUSBDriverWrapper() { Terminate(); }

CKLString CUSBDriverWrapper::GetPluginPath()
{
    platform::Ref<platform::Bundle> bundle = CIOHandlerNS::GetVEKCBTContainerBundle();
    if (!bundle)
        return CKLString();
    std::string path = bundle->path().string() + "/Contents/PlugIns/DEVARUd.plugin";
    return CKLString(path.c_str());
}

int CUSBDriverWrapper::purseCmdSection(const char* section)
{
    if (!section)
        return 0;
    std::string items = sectionOf(section, "CMD:");
    bool generic = false, own = false, d4 = false;
    for (std::size_t start = 0; start <= items.size();) {
        std::size_t comma = items.find(',', start);
        std::string item = items.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        generic = generic || item == "GENNV";
        own = own || item == "KLD4";
        d4 = d4 || item == "D4";
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return generic ? 5 : own ? 2 : d4 ? 1 : 0;
}

uint32_t CUSBDriverWrapper::purseDDSSection(const char* section)
{
    if (!section)
        return 0;
    std::string value = sectionOf(section, "DDS:");
    if (value.empty() || value.size() > 8)
        return 0;
    uint32_t size = 0;
    for (char c : value) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return 0;
        size = size * 16 + static_cast<uint32_t>(digit);
    }
    return size;
}

_KLECM_RESULT CUSBDriverWrapper::Initialize(CKLXmlElement* configuration)
{
    (void)configuration;
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return KLECM_RESULT_UNEXPECTED_ERROR;
    if (m_handler)
        return KLECM_RESULT_SUCCESS;
    CKLString path = GetPluginPath();
    if (path.GetLength() == 0 || !CKLFileUtility::IsExist(path, KLFU_EXIST_ANY))
        return KLECM_RESULT_UNEXPECTED_ERROR;
    try {
        m_handler = std::make_shared<CIOHandlerNS>(path);
        m_connections.reserve(2);
    } catch (...) {
        m_handler.reset();
        return KLECM_RESULT_MEMORY_ERROR;
    }
    return KLECM_RESULT_SUCCESS;
}

bool CUSBDriverWrapper::IsInitialized() const
{
    CKLThreadLock lock(&m_sync);
    return lock.Lock() && m_handler != nullptr;
}

void CUSBDriverWrapper::Terminate()
{
    RemoveConnections();
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return;
    m_handler.reset();
    m_printerSelection = platform::Value();
    m_scannerSelection = platform::Value();
}

void CUSBDriverWrapper::SetupPrinterConfig(const CKLString& printerName)
{
    platform::Value entry = platform::Value::dictionary({{"InfoPrinterName", platform::Value::string(printerName.operator const char*())}});
    platform::Value record = platform::Value::dictionary({{"InfoPrinterList", platform::Value::array({entry})}});
    record.freeze();
    CKLThreadLock lock(&m_sync);
    if (lock.Lock())
        m_printerSelection = record;
}

void CUSBDriverWrapper::SetupScannerConfig(const CKLString& scannerName, const CKLString& productId)
{
    platform::Value entry =
        platform::Value::dictionary({{"InfoScannerName", platform::Value::string(scannerName.operator const char*())},
                                     {"InfoProductID", platform::Value::string(productId.operator const char*())}});
    platform::Value record = platform::Value::dictionary({{"InfoScannerList", platform::Value::array({entry})}});
    record.freeze();
    CKLThreadLock lock(&m_sync);
    if (lock.Lock())
        m_scannerSelection = record;
}

_KLECM_RESULT CUSBDriverWrapper::CreateConnections(std::list<CKLString>& identifiers, CKLThread*)
{
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return KLECM_RESULT_UNEXPECTED_ERROR;
    identifiers.clear();
    if (!m_handler)
        return KLECM_RESULT_SUCCESS;
    try {
        if (!m_scannerSelection.isNull())
            listScanners(identifiers);
        else
            listPrinters(identifiers);
    } catch (...) {
        KLECMSwallowCurrentException();
    }
    return KLECM_RESULT_SUCCESS;
}

bool CUSBDriverWrapper::reuse(const CKLString& identifier, std::list<CKLString>& identifiers)
{
    // A device that stays attached keeps its one connection: passes every few seconds would
    // otherwise add a new object per device each time.
    for (IKLECMUSBConnectionIF* connection : m_connections) {
        if (connection->GetConnectionID() == identifier) {
            identifiers.push_back(identifier);
            return true;
        }
    }
    return false;
}

std::vector<CUSBDriverWrapper::ListedPrinter> CUSBDriverWrapper::ReadPrinterList(const platform::Value& record,
                                                                                const platform::Value& selection)
{
    std::vector<ListedPrinter> listed;
    platform::Value candidates = record.get("InfoPrinterList");
    platform::Value wanted = selection.get("InfoPrinterList");
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        platform::Value printer = candidates.at(i);
        platform::Value name = printer.get("InfoPrinterName");
        if (!wanted.empty()) {
            bool chosen = false;
            for (std::size_t k = 0; k < wanted.size() && !chosen; ++k) {
                platform::Value selected = wanted.at(k).get("InfoPrinterName");
                chosen = name.isString() && selected.isString() && name.asString() == selected.asString();
            }
            if (!chosen)
                continue;
        }
        platform::Value target = printer.get("InfoTargetName");
        platform::Value address = printer.get("InfoAddress");
        platform::Value deviceID = printer.get("InfoDeviceID");
        if (!name.isString() || !target.isString() || !address.isOpaque() || !deviceID.isString())
            continue;
        std::string id = deviceID.asString().substr(0, kMaxDeviceIDLength);
        bool ascii = true;
        for (unsigned char c : id)
            ascii = ascii && c < 0x80;
        std::size_t cmd = ascii ? id.find("CMD:") : std::string::npos;
        int kind = cmd == std::string::npos ? 0 : purseCmdSection(id.c_str() + cmd);
        if (kind == 0)
            continue;
        ListedPrinter entry;
        entry.identifier = CKLString((name.asString() + "_" + target.asString()).c_str());
        entry.model = CKLString(name.asString().c_str());
        entry.kind = kind;
        if (kind == 2) {
            std::size_t dds = id.find("DDS:");
            uint32_t size = dds == std::string::npos ? 0 : purseDDSSection(id.c_str() + dds);
            entry.dummySize = size > 0x7FFFFFFFu ? 0 : static_cast<int>(size);
        }
        entry.address = address.asOpaque();
        listed.push_back(std::move(entry));
    }
    return listed;
}

void CUSBDriverWrapper::listPrinters(std::list<CKLString>& identifiers)
{
    for (ListedPrinter& printer : ReadPrinterList(m_handler->createList(), m_printerSelection)) {
        if (reuse(printer.identifier, identifiers))
            continue;
        IKLECMUSBConnectionIF* connection = nullptr;
        if (printer.kind == 2)
            connection = new (std::nothrow)
                CUSBConnectionNonD4(printer.identifier, printer.model, printer.address, m_handler, printer.dummySize);
        else
            connection = new (std::nothrow) CUSBConnection(printer.identifier, printer.model, printer.address, m_handler);
        if (!connection)
            continue;
        m_connections.push_back(connection);
        identifiers.push_back(printer.identifier);
    }
}

void CUSBDriverWrapper::listScanners(std::list<CKLString>& identifiers)
{
    platform::Value record = m_handler->createScanner(m_scannerSelection);
    platform::Value scanners = record.get("InfoScannerList");
    for (std::size_t i = 0; i < scanners.size(); ++i) {
        platform::Value scanner = scanners.at(i);
        platform::Value name = scanner.get("InfoScannerName");
        platform::Value product = scanner.get("InfoProductID");
        platform::Value address = scanner.get("InfoAddress");
        if (!name.isString() || !product.isString() || !address.isOpaque())
            continue;
        CKLString identifier((name.asString() + "_" + product.asString()).c_str());
        if (reuse(identifier, identifiers))
            continue;
        auto* connection = new (std::nothrow)
            CUSBConnection(identifier, CKLString(name.asString().c_str()), address.asOpaque(), m_handler);
        if (!connection)
            continue;
        m_connections.push_back(connection);
        identifiers.push_back(identifier);
    }
}

IKLECMUSBConnectionIF* CUSBDriverWrapper::GetConnection(const char* identifier)
{
    CKLThreadLock lock(&m_sync);
    if (!identifier || !lock.Lock())
        return nullptr;
    for (IKLECMUSBConnectionIF* connection : m_connections)
        if (connection->GetConnectionID() == identifier)
            return connection;
    return nullptr;
}

void CUSBDriverWrapper::RemoveConnections()
{
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return;
    for (IKLECMUSBConnectionIF* connection : m_connections)
        connection->Destroy();
    m_connections.clear();
}

void CUSBDriverWrapper::CancelIO(bool flag)
{
    CKLThreadLock lock(&m_sync);
    if (!lock.Lock())
        return;
    for (IKLECMUSBConnectionIF* connection : m_connections)
        if (auto* usb = dynamic_cast<CUSBConnection*>(connection))
            usb->SetCancel(flag);
}
