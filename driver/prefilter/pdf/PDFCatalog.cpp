// The page tree of the input document.
#include "pdf/PDFCatalog.h"

#include "pdf/GList.h"
#include "pdf/PDFPage.h"
#include "pdf/PrefilterError.h"

#include <platform/graphics/PdfDocument.h>
#include <platform/graphics/PdfObject.h>

using platform::graphics::PdfDocument;
using platform::graphics::PdfObject;
using platform::graphics::PdfObjectType;

// Flattens the document's page tree into one list, in the order in which the Kids arrays name the
// pages. The constructor takes the Pages root from the platform catalog, keeps its Count and
// starts a recursive walk that builds a PDFPage for each leaf; a lookup by number then only
// indexes the list. The list holds plain pointers that the catalog owns and deletes.
PDFCatalog::PDFCatalog(const PdfDocument* document, PrintParameter* parameters)
    : m_document(document), m_pages(std::make_unique<GList>()), m_parameters(parameters)
{
    try {
        m_catalog = document ? document->catalog() : nullptr;
        const PdfObject* root = m_catalog ? m_catalog->get("Pages") : nullptr;
        if (!root || root->type() != PdfObjectType::Dictionary)
            ThrowPrefilterError(-3, "PDFCatalog:The value of 'Pages' cannot be acquired.");
        m_count = root->get("Count");
        if (!m_count)
            ThrowPrefilterError(-3, "PDFCatalog:The 'Count' key cannot be acquired.");
        if (m_count->type() != PdfObjectType::Integer)
            ThrowPrefilterError(-3, "PDFCatalog:The type of 'Count' is wrong.");
        m_numPages = m_count->integerValue();
        ReadPageTree(root, 0);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the pages
        // collected before the error are deleted here.
        for (int i = 0; i < m_pages->getLength(); ++i)
            delete static_cast<PDFPage*>(m_pages->get(i));
        throw;
    }
}

PDFCatalog::~PDFCatalog()
{
    for (int i = 0; i < m_pages->getLength(); ++i)
        delete static_cast<PDFPage*>(m_pages->get(i));
}

void PDFCatalog::ReadPageTree(const PdfObject* node, int depth)
{
    // The root is depth 0, so nodes at depths 0 to 63 are read and one at depth 64 raises.
    if (depth >= maxTreeDepth)
        ThrowPrefilterError(-3, "PDFCatalog:The page tree is nested too deeply.");
    const PdfObject* kids = node->get("Kids");
    if (!kids || kids->type() != PdfObjectType::Array)
        ThrowPrefilterError(-3, "PDFCatalog:The 'Kids' key cannot be acquired.");
    for (std::size_t i = 0, count = kids->count(); i < count; ++i) {
        const PdfObject* kid = kids->at(i);
        if (!kid || kid->type() != PdfObjectType::Dictionary)
            ThrowPrefilterError(-3, "PDFCatalog:The 'Kid' key cannot be acquired.");
        const PdfObject* type = kid->get("Type");
        if (!type || type->type() != PdfObjectType::Name)
            ThrowPrefilterError(-3, "PDFCatalog:The 'Type' key cannot be acquired.");
        if (type->nameValue() == "Page") {
            if (std::size_t(m_pages->getLength()) >= PdfDocument::maxPages)
                ThrowPrefilterError(-3, "PDFCatalog:The page tree holds too many pages.");
            auto page = std::make_unique<PDFPage>(kid, m_parameters);
            m_pages->append(page.release());
        } else {
            // A kid with any name other than Page is walked as an inner node, so it needs a Kids
            // array of its own or the document fails to open.
            ReadPageTree(kid, depth + 1);
        }
    }
}

PDFPage* PDFCatalog::GetPage(int number) const
{
    // Numbers start at 1 and list entries at 0: with three pages, 1 to 3 give entries 0 to 2,
    // while 0 and 4 raise.
    if (number < 1 || number > m_pages->getLength())
        ThrowPrefilterError(-4, "PDFCatalog:GetPage() inNo > array length.");
    return static_cast<PDFPage*>(m_pages->get(number - 1));
}

int PDFCatalog::GetCollectedPageCount() const { return m_pages->getLength(); }
