#include <reachwell/QBDIData.h>

std::shared_ptr<QBDIData> QBDIData::printerDIDataWithData(std::optional<QBData> data)
{
    return initWithIIData(std::move(data));
}

std::shared_ptr<QBDIData> QBDIData::initWithIIData(std::optional<QBData> data)
{
    if (!data)
        return nullptr;
    return std::make_shared<QBDIData>(std::move(data));
}

std::optional<std::string> QBDIData::deviceID() const
{
    if (!isCommandSupport("di"))
        return std::nullopt;
    return convertDataForString(dataWithKeyData("MDL:", ";CLS"));
}

std::optional<std::string> QBDIData::rid() const
{
    if (!isCommandSupport("di"))
        return std::nullopt;
    return convertDataForString(dataWithKeyData("RID:", ";DDS"));
}
