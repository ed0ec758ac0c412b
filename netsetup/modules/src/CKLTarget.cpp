// A device and its property tree.
#include <netsetup/modules/CKLTarget.h>

#include <netsetup/modules/CKLProperty.h>

CKLTarget::CKLTarget(CKLXmlElement* definition) : m_definition(definition), m_root(nullptr) {}

CKLTarget::~CKLTarget()
{
    if (m_root)
        m_root->Destroy();
}

CKLProperty* CKLTarget::GetRootProperty()
{
    if (!m_root) {
        auto* root = new CKLProperty(nullptr);
        try {
            if (m_definition)
                root->AllocPropertyTree(m_definition);
        } catch (...) {
            root->Destroy();
            throw;
        }
        m_root = root;
    }
    return m_root;
}

const CKLString& CKLTarget::GetPassword() const { return m_password; }
void CKLTarget::SetPassword(const char* password) { m_password = password ? password : ""; }
