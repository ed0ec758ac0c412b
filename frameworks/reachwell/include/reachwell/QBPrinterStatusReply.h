// The printer status reply: "@BDC ST2\r\n", a 16-bit little-endian body length, then fields of an
// identifier byte, a length byte and that many value bytes.
//
// A buffer without the header, with a zero body length or with a body longer than the bytes held has
// no body: every field then reads as missing. A field that runs past the body reads as absent.
#pragma once

#include <reachwell/Forward.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QBPrinterStatusReply {
public:
    using InkList = std::vector<std::shared_ptr<QBPrinterStatusInkInfo>>;

    explicit QBPrinterStatusReply(QBData data) : m_data(std::move(data)) { }

    static std::shared_ptr<QBPrinterStatusReply> printerStatusReplyWithData(std::optional<QBData> data);
    // nullptr for nil data.
    static std::shared_ptr<QBPrinterStatusReply> initWithStatusData(std::optional<QBData> data);

    const QBData& data() const { return m_data; }

    unsigned statusCode() const;
    unsigned errorCode() const;
    std::optional<std::string> serialID() const;
    // Field 0x0D's first byte as a signed number in decimal text; nil without the field.
    std::optional<std::string> maintenanceTankFreeSpace() const;
    // 0 when field 0x0A is shorter than 3 bytes, 1 when bits 0 and 1 of its byte 2 are set, else 2.
    int isEMAEnable() const;
    // nil without field 0x0F.
    std::optional<InkList> inkInfomation();
    bool isUnifyInkCartridge() const { return m_isUnifyInkCartridge; }

    // The value of the first field with this identifier: empty when there is none, nil when it runs past
    // the body.
    std::optional<QBData> dataWithOffset(std::uint8_t identifier) const;

    // The ink list of a field 0x0F value (entry size, then entries).
    InkList inkInfomationList(std::span<const std::uint8_t> value);
    // A unified cartridge's remaining amount: the new value when above 100 or below the kept one.
    static std::uint8_t determineUseRemainingInk(std::uint8_t kept, std::uint8_t newRemain);
    // The printer colour number of a colour code (codes above 16 stay as they are).
    static std::uint32_t printerColorNumber(std::uint8_t colorCode);

private:
    // A field's lookup: not present, present but running past the body (no value), or its value bytes.
    struct Field {
        bool present = false;
        std::optional<QBData> value;
    };

    std::optional<std::span<const std::uint8_t>> body() const;
    Field field(std::uint8_t identifier) const;

    QBData m_data;
    bool m_isUnifyInkCartridge = false;
};
