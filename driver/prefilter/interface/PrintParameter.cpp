// The print parameters of a prefilter job.
#include "interface/PrintParameter.h"

#include "fonts/CFont.h"
#include "interface/CPassManager.h"
#include "interface/CPreFilterDataManager.h"
#include "interface/CPrintModeManager.h"

#include <new>

// Creates and owns the managers that the stages of a job share, while the data manager is only
// borrowed and is not deleted here. The pass manager is built first because the print mode manager
// keeps a pointer to it.
PrintParameter::~PrintParameter() { CleanupClass(); }

DriverStatus PrintParameter::OnInitialize(CPreFilterDataManager* dataManager)
{
    m_dataManager = dataManager;
    DriverStatus status = InitializePassManager();
    if (status == kDriverNoErr)
        status = InitializeFontManager();
    if (status == kDriverNoErr)
        status = InitializePrintModeManager();
    if (status == kDriverNoErr)
        return kDriverNoErr;
    if (!m_passManager)
        return kDriverParamErr;
    // An earlier step may have set pass bits before a later one failed, so all three words are
    // assigned 0, not just left alone.
    for (int word = 1; word <= 3; ++word)
        m_passManager->SetNPassMode(word, CPassManager::kAssign, 0);
    return kDriverNoErr;
}

DriverStatus PrintParameter::InitializePassManager()
{
    m_passManager = new (std::nothrow) CPassManager;
    if (!m_passManager)
        return kDriverMemFullErr;
    // Without a data manager, the pass manager is given null settings.
    return m_passManager->OnInitialize(m_dataManager ? m_dataManager->GetSettingManager() : nullptr);
}

DriverStatus PrintParameter::InitializeFontManager()
{
    m_font = new (std::nothrow) CFont;
    if (!m_font)
        return kDriverMemFullErr;
    // The font objects reach the configuration through the parameters they are given.
    CFont::attach(this, m_font);
    return kDriverNoErr;
}

DriverStatus PrintParameter::InitializePrintModeManager()
{
    m_printModeManager = new (std::nothrow) CPrintModeManager;
    if (!m_printModeManager)
        return kDriverMemFullErr;
    return m_printModeManager->OnInitialize(m_dataManager, m_passManager);
}

void PrintParameter::CleanupClass()
{
    delete m_passManager;
    m_passManager = nullptr;
    if (m_font) {
        // Undoes the attach made for this object, and must happen while the font object still
        // exists.
        CFont::detach(this);
        delete m_font;
        m_font = nullptr;
    }
    // Until here this manager still holds the pointer to the pass manager deleted above; its
    // defaulted destructor does not use it.
    delete m_printModeManager;
    m_printModeManager = nullptr;
}
