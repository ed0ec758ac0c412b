/*
 * Gathers what a CUPS filter run needs: its arguments and environment, the queue's PPD, the
 * support data for the printer model and the job options. OnInitialize runs the steps in a fixed
 * order, since the later ones read what the earlier ones stored. The getters then answer from
 * those members.
 */
#include <driver/utility/CDataManager.h>

#include <driver/utility/CCString.h>
#include <driver/utility/CCUPSAPI.h>
#include <driver/utility/CCUPSOptionParser.h>
#include <driver/utility/CException.h>
#include <driver/utility/CPPDAttribute.h>

#include <cstdlib>

DriverStatus CDataManager::InitializeArgument(std::uint32_t argc, char** argv, char** envp)
{
    m_argument.Attach(argv, argc);
    m_env.Attach(envp);
    return kDriverNoErr;
}

DriverStatus CDataManager::OnInitialize(std::uint32_t argc, char** argv, char** envp)
{
    // The first failing step throws and skips the rest; the catch turns it back into a status
    // code, and what earlier steps stored stays in place.
    try {
        ThrowIfError(InitializeArgument(argc, argv, envp));
        // Needs m_argument for the queue name and m_env for the lookup, and must come before the
        // printer list, which reads the base path and the model from m_ppd.
        ThrowIfError(InitializePPDInfo());
        ThrowIfError(InitializeSupportPrinterList());
        ThrowIfError(InitializeCUPSPrintingData());
        return kDriverNoErr;
    } catch (const CException& e) {
        return e.GetErrorCode();
    }
}

DriverStatus CDataManager::InitializePPDInfo()
{
    CCString queue;
    DriverStatus status = m_argument.GetAt(CCUPSFilterArgument::kQueue, &queue);
    if (status != kDriverNoErr)
        return status;
    CCUPSAPI cups;
    CCString path;
    status = cups.CopyPrinterPPDFile(queue, &path, m_env.GetFilterEnv());
    if (status != kDriverNoErr)
        return status;
    // The copy is ours: it goes whether or not it opened.
    status = m_ppd.OpenPPD(path);
    cups.UnlinkPPDFile(path);
    return status;
}

DriverStatus CDataManager::InitializeSupportPrinterList()
{
    // The PPD itself says where the driver lives, so a PPD without this attribute stops the setup.
    CPPDAttribute attribute;
    if (!m_ppd.FindAttribute("NVIJDriverBasePath", nullptr, &attribute))
        return kDriverParamErr;
    CCFString basePath, model;
    DriverStatus status = attribute.GetValue(&basePath);
    if (status != kDriverNoErr)
        return status;
    status = m_ppd.GetDeviceID(&model);
    if (status != kDriverNoErr)
        return status;
    return m_supportPrinterList.OnInitialize(basePath, model);
}

DriverStatus CDataManager::InitializeCUPSPrintingData()
{
    CCUPSOptionParser parser;
    CCString options;
    DriverStatus status = m_argument.GetAt(CCUPSFilterArgument::kOptions, &options);
    if (status != kDriverNoErr)
        return status;
    parser.ParseCUPSOptions(options);
    // No embed keys are passed, so the parser's key count is 0. The parser is local and ends here;
    // the result lives on in m_options.
    return parser.CreateCUPSPrintingData(nullptr, 0, &m_options);
}

DriverStatus CDataManager::GetQueueName(CCString* name) const
{
    return m_argument.GetAt(CCUPSFilterArgument::kQueue, name);
}

DriverStatus CDataManager::GetQueueName(CCFString* name) const
{
    if (!name)
        return kDriverMemFullErr;
    CCString queue;
    DriverStatus status = GetQueueName(&queue);
    if (status != kDriverNoErr)
        return status;
    return name->Create(queue.p_str());
}

DriverStatus CDataManager::GetJobID(std::int32_t* job) const
{
    if (!job)
        return kDriverMemFullErr;
    // A failed lookup returns before the number is converted, so the caller's job value is left
    // alone.
    CCString text;
    DriverStatus status = m_argument.GetAt(CCUPSFilterArgument::kJobID, &text);
    if (status != kDriverNoErr)
        return status;
    *job = text.atoi();
    return kDriverNoErr;
}

DriverStatus CDataManager::FindAttribute(const CCFString& keyword, CPPDAttribute* attribute) const
{
    char text[256] = {};
    // The size passed is 255, so the last byte of the zeroed buffer stays a terminator.
    DriverStatus status = keyword.GetCString(text, kTextEncodingSystem, sizeof text - 1);
    if (status != kDriverNoErr)
        return status;
    return m_ppd.FindAttribute(text, nullptr, attribute) ? kDriverNoErr : kDriverParamErr;
}
