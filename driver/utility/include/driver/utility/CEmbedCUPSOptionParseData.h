// Groups the options whose names hold one embed key into a sub-dictionary under that key.
#pragma once

#include <driver/utility/CCFString.h>
#include <driver/utility/CCUPSOptionParseData.h>
#include <driver/utility/CCUPSPrintingData.h>

class CEmbedCUPSOptionParseData : public CCUPSOptionParseData {
public:
    void OnInitializeWithCUPSOptionParseData(CCUPSOptionParseData* creator)
    {
        m_creator = creator;
        OnInitialize(creator ? creator->GetCUPSOptionParser() : nullptr);
    }
    virtual DriverStatus CreateEmbedCUPSOptionParseData(const CCFString& embedKey, std::int32_t* index, CCFString* key,
        CCFObject* value);
    virtual unsigned char IsMyEmbedCUPSOption(std::int32_t index);

private:
    CCFString m_embedKey;
    CCUPSPrintingData m_dictionary;
    CCUPSOptionParseData* m_creator = nullptr;
};
