// The interpreter's XObjects: image dictionaries, masks and soft masks, forms with their depth bound and
// transparency groups, PostScript XObjects, and the base device's handling of inline image data.
#include "GfxPageRun.h"

#include "graphics/GfxDeviceColorSpaces.h"
#include "graphics/GfxImageColorMap.h"
#include "pdf/Lexer.h"
#include "pdf/Parser.h"

#include <gtest/gtest.h>

namespace {

// The page's resources name object 10 as the XObject X.
PageRun drawX(RecordingDevice& device, const std::string& xObject, const std::vector<std::string>& more = {},
    const std::string& content = "/X Do")
{
    PageOptions options;
    options.resources = "<< /XObject << /X 10 0 R >> >>";
    options.extra = {xObject};
    // The further objects follow X, so more[0] is object 11 and can be referenced from X's
    // dictionary.
    options.extra.insert(options.extra.end(), more.begin(), more.end());
    return runPage(device, content, options);
}

// The default data is four zero bytes, one for each pixel of a 2 by 2 image with a single 8-bit
// component.
std::string image(const std::string& entries, const std::string& data = std::string(4, '\0'))
{
    return PdfFixture::stream(data, "/Type /XObject /Subtype /Image " + entries);
}

// The dictionary entries come first here, while PdfFixture::stream takes the data first.
std::string form(const std::string& entries, const std::string& content)
{
    return PdfFixture::stream(content, "/Type /XObject /Subtype /Form " + entries);
}

} // namespace

