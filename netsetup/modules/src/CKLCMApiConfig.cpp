// The module framework's start-up configuration.
#include <netsetup/modules/CKLCMApiConfig.h>

#include <netsetup/core/EKLException.h>

CKLCMApiConfig::CKLCMApiConfig()
    : m_fileListName(KL_CHARSET_UTF8), m_defineFilePath(KL_CHARSET_UTF8), m_defineData(nullptr), m_defineDataSize(0),
      m_tempPath(KL_CHARSET_UTF8)
{
}

CKLCMApiConfig::~CKLCMApiConfig() = default;

void CKLCMApiConfig::SetFileListName(const char* name)
{
    KL_TRY { m_fileListName = name ? name : ""; }
    KL_TRANSLATE("KLCMApi", "KLCMApiConfig")
}
