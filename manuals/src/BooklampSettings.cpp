// The launcher's settings and its process-wide instance.
#include <booklamp/BooklampSettings.h>

#include <platform/core/Bundle.h>
#include <platform/core/SystemRoot.h>

#include <iostream>
#include <mutex>
#include <utility>

namespace {

std::mutex sharedMutex;
std::shared_ptr<BooklampSettings> installedSettings;

std::string settingOr(const platform::UserDefaults& defaults, std::string_view key, std::string_view fallback)
{
    std::string value = defaults.string(key);
    return value.empty() ? std::string(fallback) : value;
}

} // namespace

BooklampSettings::BooklampSettings(Overrides overrides)
    : m_alertPresenter(std::move(overrides.alertPresenter))
    , m_textMeasurer(std::move(overrides.textMeasurer))
{
    auto mainBundle = platform::Bundle::main();
    if (overrides.bundleIdentifier)
        m_bundleIdentifier = *overrides.bundleIdentifier;
    else if (mainBundle)
        m_bundleIdentifier = mainBundle->identifier();

    if (overrides.interfaceLanguageCode)
        m_interfaceLanguageCode = *overrides.interfaceLanguageCode;
    else if (mainBundle)
        m_interfaceLanguageCode = mainBundle->localizedString("LanguageCode", "EN");
    if (m_interfaceLanguageCode.empty())
        m_interfaceLanguageCode = "EN";

    if (overrides.localizeTablePath)
        m_localizeTablePath = overrides.localizeTablePath;
    else if (mainBundle)
        m_localizeTablePath = mainBundle->pathForResource("LOCALIZE", "XML");

    std::string domain = overrides.defaultsDomain.value_or(m_bundleIdentifier);
    m_defaults = std::make_unique<platform::UserDefaults>(domain.empty() ? "Booklamp" : domain);
}

std::shared_ptr<BooklampSettings> BooklampSettings::shared()
{
    std::lock_guard lock(sharedMutex);
    if (!installedSettings)
        installedSettings = std::make_shared<BooklampSettings>();
    return installedSettings;
}

void BooklampSettings::install(std::shared_ptr<BooklampSettings> settings)
{
    std::lock_guard lock(sharedMutex);
    installedSettings = std::move(settings);
}

std::filesystem::path BooklampSettings::manualRoot() const
{
    return platform::SystemRoot::resolve(manualRootSystemPath);
}

std::filesystem::path BooklampSettings::dataFolderRoot() const
{
    return platform::SystemRoot::resolve(dataFolderSystemPath);
}

std::filesystem::path BooklampSettings::summaryFolderRoot() const
{
    return platform::SystemRoot::resolve(summaryFolderSystemPath);
}

std::string BooklampSettings::supportRedirectBase() const
{
    return settingOr(*m_defaults, supportRedirectBaseKey, defaultSupportRedirectBase);
}

std::string BooklampSettings::cpManualBase() const
{
    return settingOr(*m_defaults, cpManualBaseKey, defaultCPManualBase);
}

void BooklampSettings::presentAlert(const std::string& message, int style) const
{
    if (m_alertPresenter)
        m_alertPresenter(message, style);
    else
        std::cerr << "Booklamp: " << message << '\n';
}

double BooklampSettings::measureText(std::string_view text, double size) const
{
    if (m_textMeasurer)
        return m_textMeasurer(text, size);
    std::size_t characters = 0;
    for (unsigned char c : text)
        characters += (c & 0xC0) != 0x80;
    return 0.55 * size * static_cast<double>(characters);
}

ScopedBooklampSettings::ScopedBooklampSettings(std::shared_ptr<BooklampSettings> settings)
{
    std::lock_guard lock(sharedMutex);
    m_previous = std::exchange(installedSettings, std::move(settings));
}

ScopedBooklampSettings::~ScopedBooklampSettings()
{
    std::lock_guard lock(sharedMutex);
    installedSettings = std::move(m_previous);
}
