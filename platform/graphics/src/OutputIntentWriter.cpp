/*
 * Parses a finished PDF with qpdf, builds an output intent dictionary from the fields that are
 * set, hangs it on the catalog and writes the whole document to a new byte vector. The input bytes
 * stay unchanged, and a qpdf exception at any step yields nullopt instead of a partial document.
 */
#include "OutputIntentWriter.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <utility>

namespace platform::graphics {

std::optional<std::vector<std::uint8_t>> withOutputIntent(const std::vector<std::uint8_t>& document,
    const PdfOutputIntent& intent)
{
    try {
        QPDF pdf;
        pdf.processMemoryFile("output", reinterpret_cast<const char*>(document.data()), document.size());
        QPDFObjectHandle entry = QPDFObjectHandle::newDictionary();
        entry.replaceKey("/Type", QPDFObjectHandle::newName("/OutputIntent"));
        if (intent.subtype)
            entry.replaceKey("/S", QPDFObjectHandle::newName("/" + *intent.subtype));
        const std::pair<const char*, const std::optional<std::string>*> texts[] = {
            {"/OutputConditionIdentifier", &intent.identifier}, {"/OutputCondition", &intent.condition},
            {"/Info", &intent.info}};
        for (const auto& [key, text] : texts) {
            // Absent texts leave their key out altogether; an empty but present one is still
            // written.
            if (*text)
                entry.replaceKey(key, QPDFObjectHandle::newUnicodeString(**text));
        }
        if (!intent.profile.empty()) {
            QPDFObjectHandle profile = QPDFObjectHandle::newStream(&pdf,
                std::string(reinterpret_cast<const char*>(intent.profile.data()), intent.profile.size()));
            // An ICC profile stream must state its number of colour components; the value is taken
            // from the intent, not read from the profile.
            profile.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(intent.components));
            entry.replaceKey("/DestOutputProfile", profile);
        }
        QPDFObjectHandle intents = QPDFObjectHandle::newArray();
        intents.appendItem(pdf.makeIndirectObject(entry));
        // Replaces any list of output intents the document already had.
        pdf.getRoot().replaceKey("/OutputIntents", intents);
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.write();
        auto buffer = writer.getBufferSharedPointer();
        return std::vector<std::uint8_t>(buffer->getBuffer(), buffer->getBuffer() + buffer->getSize());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace platform::graphics
