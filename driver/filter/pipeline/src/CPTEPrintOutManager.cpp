// The page, copy and collation loop of the job.
#include <driver/filter/pipeline/CPTEPrintOutManager.h>

#include <driver/filter/pipeline/CPTECancelManager.h>
#include <driver/filter/pipeline/CPTEDataManager.h>
#include <driver/filter/pipeline/CPTEProxyManager.h>
#include <driver/filter/pipeline/CPTESpoolFileManager.h>
#include <driver/filter/raster/CPTEZIDIRuz.h>
#include <driver/filter/raster/CPTERasterManager.h>

// Prints the job image by image. PrintOut loads the progress counters, opens the job at the
// command library and picks the collated or the uncollated loop; both send their images through
// Printing, which rasterizes a page and passes it on. OnInitialize has to come first, with the
// spool file manager's documents at hand. The loops read the shared abort flag before each image,
// and a cancel ends them with success, not with an error.
CPTEPrintOutManager::CPTEPrintOutManager() = default;

CPTEPrintOutManager::~CPTEPrintOutManager() { m_rasterManager.reset(); }

DriverStatus CPTEPrintOutManager::OnInitialize(CPTEDataManager* dataManager, CPTEIOManager* ioManager,
    CPTEZIDIRuz* commandLibrary, CPTECancelManager* cancelManager, CPTESpoolFileManager* spoolFileManager)
{
    m_dataManager = dataManager;
    m_ioManager = ioManager;
    m_commandLibrary = commandLibrary;
    m_cancelManager = cancelManager;
    m_spoolFileManager = spoolFileManager;
    return InitializeRasterManager();
}

DriverStatus CPTEPrintOutManager::InitializeRasterManager()
{
    // The non-throwing new gives null when memory runs out, which becomes an error code here
    // instead of an exception.
    m_rasterManager.reset(new (std::nothrow) CPTERasterManager);
    if (!m_rasterManager)
        return kDriverMemFullErr;
    return m_rasterManager->OnInitialize(m_dataManager, m_spoolFileManager->GetSpoolFile(), m_spoolFileManager->GetPrintPDF());
}

DriverStatus CPTEPrintOutManager::CancelJob()
{
    // A cancel that comes before the raster manager exists has nothing to stop and succeeds.
    return m_rasterManager ? m_rasterManager->CancelJob() : kDriverNoErr;
}

bool CPTEPrintOutManager::IsSupportThumbnailPrint() const
{
    return m_dataManager->GetPrintSettings()->HasSetting("ThumbnailPrintSetting");
}

DriverStatus CPTEPrintOutManager::PrintOut(CPTEProxyManager* proxyManager)
{
    m_proxyManager = proxyManager;
    CCFDictionary settings(m_dataManager->GetPrintSettingRef()->GetTypeRef(), 1);
    DriverStatus status = m_pageInfo.OnInitialize(&settings);
    if (status != kDriverNoErr)
        return status;
    // The proxy gets the counters once they are loaded and before Printing asks it for the first
    // progress line.
    proxyManager->OnInitialize(&m_pageInfo);
    CPTEPrintSettings* printSettings = m_dataManager->GetPrintSettings();
    // The loop and the progress counters order the images by one reading of "Collate": the settings as
    // changed for the finished print PDF, which the command library is given too. Copy modes 2 and 3
    // switch collation on there, and a loop that read the delivered value would print in one order
    // while the progress lines counted in the other.
    const long collate = m_pageInfo.GetCollateSetting();
    long duplex = 0;
    long pages = m_spoolFileManager->GetPrintPDF()->GetNumberOfPages();
    // A job that would print nothing is a failed job, and CUPS is told why.
    if (pages <= 0) {
        proxyManager->DispJobErrorMessage(CPTEProxyManager::kNoPagesError);
        return kDriverParamErr;
    }
    status = printSettings->GetSetting("DuplexPrint", &duplex);
    if (status != kDriverNoErr)
        return status;
    // The same rounding as in the page counters: a 5-page duplex job runs to 6, so the loops also
    // ask for a page one past the end of the PDF to fill the last back side.
    if (duplex == 1 && pages % 2 != 0)
        ++pages;
    // The library hears of the job only after the page count and the duplex setting have been
    // read, so a job refused above sends it nothing.
    status = m_commandLibrary->InitializeJob();
    if (status != kDriverNoErr)
        return status;
    status = collate == 1 ? PrintOutWithCollete(pages) : PrintOutWithNonCollete(pages);
    if (status != kDriverNoErr)
        return status;
    // A cancelled loop returns kDriverNoErr and still closes the job here; a failed one has
    // already returned.
    m_commandLibrary->TerminateJob();
    return kDriverNoErr;
}

