// The input document: page tree, pages with their boxes, resource levels and the page counter.
#include <testing/PdfFixture.h>
#include "PrefilterErrorText.h"

#include "pdf/Dict.h"
#include "pdf/GfxResources.h"
#include "pdf/PDFCatalog.h"
#include "pdf/PDFPage.h"
#include "pdf/PDFReference.h"
#include "pdf/PDFStream.h"
#include "pdf/PageController.h"
#include "pdf/gmem.h"

#include <driver/utility/CCGRect.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes small PDFs in memory, opens them and wraps each in a PDFReference, whose construction
// already walks the page tree and builds the pages. Structural errors therefore surface while the
// reference is being constructed, whereas a bad page number fails only at the later GetPage call.
// The document is declared before the reference in each case, so it is destroyed after it.
// Resource levels and the page counter are exercised directly, on hand-built dictionaries and
// plain counts.
const std::string kContents = "/Contents 20 0 R";
const std::string kResources = "/Resources << >>";

// A document with the page-tree root (object 2) and page objects from 3 on; object 20 is a content
// stream that pages may name.
PdfFixture pages(const std::string& root, const std::vector<std::string>& objects)
{
    PdfFixture fixture;
    fixture.set(2, root);
    // The first entry becomes object 3, the second object 4, and so on. Object 20 is set
    // afterwards, so an eighteenth entry would be overwritten by the content stream.
    for (std::size_t i = 0; i < objects.size(); ++i)
        fixture.set(int(i) + 3, objects[i]);
    fixture.set(20, PdfFixture::stream("0 0 m"));
    return fixture;
}

// Supplies the two entries a page cannot be built without, but no MediaBox, so a test that passes
// nothing gets the default box.
std::string page(const std::string& entries = "") { return "<< /Type /Page " + kContents + " " + kResources + " " + entries + " >>"; }

} // namespace

TEST(PDFPage, Boxes)
{
    PdfFixture fixture = pages("<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
        {page(), page("/MediaBox [0 0 300] /CropBox [10 20 30 40]"), page("/MediaBox [5 6 105 206] /CropBox [1 2 x 4]")});
    auto document = fixture.open();
    PDFReference reference(nullptr, document.get());
    PDFCatalog* catalog = reference.GetCatalog();

    PDFPage* first = catalog->GetPage(1);
    // Without a MediaBox the page is 612 by 792, and the crop box takes the same values while
    // IsCropBox stays false.
    EXPECT_EQ(first->GetMediaBox()->x2, 612);
    EXPECT_EQ(first->GetMediaBox()->y2, 792);
    EXPECT_FALSE(first->IsCropBox());
    EXPECT_EQ(first->GetCropBox()->x2, 612);
    EXPECT_EQ(first->GetRotate(), 0);
    CCGRect box;
    // The reference gives the box as origin and size, while the page keeps two corners.
    reference.GetMediaBox(1, &box);
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.width, 612);
    EXPECT_EQ(box.height, 792);

    PDFPage* second = catalog->GetPage(2);
    EXPECT_EQ(second->GetMediaBox()->x2, 612) << "three numbers keep the default";
    EXPECT_TRUE(second->IsCropBox());
    EXPECT_EQ(second->GetCropBox()->x1, 10);
    EXPECT_EQ(second->GetCropBox()->y2, 40);

    reference.GetMediaBox(3, &box);
    EXPECT_EQ(box.x, 5);
    EXPECT_EQ(box.y, 6);
    // The corners 5 and 105 give the width 100, and 6 and 206 the height 200.
    EXPECT_EQ(box.width, 100);
    EXPECT_EQ(box.height, 200);
    // One bad entry discards the whole CropBox, so the right edge is 105 from the MediaBox and not
    // the 2 that was written.
    EXPECT_FALSE(catalog->GetPage(3)->IsCropBox());
    EXPECT_EQ(catalog->GetPage(3)->GetCropBox()->x2, 105);
}

TEST(PDFPage, ContentAndResourcesAreBuiltWithThePage)
{
    // The image is the second entry of the list and so becomes object 4, which the page's
    // resources name as Im1.
    PdfFixture fixture = pages("<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        {"<< /Type /Page /Contents 20 0 R /Resources << /XObject << /Im1 4 0 R >> >> >>",
            PdfFixture::stream("img", "/Subtype /Image")});
    auto document = fixture.open();
    PDFReference reference(nullptr, document.get());
    PDFPage* p = reference.GetCatalog()->GetPage(1);
    // The stream has to be reset before its first character is read; that character is the leading
    // 0 of "0 0 m".
    p->GetContents()->reset();
    EXPECT_EQ(p->GetContents()->getChar(), '0');
    Object image;
    // A successful look-up returns 1 and fills the caller's object, which the caller then frees.
    ASSERT_EQ(p->GetResources()->LookupXObject("Im1", &image), 1);
    EXPECT_TRUE(image.isStream());
    image.free();
}

