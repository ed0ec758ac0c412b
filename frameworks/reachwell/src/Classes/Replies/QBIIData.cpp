#include <reachwell/QBIIData.h>

std::shared_ptr<QBIIData> QBIIData::printerIIDataWithData(std::optional<QBData> data)
{
    return initWithIIData(std::move(data));
}

std::shared_ptr<QBIIData> QBIIData::initWithIIData(std::optional<QBData> data)
{
    if (!data)
        return nullptr;
    return std::make_shared<QBIIData>(std::move(data));
}

std::optional<std::string> QBIIData::serialID() const
{
    if (!isCommandSupport("ii"))
        return std::nullopt;
    return convertDataForString(dataWithKeyData("SID:", ";LOG"));
}