DriverStatus CPTEPrintOutManager::PrintOutWithNonCollete(long pages)
{
    CPTEPrintSettings* printSettings = m_dataManager->GetPrintSettings();
    long reverse = 0;
    DriverStatus status = printSettings->GetSetting("ReverseOrder", &reverse);
    unsigned long copies = 0;
    if (status == kDriverNoErr)
        status = printSettings->GetCopyMode()->GetCopyCount(&copies);
    if (status != kDriverNoErr)
        return status;
    const auto* abort = m_cancelManager->IsAbort();
    unsigned long serial = 0;
    for (long i = 1; i <= pages; ++i) {
        // In reverse order with 6 pages, i = 1 gives page 6 and i = 6 gives page 1.
        unsigned long page = static_cast<unsigned long>(reverse == 1 ? pages - i + 1 : i);
        // All copies of a page go out before the next page: two copies of three pages print as 1,
        // 1, 2, 2, 3, 3.
        for (unsigned long copy = 0; copy < copies; ++copy) {
            // This leaves only the copy loop. The page loop runs on, but meets the set flag again
            // for each page and prints nothing more.
            if (abort->load())
                break;
            // The counters must be set before Printing, which writes the progress line from them.
            // A serial they refuse ends the job before the page is rasterized.
            status = m_pageInfo.SetCurrentPageInfo(++serial);
            if (status == kDriverNoErr)
                status = Printing(page);
            if (status != kDriverNoErr)
                return status;
        }
    }
    return kDriverNoErr;
}

DriverStatus CPTEPrintOutManager::PrintOutWithCollete(long pages)
{
    CPTEPrintSettings* printSettings = m_dataManager->GetPrintSettings();
    bool thumbnail = IsSupportThumbnailPrint();
    unsigned long copies = 0;
    DriverStatus status = printSettings->GetCopyMode()->GetCopyCount(&copies);
    if (status != kDriverNoErr)
        return status;
    const auto* abort = m_cancelManager->IsAbort();
    unsigned long serial = 0;
    // Whole sets follow each other: two copies of three pages print as 1, 2, 3, 1, 2, 3.
    for (unsigned long pass = 0; pass < copies; ++pass) {
        long reverse = 0;
        status = printSettings->GetSetting("ReverseOrder", &reverse);
        if (status != kDriverNoErr)
            return status;
        for (long i = 1; i <= pages; ++i) {
            unsigned long page = static_cast<unsigned long>(reverse == 1 ? pages - i + 1 : i);
            // The serial runs on through the passes and does not restart: with 4 pages the second
            // pass begins at 5, from which the counters derive copy 2, page 1.
            ++serial;
            if (abort->load())
                break;
            m_pageInfo.SetCurrentPageInfo(serial);
            status = Printing(page);
            // With the thumbnail setting present, the pages of the first pass are sent twice. The
            // second sending keeps its serial, so the progress line repeats its numbers, while the
            // page log counts both.
            if (status == kDriverNoErr && pass == 0 && thumbnail)
                status = Printing(page);
            if (status != kDriverNoErr)
                return status;
        }
    }
    return kDriverNoErr;
}

DriverStatus CPTEPrintOutManager::Printing(unsigned long page)
{
    // Each step runs only if the one before it succeeded. Rasterizing comes first, so a page that
    // cannot be rendered is never opened at the command library.
    DriverStatus status = m_rasterManager->RasterizePage(std::uint32_t(page), 0);
    if (status == kDriverNoErr)
        status = m_commandLibrary->StartPage();
    if (status == kDriverNoErr)
        status = m_proxyManager->DispPrintingProgress();
    // A cancel inside this call normally comes back as kDriverNoErr, so EndPage is still sent and
    // the abort flag has to be tested again before the page is logged.
    if (status == kDriverNoErr)
        status = m_commandLibrary->WriteRasterData(m_rasterManager.get());
    if (status == kDriverNoErr)
        status = m_commandLibrary->EndPage();
    // A cancel during the page cuts it short: only a page that reached the printer whole is counted.
    if (status == kDriverNoErr && !m_cancelManager->IsAbort()->load())
        status = m_proxyManager->DispPageLog(++m_printedImages);
    return status;
}