TEST(PDFCatalog, CountAndCollectedPagesMayDiffer)
{
    // Count promises three pages but Kids holds only two.
    PdfFixture fixture = pages("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 >>", {page(), page()});
    auto document = fixture.open();
    PDFReference reference(nullptr, document.get());
    // The catalog repeats the Count entry as written, while the collected count is the number of
    // pages found in the tree.
    EXPECT_EQ(reference.GetCatalog()->GetNumPages(), 3);
    EXPECT_EQ(reference.GetNumPages(), int(document->pageCount()));
    EXPECT_EQ(reference.GetCatalog()->GetCollectedPageCount(), 2);
    const std::string beyond = prefilterText(-4, "PDFCatalog:GetPage() inNo > array length.");
    // Page numbers start at 1 and are checked against the collected pages, so 3 fails although
    // Count allows it. 0 fails with the same text, and so does the box look-up through the
    // reference.
    EXPECT_EQ(prefilterErrorOf([&] { reference.GetCatalog()->GetPage(3); }), beyond);
    EXPECT_EQ(prefilterErrorOf([&] { reference.GetCatalog()->GetPage(0); }), beyond);
    CCGRect box;
    EXPECT_EQ(prefilterErrorOf([&] { reference.GetMediaBox(3, &box); }), beyond);
    EXPECT_NE(reference.GetCatalog()->GetCatalogRef(), nullptr);
}

TEST(PDFCatalog, NestedNodesComeOutInDocumentOrder)
{
    // Object 4 is an inner node holding 5 and 6, so the order of the leaves is 3, 5, 6, 7. Each
    // page's MediaBox is as wide as its expected position, which lets the loop below compare the
    // width with i.
    PdfFixture fixture = pages("<< /Type /Pages /Kids [3 0 R 4 0 R 7 0 R] /Count 4 >>",
        {page("/MediaBox [0 0 1 1]"), "<< /Type /Pages /Kids [5 0 R 6 0 R] /Count 2 >>", page("/MediaBox [0 0 2 2]"),
            page("/MediaBox [0 0 3 3]"), page("/MediaBox [0 0 4 4]")});
    auto document = fixture.open();
    PDFReference reference(nullptr, document.get());
    ASSERT_EQ(reference.GetCatalog()->GetCollectedPageCount(), 4);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(reference.GetCatalog()->GetPage(i)->GetMediaBox()->x2, i);
}

