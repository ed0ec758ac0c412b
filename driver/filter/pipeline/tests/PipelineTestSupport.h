// Helpers of the pipeline tests: print settings over small PDFs, and the sandbox and PDF helpers of the
// utility and rasterisation tests.
#pragma once

#include <testing/driver/TestSupport.h>
#include "../../raster/tests/TestJob.h"

#include <driver/filter/pipeline/CPTEPrintSettings.h>

#include <driver/utility/CCFDictionary.h>
#include <driver/utility/UPlatformRef.h>

#include <platform/core/Value.h>

#include <gtest/gtest.h>

namespace pipeline_test {

using raster_test::Document;
using raster_test::makePdf;

// A PDF of `pages` blank pages of `width` x `height` points.
inline std::vector<std::uint8_t> blankPdf(int pages, float width = 595, float height = 842)
{
    return makePdf(width, height, std::vector<std::vector<raster_test::Fill>>(std::size_t(pages)));
}

// The typed print settings of a settings and an options dictionary over a document.
class Settings {
public:
    Settings(platform::Value settings, platform::Value options, std::vector<std::uint8_t> pdf = blankPdf(1))
        : m_settingsValue(std::move(settings)), m_optionsValue(std::move(options)), m_document(std::move(pdf))
    {
        m_settings.Attach(UPlatformRef::Borrow(m_settingsValue), 1);
        m_options.Attach(UPlatformRef::Borrow(m_optionsValue), 1);
        m_status = m_print.OnInitialize(&m_settings, &m_options, m_document.get());
    }
    CPTEPrintSettings* operator->() { return &m_print; }
    CPTEPrintSettings& get() { return m_print; }
    DriverStatus status() const { return m_status; }

private:
    platform::Value m_settingsValue, m_optionsValue;
    Document m_document;
    CCFDictionary m_settings, m_options;
    CPTEPrintSettings m_print;
    DriverStatus m_status = kDriverNoErr;
};

inline platform::Value portraitSettings()
{
    return platform::Value::dictionary({{"Landscape", 0}, {"Rotate180", 0}, {"ColorEmulation", 0},
        {"BorderlessScalingFactor", 1.0}, {"ZoomExpandRate", 1.0}, {"InputResolutionV", 72.0},
        {"InputResolutionH", 72.0}, {"CopyMode", 1}, {"CopyNumber", 1}});
}

inline platform::Value with(platform::Value dictionary, std::initializer_list<std::pair<const std::string, platform::Value>> changes)
{
    platform::Value copy = dictionary.deepCopy();
    for (const auto& [key, value] : changes)
        copy.set(key, value);
    return copy;
}

} // namespace pipeline_test

#include <driver/filter/pipeline/CPTECancelManager.h>
#include <driver/filter/pipeline/CPTEDataManager.h>
#include <driver/filter/pipeline/CPTESpoolFileManager.h>

#include <driver/utility/CCGDataProvider.h>

namespace pipeline_test {

// A job's data manager and spool-file manager: the job's PDF as the spool file, the print settings and
// options as the convert manager would deliver them.
class SpoolJob {
public:
    SpoolJob(std::vector<std::uint8_t> pdf, platform::Value settings, platform::Value options = platform::Value::dictionary(),
        std::uint32_t rasterWidth = 0, std::uint32_t rasterHeight = 0)
        : m_pdf(std::move(pdf)), m_settings(std::move(settings)), m_options(std::move(options))
    {
        m_argv = {m_queue.data(), m_job.data(), m_user.data(), m_title.data(), m_copies.data(), m_optionText.data(), nullptr};
        EXPECT_EQ(m_data.InitializeJobArguments(6, m_argv.data(), m_envp), kDriverNoErr);
        m_spool.SetManagers(&m_data, &m_cancel);
        EXPECT_EQ(m_spool.GetPDFData()->CreateData(m_pdf.data(), std::int32_t(m_pdf.size())), kDriverNoErr);
        EXPECT_EQ(m_provider.CreateWithData(m_pdf.data(), m_pdf.size()), kDriverNoErr);
        EXPECT_EQ(m_spool.GetSpoolFile()->Create(m_provider), kDriverNoErr);
        platform::print::RasterPageHeader header{};
        header.cupsWidth = rasterWidth;
        header.cupsHeight = rasterHeight;
        header.cupsBitsPerColor = 8;
        m_status = m_data.InitializePrintSetting(CCFDictionary(UPlatformRef::Borrow(m_settings), 1),
            CCFDictionary(UPlatformRef::Borrow(m_options), 1), m_spool.GetSpoolFile(), header);
    }
    // The print PDF as the spool thread would leave it without prefilter and composition.
    DriverStatus openPrintPDF() { return m_spool.GetPrintPDF()->Create(m_provider); }
    CPTEDataManager& data() { return m_data; }
    CPTESpoolFileManager& spool() { return m_spool; }
    CPTECancelManager& cancel() { return m_cancel; }
    DriverStatus status() const { return m_status; }

private:
    std::vector<std::uint8_t> m_pdf;
    platform::Value m_settings, m_options;
    std::string m_queue = "Model_7", m_job = "42", m_user = "user", m_title = "title", m_copies = "1", m_optionText;
    std::vector<char*> m_argv;
    char* m_envp[1] = {nullptr};
    CPTEDataManager m_data;
    CPTECancelManager m_cancel;
    CCGDataProvider m_provider;
    CPTESpoolFileManager m_spool;
    DriverStatus m_status = kDriverNoErr;
};

inline std::int32_t pagesOf(CCGPDFDocument* document) { return document->GetNumberOfPages(); }

} // namespace pipeline_test
