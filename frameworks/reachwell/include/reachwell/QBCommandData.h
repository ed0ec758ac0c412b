// The reply bytes of one packet command, and the cuts the reply classes make of them. Reading never goes
// past the bytes held; whatever lies beyond them reads as absent.
#pragma once

#include <reachwell/Forward.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QBCommandData {
public:
    // A location and length in the reply; length 0 is an empty range.
    struct Range {
        std::size_t location = 0;
        std::size_t length = 0;
    };

    QBCommandData() = default;
    explicit QBCommandData(std::optional<QBData> data) : m_data(std::move(data)) { }
    virtual ~QBCommandData() = default;

    static std::shared_ptr<QBCommandData> initWithData(std::optional<QBData> data);

    const std::optional<QBData>& data() const { return m_data; }
    void setData(std::optional<QBData> data) { m_data = std::move(data); }

    // NO only for the printer's "not supported" answers: the letters followed by ":;" or ":NA;" and one
    // zero byte, and nothing else. YES for anything else, also for an empty or missing reply.
    bool isCommandSupport(std::string_view letters) const;

    // The bytes between the end of the last `key` and the start of the last `end` marker; nil when one
    // is missing or the end marker does not lie after the key.
    std::optional<QBData> dataWithKeyData(std::string_view key, std::string_view end) const;
    // The same cut for two ranges; nil when either is empty or they lie outside the reply.
    std::optional<QBData> dataWithRange(Range start, Range end) const;

    static std::optional<std::string> convertDataForString(const std::optional<QBData>& data);

    // The last occurrence of `needle` in the reply, as a range (empty when absent).
    Range lastRangeOf(std::string_view needle) const;

private:
    std::optional<QBData> m_data;
};