// Each case breaks one entry that the catalog or a page needs. The inherited resources case shows
// that a Resources entry on the parent node does not stand in for the page's own, and the last
// case that one bad page fails the whole document.
TEST(PDFCatalog, DocumentsThatFailToOpen)
{
    struct Case {
        std::string name;
        std::string catalog;
        std::string root;
        std::vector<std::string> objects;
        std::string error;
    } cases[] = {
        {"no Pages", "<< /Type /Catalog >>", "<< >>", {}, "PDFCatalog:The value of 'Pages' cannot be acquired."},
        {"no Count", "", "<< /Type /Pages /Kids [] >>", {}, "PDFCatalog:The 'Count' key cannot be acquired."},
        {"real Count", "", "<< /Type /Pages /Kids [] /Count 1.5 >>", {}, "PDFCatalog:The type of 'Count' is wrong."},
        {"no Kids", "", "<< /Type /Pages /Count 0 >>", {}, "PDFCatalog:The 'Kids' key cannot be acquired."},
        {"kid not a dictionary", "", "<< /Type /Pages /Kids [5] /Count 1 >>", {},
            "PDFCatalog:The 'Kid' key cannot be acquired."},
        {"inherited resources", "", "<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << >> >>",
            {"<< /Type /Page /Contents 20 0 R >>"}, "PDFPage:The 'Resources' key cannot be acquired."},
        {"page without contents", "", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            {"<< /Type /Page /Resources << >> >>"}, "PDFStream:The 'Contents' key cannot be acquired."},
        {"second page broken", "", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
            {page(), "<< /Type /Page /Contents 20 0 R /Resources 7 >>"}, "PDFPage:The 'Resources' key cannot be acquired."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfFixture fixture = pages(c.root, c.objects);
        // An empty catalog string keeps the catalog the fixture already has; only the first case
        // replaces it.
        if (!c.catalog.empty())
            fixture.setCatalog(c.catalog);
        auto document = fixture.open();
        // The platform opens the document even so, which places the failure in the construction of
        // the PDFReference.
        ASSERT_TRUE(document);
        EXPECT_EQ(prefilterErrorOf([&] { PDFReference reference(nullptr, document.get()); }), prefilterText(-3, c.error));
    }
}

TEST(PDFCatalog, APageTreeDeeperThanTheLimitIsCutOff)
{
    // Node 100 + i holds node 101 + i; the last node holds the page 99, whose content is 98.
    for (int depth : {PDFCatalog::maxTreeDepth - 2, PDFCatalog::maxTreeDepth + 2}) {
        SCOPED_TRACE(depth);
        PdfFixture fixture;
        fixture.set(2, "<< /Type /Pages /Kids [100 0 R] /Count 1 >>");
        fixture.set(98, PdfFixture::stream("0 0 m"));
        fixture.set(99, "<< /Type /Page /Contents 98 0 R /Resources << >> >>");
        for (int i = 0; i < depth; ++i) {
            // The last node points to the page and the others to the next node. With a depth of 3
            // the chain is 2, 100, 101, 102, 99.
            std::string kid = i + 1 < depth ? std::to_string(101 + i) : "99";
            fixture.set(100 + i, "<< /Type /Pages /Kids [" + kid + " 0 R] /Count 1 >>");
        }
        auto document = fixture.open();
        ASSERT_TRUE(document);
        std::string error = prefilterErrorOf([&] { PDFReference reference(nullptr, document.get()); });
        // An empty string means that nothing failed. The depths tried lie two below and two above
        // the limit, so the exact boundary is not pinned down here.
        EXPECT_EQ(error, depth < PDFCatalog::maxTreeDepth
                ? ""
                : prefilterText(-3, "PDFCatalog:The page tree is nested too deeply."));
    }
}

TEST(GfxResources, LookupsWalkFromTheInnerLevelOutwards)
{
    auto document = PdfFixture::withStream("x");
    Object pageDict, formDict, value;
    pageDict.initDict(nullptr);
    formDict.initDict(nullptr);
    // Returns a dictionary with a single integer entry, which stands in for a resource category;
    // the number tells which level a look-up ended in.
    auto dictWith = [](const char* name, int number) {
        Object inner, entry;
        inner.initDict(nullptr);
        inner.getDict()->add(copyString(name), entry.initInt(number));
        return inner;
    };
    Object o = dictWith("Shared", 1);
    pageDict.getDict()->add(copyString("XObject"), &o);
    o = dictWith("CS", 2);
    pageDict.getDict()->add(copyString("ColorSpace"), &o);
    o = dictWith("GS", 3);
    pageDict.getDict()->add(copyString("ExtGState"), &o);
    o = dictWith("Shared", 10);
    formDict.getDict()->add(copyString("XObject"), &o);

    // Each level points to the one outside it: empty to the form, the form to the page. The outer
    // levels must therefore outlive the inner ones, which the order of declaration gives.
    GfxResources pageLevel(pageDict.getDict(), nullptr, nullptr);
    GfxResources formLevel(formDict.getDict(), nullptr, &pageLevel);
    GfxResources empty(nullptr, nullptr, &formLevel);
    // The innermost level has no dictionary, so it has no XObjects of its own, yet look-ups
    // started from it still go on outwards.
    EXPECT_TRUE(empty.getXObjects().isNull());

    EXPECT_EQ(empty.LookupXObject("Shared", &value), 1);
    EXPECT_EQ(value.getInt(), 10) << "the inner level wins";
    // Starting at the page level never reaches the form's entry, so the same name gives 1 here and
    // 10 above.
    EXPECT_EQ(pageLevel.LookupXObject("Shared", &value), 1);
    EXPECT_EQ(value.getInt(), 1);
    EXPECT_EQ(formLevel.LookupGState("GS", &value), 1);
    EXPECT_EQ(value.getInt(), 3) << "found in the page level from the form's";
    // The colour space look-up returns the object and not a flag, and here it passes two levels
    // before it finds the entry.
    EXPECT_EQ(empty.LookupColorSpace("CS", &value)->getInt(), 2);
    EXPECT_EQ(empty.LookupXObject("Absent", &value), 0);
    // A miss is reported in two ways: XObject look-ups return 0 and leave a none object, colour
    // space look-ups hand back a null object.
    EXPECT_TRUE(value.isNone());
    EXPECT_EQ(empty.LookupGState("Absent", &value), 0);
    EXPECT_TRUE(empty.LookupColorSpace("Absent", &value)->isNull());
    pageDict.free();
    formDict.free();
}

// Once the pages are used up, each further call gives -2. A count of zero or less still hands out
// page 1 first, so a caller always gets one page number before the end.
TEST(PageController, HandsOutEachPageOnceThenTheEnd)
{
    struct Case {
        long count;
        std::vector<short> numbers;
    } cases[] = {
        {3, {1, 2, 3, -2, -2}},
        {0, {1, -2, -2}},
        {-5, {1, -2}},
    };
    for (const auto& c : cases) {
        PageController controller(c.count);
        for (short expected : c.numbers)
            EXPECT_EQ(controller.getPageNumber(), expected) << c.count;
    }
}
