// Resource manager and the host resource services.
#include "ResManager.h"

#include "QrvStatus.h"

#include <platform/core/Value.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

uint8_t* VemtGetResource(const void* dictionary, int number, uint32_t* length)
{
    if (length)
        *length = 0;
    if (!dictionary)
        return nullptr;
    char key[16];
    if (std::snprintf(key, sizeof(key), "%d", number) <= 0)
        return nullptr;
    auto* object = static_cast<platform::Object*>(const_cast<void*>(dictionary));
    platform::Value resources = platform::Value::retained(object);
    if (!resources.isDictionary())
        return nullptr;
    platform::Value entry = resources.get(key);
    if (!entry.isData())
        return nullptr;
    const platform::Value::Bytes& bytes = entry.asData();
    if (bytes.size() > UINT32_MAX)
        return nullptr;
    auto* copy = static_cast<uint8_t*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
    if (!copy)
        return nullptr;
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    if (length)
        *length = static_cast<uint32_t>(bytes.size());
    return copy;
}

void VemtFreeResource(const void*, uint8_t* copy)
{
    std::free(copy);
}

ResManageInfo* QRVCreateResMgr(MemManageBlock* memory, const void* dictionary, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!memory) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    auto* manager = QRVMemNew<ResManageInfo>(memory, status);
    if (!manager)
        return nullptr;
    manager->memory = memory;
    manager->dictionary = dictionary;
    *status = QRVDeCompNew(&manager->decompressor, memory);
    if (*status != QRV_OK) {
        QRVMemFree(memory, manager);
        return nullptr;
    }
    return manager;
}

const uint8_t* QRVGetResource(ResManageInfo* manager, int number, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!manager || manager->current) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    manager->dataLength = 0;
    manager->current = VemtGetResource(manager->dictionary, number, &manager->currentLength);
    if (!manager->current) {
        *status = QRV_ERR_NO_RESOURCE;
        return nullptr;
    }
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    *status = QRVDeComp(manager->decompressor, manager->current, manager->currentLength, &data,
        &length, manager->memory);
    if (*status != QRV_OK)
        return nullptr;
    manager->dataLength = length;
    return data;
}

uint32_t QRVGetResourceLength(const ResManageInfo* manager)
{
    return manager ? manager->dataLength : 0;
}

int32_t QRVFreeResource(ResManageInfo* manager)
{
    if (!manager)
        return QRV_ERR_BAD_OBJECT;
    if (manager->current) {
        VemtFreeResource(manager->dictionary, manager->current);
        manager->current = nullptr;
        manager->currentLength = 0;
    }
    return QRV_OK;
}

int32_t QRVDeleteResMgr(ResManageInfo* manager)
{
    if (!manager)
        return QRV_ERR_BAD_OBJECT;
    QRVFreeResource(manager);
    int32_t code = QRVDeCompDelete(manager->decompressor, manager->memory);
    if (code != QRV_OK)
        return code;
    return QRVMemFree(manager->memory, manager);
}