TEST(GfxXObject, ImageDictionaries)
{
    // The drawn field has three readings: the recorded device call, the word bad for the image
    // parameter error, or, when it starts with a minus sign, the first eight characters of another
    // error.
    struct Case {
        std::string entries;
        std::string drawn;
    };
    const std::string bad = "bad";
    // Types are strict: a real Width or a numeric ImageMask is rejected, and Decode must fit the
    // component count, so four numbers fail for grey. A mask may omit BitsPerComponent but cannot
    // have 8. Its Decode inverts only for the integer 1; 1.0 is accepted and leaves invert at 0. A
    // Mask array becomes the colour key, whereas a Mask stream leaves the key at none.
    const Case cases[] = {
        {"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray", "drawImage 2x2 mode 0 comps 1 key none kind 0"},
        {"/W 2 /H 2 /BPC 8 /CS /G", "drawImage 2x2 mode 0 comps 1 key none kind 0"},
        {"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /CS0", "drawImage 2x2 mode 2 comps 3 key none kind 0"},
        {"/Width 100.0 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray", bad},
        {"/Width 2 /Height 2 /ColorSpace /DeviceGray", bad},
        // The colour-space parser's own error passes through.
        {"/Width 2 /Height 2 /BitsPerComponent 8", "-0000020"},
        {"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray /ImageMask 1", bad},
        {"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray /Decode [0 1 0 1]", bad},
        {"/Width 2 /Height 2 /ImageMask true /BitsPerComponent 8", bad},
        {"/Width 2 /Height 2 /ImageMask true", "drawImageMask 2x2 invert 0"},
        {"/Width 2 /Height 2 /ImageMask true /BitsPerComponent 1 /Decode [1 0]", "drawImageMask 2x2 invert 1"},
        {"/Width 2 /Height 2 /ImageMask true /Decode [1.0 0.0]", "drawImageMask 2x2 invert 0"},
        {"/Width 2 /Height 2 /ImageMask true /Decode 5", bad},
        {"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray /Mask [3 9]",
            "drawImage 2x2 mode 0 comps 1 key 3 9 kind 0"},
        {"/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray /Mask 11 0 R",
            "drawImage 2x2 mode 0 comps 1 key none kind 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        RecordingDevice device;
        PageOptions options;
        options.resources = "<< /XObject << /X 10 0 R >> /ColorSpace << /CS0 /DeviceRGB >> >>";
        // The second stream is object 11, the stencil that the last row names in its Mask entry.
        // It is supplied for the other rows too, which do not refer to it.
        options.extra = {image(c.entries), image("/Width 1 /Height 1 /ImageMask true", std::string(1, '\0'))};
        PageRun run = runPage(device, "/X Do", options);
        if (c.drawn == bad) {
            EXPECT_EQ(run.error, prefilterText(-28, "Gfx:Bad image parameters."));
            continue;
        }
        if (c.drawn[0] == '-') {
            EXPECT_EQ(run.error.substr(0, 8), c.drawn);
            continue;
        }
        EXPECT_EQ(run.error, "");
        // The prefix drawImage also matches drawImageMask, so this one comparison covers both
        // calls and proves that just one was made.
        EXPECT_EQ(device.with("drawImage"), std::vector<std::string>{c.drawn});
    }
}

TEST(GfxXObject, SoftMaskIsDrawnJustBeforeItsImage)
{
    RecordingDevice device;
    PageRun run = drawX(device,
        image("/Width 4 /Height 3 /BitsPerComponent 8 /ColorSpace /DeviceRGB /SMask 11 0 R", std::string(36, '\0')),
        {image("/Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace /DeviceGray")});
    ASSERT_EQ(run.error, "");
    // Kind 1 marks the mask's call and kind 2 the image it belongs to. The device must receive
    // them in this order to have the mask at hand when the image arrives.
    EXPECT_EQ(device.with("drawImage"), (std::vector<std::string>{"drawImage 4x3 mode 0 comps 1 key none kind 1",
        "drawImage 4x3 mode 2 comps 3 key none kind 2"}));
}

TEST(GfxXObject, XObjectErrorsAndOtherKinds)
{
    struct Case {
        std::string object;
        std::string error;
        const char* call;
    };
    // The first row is a plain dictionary, not a stream, so it fails before its Subtype matters.
    // FormType may be absent, but if present it must be the integer 1. A null call means that only
    // the error text is compared.
    const Case cases[] = {
        {"<< /Subtype /Image >>", prefilterText(-27, "Gfx:XObject 'X' is wrong type."), nullptr},
        {PdfFixture::stream("", "/Subtype 5"), prefilterText(-27, "Gfx:XObject subtype is missing or wrong type."), nullptr},
        {PdfFixture::stream("", ""), prefilterText(-27, "Gfx:XObject subtype is missing or wrong type."), nullptr},
        {PdfFixture::stream("", "/Subtype /Movie"), prefilterText(-27, "Gfx:Unknown XObject subtype 'Movie'"), nullptr},
        {PdfFixture::stream("", "/Subtype /PS"), "", "psXObject alone"},
        {PdfFixture::stream("", "/Subtype /PS /Level1 11 0 R"), "", "psXObject level1"},
        {form("/BBox [0 0 1 1]", ""), "", nullptr}, // FormType is optional
        {form("/FormType /One /BBox [0 0 1 1]", ""), prefilterText(-29, "Gfx:Unknown form type."), nullptr},
        {form("/FormType 2 /BBox [0 0 1 1]", ""), prefilterText(-29, "Gfx:Unknown form type."), nullptr},
        {form("/FormType 1 /BBox << >>", ""), prefilterText(-29, "Gfx:Bad form bounding box."), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        RecordingDevice device;
        // The empty stream is object 11, which the Level1 row refers to.
        EXPECT_EQ(drawX(device, c.object, {PdfFixture::stream("")}).error, c.error);
        if (c.call) {
            EXPECT_EQ(device.count(c.call), 1);
        }
    }
    RecordingDevice missing;
    // A name that the resources do not hold is skipped without an error, unlike an entry of the
    // wrong type.
    EXPECT_EQ(drawX(missing, image(""), {}, "/Other Do").error, "");
}

TEST(GfxXObject, FormRunsNestedWithItsMatrixAndResources)
{
    RecordingDevice device;
    PageRun run = drawX(device,
        form("/FormType 1 /BBox [0 0 10 10] /Matrix [2 0 0 2 5 5] /Resources << /ExtGState << /G << /ca 0.5 >> >> >>",
            "/G gs 0 0 m 1 1 l f q"),
        {}, "0 0 m /X Do /G gs 3 3 l f");
    ASSERT_EQ(run.error, "");
    // The second saveState is the q that the form leaves open, so two restores follow: one for it
    // and one for the form's own save. Only one opacity update appears, because G is unknown to
    // the page once the form is done. The last fill has two points, (0, 0) from before Do and (3,
    // 3) from after it.
    const std::vector<std::string> expected = {"saveState", "updateCTM 2 0 0 2 5 5", "updateFillOpacity 0.5",
        "fill 1/2 from 0 0", "saveState", "restoreState", "restoreState", "fill 1/2 from 0 0"};
    std::vector<std::string> seen;
    for (const auto& line : device.lines)
        if (line.rfind("save", 0) == 0 || line.rfind("restore", 0) == 0 || line.rfind("updateCTM", 0) == 0
            || line.rfind("fill", 0) == 0 || line.rfind("updateFillOpacity", 0) == 0)
            seen.push_back(line);
    // The form's resources are gone after it, and the path before Do survives it.
    EXPECT_EQ(seen, expected);
}

TEST(GfxXObject, SelfDrawingFormStopsAtTheDepthBound)
{
    RecordingDevice device;
    PageRun run = drawX(device, form("/FormType 1 /BBox [0 0 1 1] /Resources << /XObject << /X 10 0 R >> >>",
        "0 0 1 1 re f /X Do"));
    ASSERT_EQ(run.error, "");
    // The form drawn by the page comes on top of the maxFormDepth nested ones. Past the bound the
    // Do is dropped silently, so the page still ends without an error.
    EXPECT_EQ(device.count("fill"), Gfx::maxFormDepth + 1);
}

TEST(GfxXObject, TransparencyGroups)
{
    struct Case {
        const char* group;
        int pairs;
    };
    // Only a group whose S is Transparency opens a group on the device; with another S the form is
    // drawn as if it had no Group entry.
    const Case cases[] = {{"/Group << /S /Transparency >>", 1}, {"/Group << /S /Other >>", 0}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        RecordingDevice device;
        ASSERT_EQ(drawX(device, form(std::string("/FormType 1 /BBox [0 0 1 1] ") + c.group, "0 0 1 1 re f")).error, "");
        EXPECT_EQ(device.count("beginTransparencyGroup"), c.pairs);
        EXPECT_EQ(device.count("endTransparencyGroup"), c.pairs);
    }
}

TEST(GfxXObject, AnErrorInsideATransparencyGroupClosesTheGroup)
{
    RecordingDevice device;
    // The form opens a level with q and then draws Y, whose unknown subtype raises the error while
    // both the group and that level are still open.
    PageRun run = drawX(device, form("/BBox [0 0 1 1] /Group << /S /Transparency >> /Resources << /XObject << /Y 11 0 R >> >>",
                                    "q /Y Do"),
        {PdfFixture::stream("", "/Subtype /Movie")});
    EXPECT_EQ(run.error, prefilterText(-27, "Gfx:Unknown XObject subtype 'Movie'"));
    // The error reaches the caller, yet the device must see each begin and save matched on the way
    // out, or it would stay inside the group.
    EXPECT_EQ(device.count("beginTransparencyGroup"), 1);
    EXPECT_EQ(device.count("endTransparencyGroup"), 1);
    EXPECT_EQ(device.count("saveState"), device.count("restoreState"));
}

TEST(GfxXObject, FormCannotRestoreTheLevelsOfItsCaller)
{
    RecordingDevice device;
    PageRun run = drawX(device, form("/FormType 1 /BBox [0 0 1 1]", "Q Q Q q q"), {}, "q /X Do Q");
    ASSERT_EQ(run.error, "");
    EXPECT_EQ(device.count("saveState"), device.count("restoreState"));
    // The four saves are the page's q, the form's own and the form's last two q operators. The
    // three leading Q operators find no level of the form's own to pop and do nothing, so the
    // page's Q still has its level to restore.
    EXPECT_EQ(device.count("saveState"), 4);
}

TEST(PDFOut, DefaultsOfTheBaseDevice)
{
    // Bare overrides just these three methods, so the calls below reach PDFOut's own bodies.
    struct Bare : PDFOut {
        bool upsideDown() override { return false; }
        bool useDrawChar() override { return false; }
        bool interpretType3Chars() override { return false; }
    } bare;
    const double m[6] = {2, 0, 0, 2, 10, 20};
    bare.setDefaultCTM(m);
    // setDefaultCTM also prepares the inverse: a scale of 2 becomes 0.5, and the offsets become
    // -10 / 2 = -5 and -20 / 2 = -10.
    const double expected[6] = {0.5, 0, 0, 0.5, -5, -10};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(bare.getDefaultICTM()[i], expected[i]);
    EXPECT_TRUE(bare.needNonText());
    EXPECT_FALSE(bare.isSupportRotate());
    // The defaults are called with null pointers, so they have to answer without looking at their
    // arguments.
    EXPECT_EQ(bare.drawString(nullptr, nullptr), 0);
    EXPECT_FALSE(bare.beginType3Char(nullptr, 0, nullptr, 0));
}

TEST(PDFOut, UpdateAllCallsTheNineUpdates)
{
    RecordingDevice device;
    PDFRectangle box{0, 0, 10, 10};
    GfxState state(&box, 0, 0);
    // The qualified name runs the base version of updateAll even if the recorder overrides it. The
    // updates it calls still dispatch to the recorder, which is how they get into the log.
    device.PDFOut::updateAll(&state);
    EXPECT_EQ(device.lines, (std::vector<std::string>{"updateLineDash", "updateFlatness 1", "updateLineJoin",
        "updateLineCap", "updateMiterLimit", "updateLineWidth 1", "updateFillColor cs0 0 0 0 0",
        "updateStrokeColor cs0 0 0 0 0", "updateFont"}));
}

TEST(PDFOut, InlineImageDataIsConsumed)
{
    struct Bare : PDFOut {
        bool upsideDown() override { return false; }
        bool useDrawChar() override { return false; }
        bool interpretType3Chars() override { return false; }
    } bare;
    // Counts the bytes actually delivered; the negative end-of-data value is left out, so read
    // cannot exceed the stream's length.
    struct CountingStream : PDFStream {
        using PDFStream::PDFStream;
        int getChar() override
        {
            int c = PDFStream::getChar();
            if (c >= 0)
                ++read;
            return c;
        }
        int read = 0;
    };
    auto document = PdfFixture::withStream(std::string(40, 'x'));
    // The stream is reference counted, so it lives on the heap and is deleted at the end of the
    // test only when decRef reports no holder left.
    auto* stream = new CountingStream(document->catalog()->get("S"));
    Object none;
    none.initNull();
    GfxImageColorMap map(4, &none, new GfxDeviceRGBColorSpace());
    ASSERT_TRUE(map.isOk());
    struct Case {
        int width, height;
        bool mask, inlineImage;
        int bytes;
    };
    // Inline image data sits in the content itself, so even a device that draws nothing must read
    // past it; data that is not inline is left unread. Lines are padded to whole bytes. The last
    // row would need 125 * 1000 bytes and stops at 40. It gets all 40 because drawing starts the
    // stream afresh, not after the bytes read by earlier rows.
    const Case cases[] = {
        // Three pixels of three 4-bit components: 36 bits, five bytes a line.
        {3, 2, false, true, 10},
        {3, 2, false, false, 0},
        // Nine mask pixels: two bytes a line.
        {9, 3, true, true, 6},
        // More than the data holds: the end of the stream stops it.
        {1000, 1000, true, true, 40},
    };
    for (const Case& c : cases) {
        // The counter is shared by all rows and has to start from zero for each.
        stream->read = 0;
        if (c.mask)
            bare.drawImageMask(nullptr, nullptr, stream, c.width, c.height, false, c.inlineImage);
        else
            bare.drawImage(nullptr, nullptr, stream, c.width, c.height, &map, nullptr, c.inlineImage, 0);
        EXPECT_EQ(stream->read, c.bytes);
    }
    if (stream->decRef() == 0)
        delete stream;
}

TEST(GfxXObject, JpegImagesTakeTheDecodedFourByteSpace)
{
    struct Case {
        std::string entries;
        std::string drawn;
    };
    const std::string rgbx = "drawImage 2x2 mode 2 comps 4 key none kind 0";
    // Mode 2 with four components is RGB in four bytes per pixel, used here even for grey. The
    // four-component CMYK mode appears only in the rows where DeviceCMYK comes with a Decode that
    // reverses at least one pair. The colour space must still be a name or an array: [5] passes,
    // while a bare 5 or no entry is an error.
    const Case cases[] = {
        {"/ColorSpace /DeviceCMYK /Decode [1 0 1 0 1 0 1 0]", "drawImage 2x2 mode 4 comps 4 key none kind 0"},
        {"/ColorSpace [/DeviceCMYK] /Decode [0 1 0 1 0 1 1 0]", "drawImage 2x2 mode 4 comps 4 key none kind 0"},
        {"/ColorSpace /DeviceCMYK", rgbx},
        {"/ColorSpace /CMYK /Decode [0 1 0 1 0 1 0 1]", rgbx},
        {"/ColorSpace /DeviceGray", rgbx},
        {"/ColorSpace [5]", rgbx},
        {"/ColorSpace 5", "bad"},
        {"", "bad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        RecordingDevice device;
        // The platform leaves DCT data encoded, so the stream's kind is JPEG whatever its bytes.
        PageRun run = drawX(device,
            image("/Width 2 /Height 2 /BitsPerComponent 8 /Filter /DCTDecode " + c.entries, "not decoded"));
        if (c.drawn == "bad") {
            EXPECT_EQ(run.error, prefilterText(-28, "Gfx:Bad image parameters."));
            continue;
        }
        EXPECT_EQ(run.error, "");
        EXPECT_EQ(device.with("drawImage"), std::vector<std::string>{c.drawn});
    }
}
