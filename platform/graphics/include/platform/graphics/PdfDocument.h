// A parsed PDF document (qpdf), its pages and objects; pages are drawn with poppler.
//
// The document keeps its own copy of the bytes. Pages come from the document and stay the same objects
// for its life; a page keeps what it needs of the document alive, so it may outlive the document object.
// Reading from several threads is safe; drawing of one document's pages is serialised inside.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Object.h>
#include <platform/graphics/DataProvider.h>
#include <platform/graphics/PdfObject.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform::graphics {

class PdfPage;

class PdfDocument final : public Object {
public:
    static constexpr std::string_view errorDomain = "platform.graphics.pdf";
    enum ErrorCode : std::int64_t { Unreadable = 1, Encrypted = 2, TooLarge = 3 };
    static constexpr std::size_t maxDocumentSize = 1u << 30;
    static constexpr std::size_t maxPages = 100000;

    // Refuses bytes qpdf cannot read as a PDF (also an encrypted one it cannot open without a password).
    static Expected<Ref<PdfDocument>> create(const Ref<DataProvider>& provider);

    // The document of `bytes` with each listed page (1-based) replaced by the one page of its one-page
    // document (PdfPage::asOnePageDocument), copied as it stands; nothing when any of them cannot be read
    // or the result cannot be written.
    static std::optional<std::vector<std::uint8_t>> replacingPages(const std::vector<std::uint8_t>& bytes,
        const std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>>& pages);

    std::size_t pageCount() const;
    // Page `number` (1-based); null out of range.
    Ref<PdfPage> page(std::size_t number) const;
    const PdfObject* catalog() const;

    const std::shared_ptr<PdfDocumentState>& state() const { return m_state; }

private:
    PdfDocument() = default;
    ~PdfDocument() override;
    std::shared_ptr<PdfDocumentState> m_state;
    // Made on first request; the document keeps each page, so every request gives the same object.
    mutable std::vector<Ref<PdfPage>> m_pages;
};

} // namespace platform::graphics
