// Binds a framework object (controller, target, target list, property, property collection) to
// the module API it belongs to. Copying copies the binding only.
#pragma once

class CKLCMApi;
class CKLModuleController;

class CKLApiObject {
public:
    explicit CKLApiObject(CKLCMApi* api = nullptr) : m_api(api) {}
    CKLApiObject(const CKLApiObject& other) = default;
    virtual ~CKLApiObject() = default;

    virtual void SetApi(CKLCMApi* api) { m_api = api; }
    virtual CKLCMApi* GetApi() const { return m_api; }
    virtual CKLApiObject& operator=(const CKLApiObject& other)
    {
        m_api = other.m_api;
        return *this;
    }
    // The API's controller, or null while no API is bound.
    virtual CKLModuleController* getModuleController() const;

private:
    CKLCMApi* m_api;
};
