// Reads the items of the scanner command protocol one by one. When the held bytes run out, further bytes
// are asked from the data source, so a reply can be read as it arrives.
//
// An item whose first byte is "d", "i", "x" or "h" and whose digits read as such is a number or a data
// block; every other four bytes are a four-character code. Bytes that end inside an item, or a number
// item whose further digits do not read, end the walk.
#pragma once

#include <reachwell/Forward.h>

#include <platform/core/Value.h>

#include <cstddef>
#include <cstdint>

class SCL2DataEnumerator;

class SCL2DataSource {
public:
    virtual ~SCL2DataSource() = default;
    // Up to `maxLength` further bytes into `buffer`: the number given, 0 when there are none.
    virtual std::size_t enumeratorRead(SCL2DataEnumerator& enumerator, std::uint8_t* buffer, std::size_t maxLength) = 0;
};

class SCL2DataEnumerator {
public:
    explicit SCL2DataEnumerator(QBData data);

    // A string for a four-character code, an integer for "d", "i" and "x" items, data of the exact
    // length for an "h" block; null at the end.
    platform::Value nextObject();
    // Up to `maxLength` bytes, held ones first: the number read.
    std::size_t read(std::uint8_t* buffer, std::size_t maxLength);

    SCL2DataSource* dataSource() const { return m_dataSource; }
    void setDataSource(SCL2DataSource* source) { m_dataSource = source; }
    // Bytes consumed so far, from held data and the source.
    std::size_t offset() const { return m_consumed; }

private:
    // Exactly `length` bytes or false.
    bool readExactly(std::uint8_t* buffer, std::size_t length);

    QBData m_data;
    std::size_t m_position = 0;
    std::size_t m_consumed = 0;
    SCL2DataSource* m_dataSource = nullptr;
};
