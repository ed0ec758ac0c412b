/*
 * Gives callers a read-only view of qpdf objects. The readers take the state's mutex, since even a
 * read can make qpdf resolve an object, and they answer a wrong type with a neutral value such as
 * 0, an empty string or null. Children come from wrapObject and belong to the state's arena, so
 * callers do not free them. streamData picks between the fax decoder, the untouched bytes of an
 * encoded image and qpdf's own filters under a size limit.
 */
#include "QpdfObject.h"

#include "FaxDecoder.h"

#include <qpdf/Pipeline.hh>

#include <algorithm>
#include <stdexcept>

namespace platform::graphics {

namespace {

// Collects decoded stream bytes and refuses to grow past the limit, so a compression bomb stops early.
class CappedBuffer final : public Pipeline {
public:
    // The null next stage makes this the end of the pipeline: bytes are stored and not passed on.
    CappedBuffer(std::vector<std::uint8_t>& out, std::size_t limit) : Pipeline("capped", nullptr), m_out(out), m_limit(limit) {}
    void write(unsigned char const* data, size_t len) override
    {
        // Tested before the insert, so the buffer stays within the limit: with a limit of 100 and
        // 90 bytes held, a block of 20 is refused whole.
        if (m_out.size() + len > m_limit)
            throw std::length_error("stream too large");
        m_out.insert(m_out.end(), data, data + len);
    }
    void finish() override {}

private:
    std::vector<std::uint8_t>& m_out;
    std::size_t m_limit;
};

// The CCITT fax parameters of a stream whose only filter is CCITTFaxDecode, its height the image's when
// the parameters give none.
FaxParameters faxParameters(QPDFObjectHandle dictionary)
{
    FaxParameters p;
    QPDFObjectHandle parms = dictionary.getKey("/DecodeParms");
    // Parameters may come as an array with one entry for each filter; with a single filter the one
    // entry is the right one.
    if (parms.isArray() && parms.getArrayNItems() == 1)
        parms = parms.getArrayItem(0);
    // A value of the wrong type is treated like a missing one and gives the fallback.
    auto integer = [&](const char* key, long fallback) {
        QPDFObjectHandle value = parms.isDictionary() ? parms.getKey(key) : QPDFObjectHandle::newNull();
        return value.isInteger() ? long(value.getIntValue()) : fallback;
    };
    auto boolean = [&](const char* key) {
        QPDFObjectHandle value = parms.isDictionary() ? parms.getKey(key) : QPDFObjectHandle::newNull();
        return value.isBool() && value.getBoolValue();
    };
    QPDFObjectHandle height = dictionary.getKey("/Height");
    // /H is the short form of the key that inline images use.
    if (height.isNull())
        height = dictionary.getKey("/H");
    p.k = integer("/K", 0);
    p.endOfLine = boolean("/EndOfLine");
    p.byteAlign = boolean("/EncodedByteAlign");
    p.blackIs1 = boolean("/BlackIs1");
    // The fallbacks 0 for /K and 1728 for /Columns are the defaults PDF gives these parameters.
    p.columns = integer("/Columns", 1728);
    // /Rows wins over the image's height: with no /Rows and a height of 2200 the result is 2200,
    // and with neither it is 0.
    p.rows = integer("/Rows", height.isInteger() ? long(height.getIntValue()) : 0);
    return p;
}

} // namespace

PdfObject::PdfObject(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
PdfObject::~PdfObject() = default;

PdfObjectType PdfObject::type() const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        QPDFObjectHandle h = m_impl->handle;
        if (h.isBool())
            return PdfObjectType::Boolean;
        if (h.isInteger())
            return PdfObjectType::Integer;
        if (h.isReal())
            return PdfObjectType::Real;
        if (h.isName())
            return PdfObjectType::Name;
        if (h.isString())
            return PdfObjectType::String;
        if (h.isArray())
            return PdfObjectType::Array;
        if (h.isStream())
            return PdfObjectType::Stream;
        if (h.isDictionary())
            return PdfObjectType::Dictionary;
    } catch (const std::exception&) {
    }
    // Null also covers objects that could not be resolved and kinds that have no case above.
    return PdfObjectType::Null;
}

bool PdfObject::booleanValue() const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        return m_impl->handle.isBool() && m_impl->handle.getBoolValue();
    } catch (const std::exception&) {
        return false;
    }
}

std::int64_t PdfObject::integerValue() const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        // A real number gives 0 here, not its rounded value; numberValue reads integers and reals
        // alike.
        return m_impl->handle.isInteger() ? m_impl->handle.getIntValue() : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

std::optional<double> PdfObject::numberValue() const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        if (m_impl->handle.isNumber())
            return m_impl->handle.getNumericValue();
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

std::string PdfObject::nameValue() const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        if (m_impl->handle.isName())
            return m_impl->handle.getName().substr(1);
    } catch (const std::exception&) {
    }
    return {};
}

std::string PdfObject::stringValue() const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        if (m_impl->handle.isString())
            return m_impl->handle.getStringValue();
    } catch (const std::exception&) {
    }
    return {};
}

std::size_t PdfObject::count() const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        QPDFObjectHandle h = m_impl->handle;
        if (h.isArray())
            return std::size_t(std::max(0, h.getArrayNItems()));
        // A stream is counted by the keys of its dictionary, in line with get() and keys().
        if (h.isStream())
            h = h.getDict();
        if (h.isDictionary())
            return h.getKeys().size();
    } catch (const std::exception&) {
    }
    return 0;
}

