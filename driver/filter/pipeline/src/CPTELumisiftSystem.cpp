// One conversion through the prefilter library.
#include <driver/filter/pipeline/CPTELumisiftSystem.h>

#include <driver/filter/pipeline/CPDFLayout.h>
#include <driver/filter/pipeline/CPTEDataManager.h>

#include <driver/utility/CCFData.h>

// Runs one PDF through the prefilter library. OnInitialize fills the parameter block and opens a
// handle, Convert and GetPDFData work on that handle, and Terminate gives it back. Without a
// handle the two working calls return kDriverMemFullErr, while Terminate succeeds and does
// nothing. The destructor also terminates, so a caller may drop the object after any failed step.
CPTELumisiftSystem::~CPTELumisiftSystem() { Terminate(); }

DriverStatus CPTELumisiftSystem::OnInitialize(CPTEDataManager* dataManager, const CCFData& pdfData)
{
    m_dataManager = dataManager;
    DriverStatus status = m_framework.OnInitialize(dataManager);
    if (status != kDriverNoErr)
        return status;
    const CCUPSFilterArgument& arguments = dataManager->GetArgument();
    m_parameter.argumentCount = arguments.GetCount();
    m_parameter.argumentVector = arguments.GetFilterArgument();
    m_parameter.environmentVector = dataManager->GetEnv().GetFilterEnv();
    m_parameter.pdfLength = static_cast<unsigned long>(pdfData.GetLength());
    // The block takes the byte pointer, so pdfData has to stay alive and unchanged while the
    // library may read it.
    m_parameter.pdfBytes = pdfData.GetBytePtr();
    // The two keys set below go into a mutable copy, which keeps them out of the job's own
    // settings.
    status = m_printSetting.CreateMutableDictionaryCopy(dataManager->GetPrintSettingRef()->GetTypeRef(), 0);
    if (status != kDriverNoErr)
        return status;
    CPDFLayout* layout = dataManager->GetPrintSettings()->GetLayout();
    long orientation = CPDFLayout::kPortrait, rows = 1, columns = 1;
    layout->GetOrientation(&orientation);
    m_rotate180 = orientation == CPDFLayout::kPortrait180 || orientation == CPDFLayout::kLandscape180 ? 1 : 0;
    // Two rows by three columns give 6. When the layout is not N-up or a count cannot be read,
    // m_nup keeps the value it had.
    if (layout->IsNUpLayout() && layout->GetLayoutRows(&rows) == kDriverNoErr && layout->GetLayoutColums(&columns) == kDriverNoErr)
        m_nup = std::int32_t(rows * columns);
    status = m_printSetting.SetValue("NVRotate180", m_rotate180);
    if (status == kDriverNoErr)
        status = m_printSetting.SetValue("Nup", m_nup);
    if (status != kDriverNoErr)
        return status;
    m_parameter.printSetting = m_printSetting.GetTypeRef();
    m_parameter.cupsOption = dataManager->GetCUPSOption().GetTypeRef();
    void* handle = nullptr;
    status = m_framework.Lumisift_Initialize(&m_parameter, &handle);
    // Stored only on success, so a failed start leaves Terminate nothing to close.
    if (status == kDriverNoErr)
        m_handle = handle;
    return status;
}

DriverStatus CPTELumisiftSystem::Convert() { return m_handle ? m_framework.Lumisift_Convert(m_handle) : kDriverMemFullErr; }

DriverStatus CPTELumisiftSystem::GetPDFData(CCFData* data)
{
    if (!m_handle)
        return kDriverMemFullErr;
    const void* converted = nullptr;
    DriverStatus status = m_framework.Lumisift_GetPDFData(m_handle, &converted);
    if (status != kDriverNoErr)
        return status;
    if (!converted)
        return kDriverMemFullErr;
    data->Attach(converted, 1);
    return kDriverNoErr;
}

DriverStatus CPTELumisiftSystem::Terminate()
{
    if (!m_handle)
        return kDriverNoErr;
    DriverStatus status = m_framework.Lumisift_Terminate(m_handle);
    // A handle that could not be closed is kept, and the destructor then tries once more.
    if (status == kDriverNoErr)
        m_handle = nullptr;
    return status;
}
