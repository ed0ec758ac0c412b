/*
 * Keeps an ordered list of data entries in which add holds one entry per ID. Both adding and value
 * lookup go through findData, a linear search that yields the first match.
 */
#include <calderin/CDRXV2DataArray.h>

OSStatus CDRXV2DataArray::add(DataID dataID, std::int64_t value, bool toTop)
{
    return drxStatus([&] {
        DRX_REQUIRE(mDataArrayP, kDRXMemFullErr);
        auto data = platform::makeRef<CDRXV2Data>();
        data->setupData(dataID, value);
        std::uint32_t index = 0;
        // An ID already present keeps its position, and toTop has no effect on it. The slot
        // receives a new object, so a pointer taken earlier from getData no longer refers to the
        // array's entry.
        if (findData(dataID, nullptr, &index))
            (*mDataArrayP)[index] = std::move(data);
        else if (toTop)
            mDataArrayP->insert(mDataArrayP->begin(), std::move(data));
        else
            mDataArrayP->push_back(std::move(data));
    });
}

OSStatus CDRXV2DataArray::appendData(const CDRXV2DataArray* other)
{
    return drxStatus([&] {
        // Nothing to append counts as success. Entries added before a later failure stay in the
        // array.
        if (!other || other->isEmpty())
            return;
        // A copy, so that appending an array to itself ends.
        const auto entries = other->getDataArray();
        for (const auto& entry : entries)
            DRX_CHECK(addData(entry->getDataID(), entry->getDataValue()));
    });
}

CDRXV2Data* CDRXV2DataArray::getData(std::uint32_t index) const
{
    return index < getDataCount() ? (*mDataArrayP)[index].get() : nullptr;
}

bool CDRXV2DataArray::findData(DataID dataID, CDRXV2Data** outData, std::uint32_t* outIndex) const
{
    for (std::uint32_t index = 0; index < getDataCount(); ++index) {
        if ((*mDataArrayP)[index]->getDataID() != dataID)
            continue;
        if (outData)
            *outData = (*mDataArrayP)[index].get();
        if (outIndex)
            *outIndex = index;
        return true;
    }
    // A miss overwrites both outputs, with null and 0xFFFFFFFF, so no stale result survives.
    if (outData)
        *outData = nullptr;
    if (outIndex)
        *outIndex = 0xFFFFFFFF;
    return false;
}

OSStatus CDRXV2DataArray::findDataValue(DataID dataID, std::int64_t& outValue) const
{
    CDRXV2Data* data = nullptr;
    if (!findData(dataID, &data, nullptr))
        return kDRXParamErr;
    outValue = data->getDataValue();
    return kDRXNoErr;
}

const std::vector<platform::Ref<CDRXV2Data>>& CDRXV2DataArray::getDataArray() const
{
    // A static empty vector lets the returned reference stay valid when there is no array.
    static const std::vector<platform::Ref<CDRXV2Data>> none;
    return mDataArrayP ? *mDataArrayP : none;
}
