// The dot-count command.
#include <driver/filter/device/CRemoteJX.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {
constexpr unsigned long kHeadLength = 8;
constexpr std::uint8_t kDotCountFunction = 33;
// Three 32-bit counts per ink.
constexpr unsigned long kBlockSize = 12;

using Moves = std::vector<std::pair<int, int>>; // source block -> destination block

Moves Sequence(int first, std::initializer_list<int> destinations)
{
    Moves moves;
    for (int destination : destinations)
        moves.emplace_back(first++, destination);
    return moves;
}

// Output type 16: the first three blocks, the black block by kind, then the rest after it.
Moves LightInkMoves(long layoutType, long blackKind)
{
    const bool five = layoutType == 5;
    Moves moves = five ? Moves{{0, 0}, {1, 5}, {2, 1}} : Moves{{0, 0}, {1, 6}, {2, 2}};
    int rest = 3;
    if (blackKind == 1 || blackKind == 2) {
        moves.emplace_back(3, (five ? 4 : 5) - (blackKind == 2 ? 1 : 0));
        rest = 4;
    }
    Moves tail = five ? Sequence(rest, {2, 8, 6, 7}) : Sequence(rest, {3, 10, 7, 9, 1, 8});
    moves.insert(moves.end(), tail.begin(), tail.end());
    return moves;
}

// false when the output type has no reordering for the layout type.
bool MovesFor(long layoutType, long outputType, long blackKind, Moves* moves)
{
    switch (outputType) {
    case 18:
        *moves = Sequence(0, {0, 2, 1, 3, 4});
        return layoutType == 1;
    case 42:
        *moves = Sequence(0, {1, 9, 8, 5, 4, 0, 7, 2, 3, 6});
        return layoutType == 3;
    case 38:
    case 50:
        *moves = Sequence(0, {11, 1, 7, 9, 6, 4, 0, 5, 2, 8, 10, 3});
        return layoutType == 6;
    case 16:
        if (layoutType != 4 && layoutType != 5)
            return false;
        *moves = LightInkMoves(layoutType, blackKind);
        return true;
    case 0:
        moves->clear();
        if (layoutType == 3)
            moves->emplace_back(0, 5);
        else if (layoutType == 4 && (blackKind == 1 || blackKind == 2))
            moves->emplace_back(0, blackKind == 1 ? 5 : 4);
        else if (layoutType == 5 && (blackKind == 1 || blackKind == 2))
            moves->emplace_back(0, blackKind == 1 ? 4 : 3);
        return layoutType >= 3 && layoutType <= 5;
    default:
        return false;
    }
}
} // namespace

DriverStatus CRemoteJX::CreateRemoteJXCommand(std::uint8_t function, const unsigned char* data, long length)
{
    if (length < 0)
        return kDriverParamErr;
    DriverStatus status = CreateRemote("JX", kHeadLength + length, 4 + length);
    if (status == kDriverNoErr)
        status = SetParameter(6, function);
    if (status == kDriverNoErr)
        status = SetParameter(7, std::uint8_t(length % 256));
    if (status == kDriverNoErr && data && length > 0)
        status = SetParameter(kHeadLength, data, length);
    return status;
}

DriverStatus CRemoteJX::GetDotCountBufferSize(long layoutType, unsigned long* size)
{
    static constexpr unsigned long kSizes[] = {60, 96, 120, 132, 108, 144};
    if (size)
        *size = layoutType >= 1 && layoutType <= 6 ? kSizes[layoutType - 1] : 0;
    return kDriverNoErr;
}

DriverStatus CRemoteJX::SetDotCount(long layoutType, long outputType, const std::uint32_t* counts, long blackKind)
{
    Moves moves;
    if (!counts || !MovesFor(layoutType, outputType, blackKind, &moves))
        return kDriverParamErr;
    unsigned long size = 0;
    GetDotCountBufferSize(layoutType, &size);
    std::vector<unsigned char> destination(size);
    for (auto [source, target] : moves)
        std::memcpy(destination.data() + target * kBlockSize, counts + source * 3, kBlockSize);
    return CreateRemoteJXCommand(kDotCountFunction, destination.data(), long(destination.size()));
}