const PdfObject* PdfObject::at(std::size_t index) const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        QPDFObjectHandle h = m_impl->handle;
        // The count is raised to at least 0 before the conversion, as a negative one would turn
        // into a huge unsigned limit.
        if (!h.isArray() || index >= std::size_t(std::max(0, h.getArrayNItems())))
            return nullptr;
        // Array items and dictionary entries share one map type; the "#" keeps item 3, stored as
        // "#3", apart from names, which begin with a slash.
        std::string key = "#" + std::to_string(index);
        // Direct items have no identity for wrapObject to look up. Without this map each call
        // would add another wrapper to the arena and return a different pointer.
        auto found = m_impl->children.find(key);
        if (found != m_impl->children.end())
            return found->second;
        const PdfObject* child = wrapObject(*m_impl->state, h.getArrayItem(int(index)));
        m_impl->children.emplace(key, child);
        return child;
    } catch (const std::exception&) {
        return nullptr;
    }
}

const PdfObject* PdfObject::get(const std::string& key) const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        QPDFObjectHandle h = m_impl->handle;
        if (h.isStream())
            h = h.getDict();
        // Callers give the key without its slash, in the form that keys() returns.
        std::string name = "/" + key;
        if (!h.isDictionary() || !h.hasKey(name))
            return nullptr;
        auto found = m_impl->children.find(name);
        if (found != m_impl->children.end())
            return found->second;
        QPDFObjectHandle value = h.getKey(name);
        // PDF treats an entry whose value is null as absent, so callers get the same answer for
        // both.
        if (value.isNull())
            return nullptr;
        const PdfObject* child = wrapObject(*m_impl->state, value);
        m_impl->children.emplace(name, child);
        return child;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::vector<std::string> PdfObject::keys() const
{
    std::lock_guard lock(m_impl->state->mutex);
    std::vector<std::string> result;
    try {
        QPDFObjectHandle h = m_impl->handle;
        if (h.isStream())
            h = h.getDict();
        if (h.isDictionary())
            for (const auto& key : h.getKeys())
                result.push_back(key.substr(1));
    } catch (const std::exception&) {
    }
    return result;
}

std::uint64_t PdfObject::identity() const
{
    std::lock_guard lock(m_impl->state->mutex);
    return identityOf(m_impl->handle);
}

std::optional<std::vector<std::uint8_t>> PdfObject::streamData(PdfDataFormat* format) const
{
    std::lock_guard lock(m_impl->state->mutex);
    try {
        QPDFObjectHandle h = m_impl->handle;
        if (!h.isStream())
            return std::nullopt;
        QPDFObjectHandle filter = h.getDict().getKey("/Filter");
        // The names stand in the order in which the filters are undone, so an image codec comes
        // last.
        std::vector<std::string> filters;
        if (filter.isName())
            filters.push_back(filter.getName());
        else if (filter.isArray())
            for (int i = 0, n = filter.getArrayNItems(); i < n; ++i)
                if (filter.getArrayItem(i).isName())
                    filters.push_back(filter.getArrayItem(i).getName());
        PdfDataFormat kind = PdfDataFormat::Raw;
        // The last filter decides the format: [/FlateDecode /DCTDecode] counts as JPEG, but with
        // two filters it fails the single-filter test below and ends without data.
        if (!filters.empty() && filters.back() == "/DCTDecode")
            kind = PdfDataFormat::JPEGEncoded;
        else if (!filters.empty() && filters.back() == "/JPXDecode")
            kind = PdfDataFormat::JPEG2000;

        std::vector<std::uint8_t> out;
        bool ok;
        if (filters.size() == 1 && filters.back() == "/CCITTFaxDecode") {
            // qpdf leaves fax data to its readers.
            auto raw = h.getRawStreamData();
            // The fax parameters come from the stream's own dictionary, and the result is decoded
            // rows, so the format stays Raw.
            auto rows = decodeFax(raw->getBuffer(), raw->getSize(), faxParameters(h.getDict()));
            if (!rows)
                return std::nullopt;
            out = std::move(*rows);
            ok = true;
        } else if (kind != PdfDataFormat::Raw && filters.size() == 1) {
            // JPEG and JPEG 2000 data is handed over still encoded, and `format` tells the caller
            // which decoder it needs.
            auto raw = h.getRawStreamData();
            // The size is tested before the copy, under the same limit that applies to decoded
            // data.
            if (raw->getSize() > maxStreamSize)
                return std::nullopt;
            out.assign(raw->getBuffer(), raw->getBuffer() + raw->getSize());
            ok = true;
        } else {
            // qpdf decodes every filter or none: a final image codec behind other filters is refused.
            CappedBuffer sink(out, maxStreamSize);
            // A false answer from qpdf means it could not undo the filters, so bytes that are
            // still encoded are not returned as Raw. For an image kind the call is not made at
            // all.
            ok = kind == PdfDataFormat::Raw && h.pipeStreamData(&sink, 0, qpdf_dl_all);
        }
        if (!ok)
            return std::nullopt;
        // Written only on success, so after a failure the caller's variable keeps its old value.
        // The pointer may be null.
        if (format)
            *format = kind;
        return out;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace platform::graphics
