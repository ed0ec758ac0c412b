// Ink line buffers.
#include "InkInfo.h"

#include "QrvStatus.h"

namespace {

constexpr int kMaxInkBuffers = 10;

int32_t checkColumnAccess(const INK_INFO* info)
{
    if (!info || !info->lines || !info->edges)
        return QRV_ERR_BAD_OBJECT;
    if (info->inkCount < 1 || info->inkCount > kMaxInkBuffers)
        return QRV_ERR_UNSUPPORTED;
    return QRV_OK;
}

// Stores the column's two bytes from `value` (or zeros) into every ink line and marks its block.
int32_t setColumn(INK_INFO* info, const uint32_t* values, int column)
{
    int32_t code = checkColumnAccess(info);
    if (code != QRV_OK)
        return code;
    if (column < 0 || column / 2 >= info->stride)
        return QRV_ERR_BAD_OBJECT;
    const uint32_t mask = (column & 1) ? 0x00ff00ffu : 0xff00ff00u;
    const int word = column / 2;
    for (int k = 0; k < info->inkCount; ++k) {
        uint32_t& target = info->lines[k * info->stride + word];
        uint32_t value = values ? values[k] : 0;
        target = (target & ~mask) | (value & mask);
    }
    info->edges[column / 64] |= 1u << ((column / 2) % 32);
    return QRV_OK;
}

} // namespace

INK_INFO* QRVInitInkInfo(unsigned lineCapacity, int inkCount, MemManageBlock* memory, int32_t* status)
{
    if (!status)
        return nullptr;
    if (!memory) {
        *status = QRV_ERR_BAD_OBJECT;
        return nullptr;
    }
    if (inkCount < 1 || inkCount > kMaxInkBuffers) {
        *status = QRV_ERR_UNSUPPORTED;
        return nullptr;
    }
    // The capacity comes from the host; beyond this the stride would not fit its 32-bit field.
    if (lineCapacity > (1u << 28)) {
        *status = QRV_ERR_UNSUPPORTED;
        return nullptr;
    }
    auto* info = QRVMemNew<INK_INFO>(memory, status);
    if (!info)
        return nullptr;
    info->inkCount = inkCount;
    int64_t columns = (2 * int64_t(lineCapacity) + 24) / 8 * 8;
    info->stride = static_cast<int32_t>(columns / 4);
    info->lines = QRVMemNew<uint32_t>(memory, status, uint64_t(inkCount) * info->stride);
    if (!info->lines)
        return nullptr;
    info->edges = QRVMemNew<uint32_t>(memory, status, uint64_t(info->stride + 31) / 32);
    if (!info->edges)
        return nullptr;
    for (int i = 0; i < kMaxInkBuffers; ++i)
        info->outOrder[i] = i;
    *status = QRV_OK;
    return info;
}

int32_t QRVSetOutInkOrder(INK_INFO* info, const int* order)
{
    if (!info || !order)
        return QRV_ERR_BAD_OBJECT;
    for (int i = 0; i < info->inkCount && i < kMaxInkBuffers; ++i) {
        if (order[i] < 0 || order[i] > 9)
            return 1;
        info->outOrder[i] = order[i];
    }
    return QRV_OK;
}

int32_t QRVGetOutInkOrder(const INK_INFO* info, int position)
{
    if (!info || position < 0 || position >= info->inkCount || position >= kMaxInkBuffers)
        return -1;
    return info->outOrder[position];
}

uint32_t* QRVGetInkBuffer(INK_INFO* info, int buffer)
{
    return info->lines + buffer * info->stride;
}

uint32_t* QRVGetEdgeBuffer(INK_INFO* info)
{
    return info->edges;
}

void QRVSetInkInfoEdge(INK_INFO* info, int from, int to)
{
    if (!info || from < 0 || to < 0 || to <= from)
        return;
    int w0 = from / 64, w1 = to / 64;
    int a = (from / 2) % 32, b = (to / 2) % 32;
    info->edges[w0] = ~0u << a;
    for (int w = w0 + 1; w <= w1; ++w)
        info->edges[w] = ~0u;
    info->edges[w1] &= b == 0 ? 0u : (~0u >> (32 - b));
}

int32_t QRVSetInk1Pix(INK_INFO* info, const uint32_t* values, int column)
{
    if (!values)
        return QRV_ERR_BAD_OBJECT;
    return setColumn(info, values, column);
}

int32_t QRVSetDummy(INK_INFO* info, int column)
{
    return setColumn(info, nullptr, column);
}

int32_t QRVCheckInkInfo(const INK_INFO* info)
{
    return info && info->edges && info->lines ? 0 : 1;
}

int32_t QRVGetInkNum(const INK_INFO* info)
{
    return info->inkCount;
}

uint32_t QRVGetEdgeUnitLeftVal(const INK_INFO* info, int column)
{
    if (!info || column < 0)
        return 0;
    int n = ((column + 1) / 2) % 32;
    if (n == 0)
        return 0;
    return info->edges[(column + 1) / 64] & (~0u >> (32 - n));
}
