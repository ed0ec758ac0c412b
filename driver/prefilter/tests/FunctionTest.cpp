// PDF functions of every type: construction checks, evaluation and copies.
#include <testing/PdfFixture.h>
#include "PrefilterErrorText.h"

#include "pdf/Dict.h"
#include "pdf/Function.h"
#include "pdf/GString.h"
#include "pdf/PostScriptFunction.h"
#include "pdf/SampledFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A function built from the object text (its extra objects numbered from 4), or the error it raised.
struct Built {
    // The body becomes object 3, which the catalog names as /F, and extra[0] becomes object 4,
    // extra[1] object 5 and so on. A body can therefore point at its helpers with "4 0 R", or at
    // itself with "3 0 R".
    explicit Built(const std::string& body, const std::vector<std::string>& extra = {})
    {
        PdfFixture fixture;
        fixture.setCatalog("<< /Type /Catalog /Pages 2 0 R /F 3 0 R >>");
        fixture.set(3, body);
        for (std::size_t i = 0; i < extra.size(); ++i)
            fixture.set(int(i) + 4, extra[i]);
        document = fixture.open();
        // The lookup and the parse both run inside the guarded call, so an error from either one
        // ends up as text in error. The reset happens only after parse has returned, so function
        // stays null when parse raises.
        error = prefilterErrorOf([&] {
            Dict::GetObject(document->catalog()->get("F"), &object);
            function.reset(Function::parse(&object));
        });
    }
    // The destructor body runs before the members go, so the object is freed while the document is
    // still held. The members are then destroyed in reverse order of declaration, which lets
    // function go before document.
    ~Built() { object.free(); }

    // Gives the first output for a single input. The function pointer is used without a check, so
    // a test has to assert that construction succeeded before it calls this.
    double at(double x) const { return eval({x})[0]; }
    std::vector<double> eval(std::vector<double> in) const
    {
        // Both buffers get 32 entries, the largest output count a function may have, whatever the
        // function under test needs. Inputs not given are 0, and an output that transform leaves
        // unwritten shows up as -99 rather than as a plausible 0.
        in.resize(32, 0.0);
        std::vector<double> out(32, -99.0);
        function->transform(in.data(), out.data());
        return out;
    }

    platform::Ref<platform::graphics::PdfDocument> document;
    Object object;
    std::unique_ptr<Function> function;
    std::string error;
};

// The samples become the raw stream data. The entries must supply everything but the function
// type, so a test can leave one out to provoke its error.
std::string sampled(const std::string& samples, const std::string& entries)
{
    return PdfFixture::stream(samples, "/FunctionType 0 " + entries);
}

// The default domain and range hold input and output to 0..1. Programs with larger results
// therefore scale them down, as in "10 div", because a clipped 1 would hide the real value.
std::string calculator(const std::string& program, const std::string& entries = "/Domain [0 1] /Range [0 1]")
{
    return PdfFixture::stream(program, "/FunctionType 4 " + entries);
}

// Function errors share the code -22 and the prefix "Function:", so the case tables list just the
// message after it. An error raised elsewhere, such as the -3 one for a self-listing function, has
// to be spelled out with prefilterText.
std::string fnError(const std::string& message) { return prefilterText(-22, "Function:" + message); }

} // namespace

TEST(Function, DomainAndRange)
{
    // The unpaired fifth number is not reported as such: the array still counts as more than one
    // input, and that is the error raised.
    Built five("<< /FunctionType 2 /Domain [0 1 0 1 7] /N 1 >>");
    EXPECT_EQ(five.error, fnError("Exponential function with more than one input."));
    // Nine pairs make nine inputs. An exponential function also refuses a second input, so this
    // message shows that the general limit of 8 is tested first.
    Built eighteen("<< /FunctionType 2 /Domain [0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1] /N 1 >>");
    EXPECT_EQ(eighteen.error, fnError("Functions with more than 8 inputs are unsupported."));
    // The name /Identity is accepted in place of a dictionary and gives type -1. It has no domain
    // to clip to, so the second input, 3, comes out unchanged as the second output.
    Built identity("/Identity");
    ASSERT_TRUE(identity.function);
    EXPECT_EQ(identity.function->getType(), -1);
    EXPECT_EQ(identity.eval({0.25, 3})[1], 3);
}

TEST(Function, ConstructionErrors)
{
    // Some rows break more than one rule and so fix the order of the checks. The type 0 dictionary
    // without a range is not a stream either, yet the range is reported. The 1024 x 1024 x 1024
    // row fails on its product, 1073741824 samples. With a two-output range and no C0, the default
    // C0 has one value and is therefore the wrong length. Two pieces with one and two outputs are
    // incompatible, and so are /Identity pieces.
    struct Case {
        std::string body;
        std::string error;
    } cases[] = {
        {"5", "Expected function dictionary or stream."},
        {"<< /Domain [0 1] >>", "Function type is missing or wrong type."},
        {"<< /FunctionType 1 /Domain [0 1] >>", "Unimplemented function type (1)."},
        {"<< /FunctionType 2 /N 1 >>", "Function is missing domain."},
        {"<< /FunctionType 2 /Domain [0 /x] /N 1 >>", "Illegal value in function domain array."},
        {"<< /FunctionType 2 /Domain [0 1] /Range [0 (x)] /N 1 >>", "Illegal value in function range array."},
        {"<< /FunctionType 2 /Domain [0 1] /Range [0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 "
         "0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1] /N 1 >>",
            "Functions with more than 32 outputs are unsupported."},
        {"<< /FunctionType 0 /Domain [0 1] /Size [2] /BitsPerSample 8 >>", "Type 0 function is missing range."},
        {"<< /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8 >>",
            "Type 0 function isn't a stream."},
        {sampled("ab", "/Domain [0 1] /Range [0 1] /Size [2 2] /BitsPerSample 8"),
            "Function has missing or invalid size array."},
        {sampled("ab", "/Domain [0 1] /Range [0 1] /Size [2.5] /BitsPerSample 8"),
            "Illegal value in function size array."},
        {sampled("ab", "/Domain [0 1] /Range [0 1] /Size [0] /BitsPerSample 8"),
            "Illegal value in function size array."},
        {sampled("ab", "/Domain [0 1 0 1 0 1] /Range [0 1] /Size [1024 1024 1024] /BitsPerSample 8"),
            "Illegal value in function size array."},
        {sampled("ab", "/Domain [0 1] /Range [0 1] /Size [2]"), "Function has missing or invalid BitsPerSample."},
        {sampled("ab", "/Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 3"),
            "Function has missing or invalid BitsPerSample."},
        {sampled("ab", "/Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8 /Encode [0 /x]"),
            "Illegal value in function encode array."},
        {sampled("ab", "/Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8 /Decode [(x) 1]"),
            "Illegal value in function decode array."},
        {"<< /FunctionType 2 /Domain [0 1] /Range [0 1 0 1] /N 1 >>", "Function's C0 array is wrong length."},
        {"<< /FunctionType 2 /Domain [0 1] /Range [0 1] /C0 [0 0] /N 1 >>", "Function's C0 array is wrong length."},
        {"<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0] "
         "/N 1 >>",
            "Function's C0 array is wrong length."},
        {"<< /FunctionType 2 /Domain [0 1] /C0 [/x] /N 1 >>", "Illegal value in function C0 array."},
        {"<< /FunctionType 2 /Domain [0 1] /C0 [0 0] /N 1 >>", "Function's C1 array is wrong length."},
        {"<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1 1] /N 1 >>", "Function's C1 array is wrong length."},
        {"<< /FunctionType 2 /Domain [0 1] /C1 [/x] /N 1 >>", "Illegal value in function C1 array."},
        {"<< /FunctionType 2 /Domain [0 1] >>", "Function has missing or invalid N."},
        {"<< /FunctionType 3 /Domain [0 1 0 1] >>", "Stitching function with more than one input."},
        {"<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] >>",
            "Missing 'Functions' entry in stitching function."},
        {"<< /FunctionType 3 /Domain [0 1] /Functions [<< /FunctionType 2 /Domain [0 1] /N 1 >> "
         "<< /FunctionType 2 /Domain [0 1] /C0 [0 0] /C1 [1 1] /N 1 >>] /Bounds [0.5] /Encode [0 1 0 1] >>",
            "Incompatible subfunctions in stitching function."},
        {"<< /FunctionType 3 /Domain [0 1] /Functions [/Identity /Identity] /Bounds [] /Encode [0 1 0 1] >>",
            "Incompatible subfunctions in stitching function."},
        {"<< /FunctionType 3 /Domain [0 1] /Functions [<< /FunctionType 2 /Domain [0 1] /N 1 >>] /Encode [0 1] >>",
            "Missing or invalid 'Bounds' entry in stitching function."},
        {"<< /FunctionType 3 /Domain [0 1] /Functions [<< /FunctionType 2 /Domain [0 1] /N 1 >> "
         "<< /FunctionType 2 /Domain [0 1] /N 1 >>] /Bounds [/x] /Encode [0 1 0 1] >>",
            "Invalid type in 'Bounds' array in stitching function."},
        {"<< /FunctionType 3 /Domain [0 1] /Functions [<< /FunctionType 2 /Domain [0 1] /N 1 >>] /Bounds [] >>",
            "Missing or invalid 'Encode' entry in stitching function."},
        {"<< /FunctionType 3 /Domain [0 1] /Functions [<< /FunctionType 2 /Domain [0 1] /N 1 >>] /Bounds [] "
         "/Encode [0 /x] >>",
            "Invalid type in 'Encode' array in stitching function."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        Built built(c.body);
        EXPECT_EQ(built.error, fnError(c.error));
        // A refused function must leave nothing behind that a caller could evaluate by mistake.
        EXPECT_FALSE(built.function);
    }
}

TEST(SampledFunction, InterpolatesAndClips)
{
    // The explicit length 2 is needed because the first sample is a zero byte, at which a plain
    // literal would end. The two samples read as 0 and 1, and the input 0..1 spans them, so 0.25
    // lands a quarter of the way and gives 0.25.
    Built f(sampled(std::string("\x00\xFF", 2), "/Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8"));
    ASSERT_TRUE(f.function) << f.error;
    EXPECT_EQ(f.function->getType(), 0);
    EXPECT_DOUBLE_EQ(f.at(0.25), 0.25);
    EXPECT_DOUBLE_EQ(f.at(1.5), 1);
    EXPECT_DOUBLE_EQ(f.at(-1), 0);
    // A NaN compares false with both ends of the domain, so clipping has to deal with it
    // explicitly or by the way its comparisons are written. The expected result is the one for the
    // lower end.
    EXPECT_DOUBLE_EQ(f.at(std::nan("")), 0);
}

TEST(SampledFunction, SampleWidths)
{
    // Samples are packed with the high bits first and divided by 2^bits - 1. With 4 bits, the
    // bytes 12 30 split into 1, 2, 3 and give 1/15, 2/15, 3/15; with 1 bit, A0 starts 1, 0, 1. The
    // 12-bit row has a sample that crosses a byte boundary. The last row has one byte for three
    // samples, and the two that are absent read as 0.
    struct Case {
        std::string data;
        int bits;
        int size;
        std::vector<double> samples;
    } cases[] = {
        {"\x12\x30", 4, 3, {1 / 15.0, 2 / 15.0, 3 / 15.0}},
        {std::string("\xFF\xFF\xFF\xFF\x00\x00\x00\x00", 8), 32, 2, {1, 0}},
        {"\xAB\xCD\xEF", 12, 2, {0xABC / 4095.0, 0xDEF / 4095.0}},
        {std::string("\x80\x00\x01\xFF", 4), 16, 2, {0x8000 / 65535.0, 0x01FF / 65535.0}},
        {"\xA0", 1, 3, {1, 0, 1}},
        {"\x01", 8, 3, {1 / 255.0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        Built f(sampled(c.data, "/Domain [0 1] /Range [0 1] /Size [" + std::to_string(c.size)
            + "] /BitsPerSample " + std::to_string(c.bits)));
        ASSERT_TRUE(f.function) << f.error;
        // The cast holds because a stream of function type 0 is built as a SampledFunction. The
        // count is asserted before the loop, so the loop cannot read past the samples.
        auto* s = static_cast<SampledFunction*>(f.function.get());
        ASSERT_EQ(s->getSampleCount(), c.size);
        for (int i = 0; i < c.size; ++i)
            EXPECT_DOUBLE_EQ(s->getSample(i), c.samples[std::size_t(i)]) << i;
    }
}

TEST(SampledFunction, TwoInputsTwoOutputsWithEncodeAndDecode)
{
    // Samples in the order (x0, y0), (x1, y0), (x0, y1), (x1, y1), two outputs each.
    std::string data("\x00\x00\xFF\x00\x00\xFF\xFF\xFF", 8);
    // The first output is 0 at x0 and 255 at x1 for both rows of y, so it follows x alone, while
    // the second follows y alone. Decode stretches both to 0..10: x = 0.5 gives 5 and y = 0.25
    // gives 2.5. Mixing up the order of the inputs would swap the two results.
    Built f(sampled(data, "/Domain [0 1 0 1] /Range [0 10 0 10] /Size [2 2] /BitsPerSample 8 "
                          "/Encode [0 1 0 1] /Decode [0 10 0 10]"));
    ASSERT_TRUE(f.function) << f.error;
    auto out = f.eval({0.5, 0.25});
    EXPECT_DOUBLE_EQ(out[0], 5);
    EXPECT_DOUBLE_EQ(out[1], 2.5);
}

TEST(ExponentialFunction, DefaultsAndRange)
{
    // With C0 and C1 left out they default to 0 and 1, so the function is plain x^N and 0.5 gives
    // 0.25. There is no range either; the single output is counted from C0.
    Built square("<< /FunctionType 2 /Domain [0 1] /N 2 >>");
    ASSERT_TRUE(square.function) << square.error;
    EXPECT_EQ(square.function->getOutputSize(), 1);
    EXPECT_DOUBLE_EQ(square.at(0.5), 0.25);
    EXPECT_DOUBLE_EQ(square.at(2), 1) << "the input is clipped to the domain";

    // An output is C0 + x^N * (C1 - C0). For x = 0.25 the first is 0 + 0.25 * 1 = 0.25 and the
    // second is 1 + 0.25 * (0 - 1) = 0.75, which exceeds its upper limit.
    Built pair("<< /FunctionType 2 /Domain [0 1] /Range [0 1 0 0.5] /C0 [0 1] /C1 [1 0] /N 1 >>");
    ASSERT_TRUE(pair.function) << pair.error;
    auto out = pair.eval({0.25});
    EXPECT_DOUBLE_EQ(out[0], 0.25);
    EXPECT_DOUBLE_EQ(out[1], 0.5) << "0.75 clipped to the range";
}

TEST(StitchingFunction, ChoosesAndEncodesThePiece)
{
    Built f("<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 0 1] /Functions [4 0 R 5 0 R] >>",
        {"<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>",
            "<< /FunctionType 2 /Domain [0 1] /C0 [10] /C1 [11] /N 1 >>"});
    ASSERT_TRUE(f.function) << f.error;
    // Without /Range a stitching function reports 0 outputs, although its pieces give one value.
    // The exponential function above reports 1 in the same situation, so this count cannot be used
    // to size a buffer.
    EXPECT_EQ(f.function->getOutputSize(), 0);
    // An input equal to a bound belongs to the piece above it, here the one starting at 10. Just
    // below the bound, 0.49 is scaled from 0..0.5 to 0..1 and gives 0.98. The domain's upper end
    // still belongs to the last piece and gives 11.
    EXPECT_DOUBLE_EQ(f.at(0.5), 10);
    EXPECT_DOUBLE_EQ(f.at(0.49), 0.98);
    EXPECT_DOUBLE_EQ(f.at(1), 11);

    std::unique_ptr<Function> copy(f.function->copy());
    // The original goes first, so the copy has to own its pieces and not share them. The input
    // 0.75 lies halfway through 0.5..1, which encodes to 0.5 and gives 10 + 0.5.
    f.function.reset();
    std::vector<double> in(32, 0.75), out(32);
    copy->transform(in.data(), out.data());
    EXPECT_DOUBLE_EQ(out[0], 10.5);
}

TEST(StitchingFunction, EqualBoundsDoNotDivideByZero)
{
    // The middle piece spans 0.5..0.5, and scaling an input over it would divide by a width of
    // zero. Its encoding starts at 0.25 so that its use would show: the expected 0 at 0.5 comes
    // from the last piece. Listing object 4 three times is allowed, since no function contains
    // itself here.
    Built f("<< /FunctionType 3 /Domain [0 1] /Bounds [0.5 0.5] /Encode [0 1 0.25 1 0 1] /Functions [4 0 R 4 0 R 4 0 R] >>",
        {"<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>"});
    ASSERT_TRUE(f.function) << f.error;
    EXPECT_DOUBLE_EQ(f.at(0.25), 0.5);
    EXPECT_DOUBLE_EQ(f.at(0.5), 0);
}

TEST(StitchingFunction, AStitchingFunctionListingItselfIsRefused)
{
    // Object 3 lists itself as its only piece. The error comes from the object layer with code -3
    // and not from the function's own depth check.
    Built f("<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] /Functions [3 0 R] >>");
    EXPECT_FALSE(f.function);
    EXPECT_EQ(f.error, prefilterText(-3, "Object:Arrays and dictionaries nested too deeply."));
}

TEST(StitchingFunction, ADeepChainOfDistinctFunctionsIsRefused)
{
    // Objects 4 to 23 each stitch the next one; 24 ends the chain.
    std::vector<std::string> chain;
    // chain[0] becomes object 4, so the entry made for i has to refer to object i + 1. The
    // exponential function pushed after the loop lands at index 20, which is object 24.
    for (int i = 4; i < 24; ++i)
        chain.push_back("<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] /Functions [" + std::to_string(i + 1)
            + " 0 R] >>");
    chain.push_back("<< /FunctionType 2 /Domain [0 1] /N 1 >>");
    // Object 3 sits on top of the 20 stitching functions, which makes 21 levels above the end of
    // the chain. All the objects are distinct, so only a count of levels can stop the descent.
    Built f("<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] /Functions [4 0 R] >>", chain);
    EXPECT_FALSE(f.function);
    EXPECT_EQ(f.error, fnError("Functions nested too deeply."));

    // Entering at object 20 leaves five stitching levels: 3, 20, 21, 22 and 23. This is accepted,
    // and since they all map 0..1 onto itself, 0.5 arrives unchanged. The limit lies between the
    // two depths tested here.
    Built shallow("<< /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] /Functions [20 0 R] >>", chain);
    ASSERT_TRUE(shallow.function) << shallow.error;
    EXPECT_DOUBLE_EQ(shallow.at(0.5), 0.5);
}

TEST(PostScriptFunction, Programs)
{
    // The input is already on the stack when a program starts, so programs that don't need it
    // begin with pop. Halves round away from zero (-2.5 gives -3), and mod takes the sign of the
    // dividend (-7 mod 2 is -1). A right shift fills with zeros in 32 bits (-1 shifted by -28 is
    // 15), and a shift by 40 gives 0. Adding 1 to 2147483647 wraps to a negative number. atan
    // answers in degrees from 0 up to 360, so -1 0 gives 270. A copy of 5 with three values
    // present leaves the stack as it is.
    struct Case {
        std::string program;
        double input;
        double output;
    } cases[] = {
        {"{ 2 mul }", 0.3, 0.6},
        {"{ 2 mul }", 0.8, 1},
        {"{ dup 0.5 gt { pop 1 } { pop 0 } ifelse }", 0.7, 1},
        {"{ dup 0.5 gt { pop 1 } { pop 0 } ifelse }", 0.3, 0},
        {"{ 0.5 lt { 0.25 } if }", 0.2, 0.25},
        {"{pop 3 2 idiv 10 div}", 0, 0.1},
        {"{ pop 3 2 div 2 div }", 0, 0.75},
        {"{ pop 7 -2 mod 10 div }", 0, 0.1},
        {"{ pop -7 2 mod neg 10 div }", 0, 0.1},
        {"{ pop 2.5 round 10 div }", 0, 0.3},
        {"{ pop -2.5 round neg 10 div }", 0, 0.3},
        {"{ pop 5 ceiling 10 div }", 0, 0.5},
        {"{ pop 90 sin }", 0, 1},
        {"{ pop 0 -1 atan 360 div }", 0, 0.5},
        {"{ pop 0 1 atan }", 0, 0},
        {"{ pop -1 0 atan 360 div }", 0, 0.75},
        {"{ pop 1 3 bitshift 10 div }", 0, 0.8},
        {"{ pop 8 -3 bitshift }", 0, 1},
        {"{ pop -1 -28 bitshift 100 div }", 0, 0.15},
        {"{ pop 1 40 bitshift }", 0, 0},
        {"{ pop 1 2 3 3 1 roll 10 div exch pop exch pop }", 0, 0.2},
        {"{ pop 1 2 3 3 -1 roll 10 div exch pop exch pop }", 0, 0.1},
        {"{ pop 1 2 3 2 copy add add add add 20 div }", 0, 0.55},
        {"{ pop 1 2 3 5 copy pop pop 10 div }", 0, 0.1},
        {"{ pop 4 5 1 index 100 div exch pop exch pop }", 0, 0.04},
        {"{ pop 2147483647 1 add 0 lt { 1 } { 0 } ifelse }", 0, 1},
        {"{ pop 3 cvr 2 div 0.5 cvi add 10 div }", 0, 0.15},
        {"{ pop 1.9 cvi -1.9 cvi add }", 0, 0},
        {"{ 1 1 eq 1 1.0 eq and 1 2 ne and true false xor and { 1 } { 0 } ifelse exch pop }", 0, 1},
        {"{ pop 12 10 and 12 10 or add 12 10 xor add 100 div }", 0, 0.28},
        {"{ pop 0 not -1 eq true not false eq and { 1 } { 0 } ifelse }", 0, 1},
        {"{ pop 4 sqrt 2 exp 100 log add 2.718281828459045 ln add 10 div }", 0, 0.7},
        {"{ pop -3 abs -2.5 abs add 10 div }", 0, 0.55},
        {"{ 2 ge { 1 } { 0 } ifelse }", 0.5, 0},
        {"{ 0.25 le { 1 } { 0 } ifelse }", 0.25, 1},
        {"{ pop 1.5 floor 1.5 truncate add 10 div }", 0, 0.2},
        {"{ pop false { 1 } if 0.4 }", 0, 0.4},
    };
    for (const auto& c : cases) {
        // The input is part of the trace because the same program appears in several rows with
        // different inputs.
        SCOPED_TRACE(c.program + " @ " + std::to_string(c.input));
        Built f(calculator(c.program));
        ASSERT_TRUE(f.function) << f.error;
        EXPECT_NEAR(f.at(c.input), c.output, 1e-12);
    }
}

TEST(PostScriptFunction, CompileErrors)
{
    // The entries vary so that one row can leave out the range. An empty program gets the same
    // error as one without its opening brace. The 200 opening braces also run into the end of the
    // stream, but the nesting limit is reached first, which keeps the recursion bounded.
    struct Case {
        std::string program;
        std::string entries;
        std::string error;
    } cases[] = {
        {"{ 1 }", "/Domain [0 1]", "Type 4 function is missing range."},
        {"2 mul }", "/Domain [0 1] /Range [0 1]", "Expected '{' at start of PostScript function."},
        {"", "/Domain [0 1] /Range [0 1]", "Expected '{' at start of PostScript function."},
        {"{ 2 mul", "/Domain [0 1] /Range [0 1]", "Unexpected end of PostScript function stream."},
        {"{ foo }", "/Domain [0 1] /Range [0 1]", "Unknown operator 'foo' in PostScript function."},
        {"{ dup 0.5 gt { pop 1 } { pop 0 } if }", "/Domain [0 1] /Range [0 1]",
            "Got 'if' operator with two blocks in PostScript function."},
        {"{ dup 0.5 gt { pop 1 } ifelse }", "/Domain [0 1] /Range [0 1]",
            "Got 'ifelse' operator with one blocks in PostScript function."},
        {"{ true { 1 } add }", "/Domain [0 1] /Range [0 1]", "Expected if/ifelse operator in PostScript function."},
        {"{ true { 1 }", "/Domain [0 1] /Range [0 1]", "Unexpected end of PostScript function stream."},
        {std::string(200, '{'), "/Domain [0 1] /Range [0 1]", "PostScript function nested too deeply."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Built f(calculator(c.program, c.entries));
        EXPECT_EQ(f.error, fnError(c.error));
    }
    // calculator() makes a stream in all cases, so this dictionary is written out by hand.
    Built notStream("<< /FunctionType 4 /Domain [0 1] /Range [0 1] >>");
    EXPECT_EQ(notStream.error, fnError("function isn't a stream."));
}

TEST(PostScriptFunction, EvaluationErrors)
{
    // The input counts too: 100 pushes on top of it would make 101 values. In the second program
    // the copy would take the stack from 61 values to 111, which tests the room needed by one
    // operator that adds many values at once.
    std::string pushes = "{", sixty = "{";
    for (int i = 0; i < 100; ++i)
        pushes += " 1";
    pushes += " }";
    for (int i = 0; i < 60; ++i)
        sixty += " 1";
    sixty += " 50 copy }";
    // These programs compile, and the error is raised only when they run. "{ 0.5 gt }" fails
    // although its operands are valid, because it leaves a boolean where a numeric output is
    // expected. A negative index, or a roll over 5 values when only three are present, counts as
    // underflow.
    struct Case {
        std::string program;
        std::string error;
    } cases[] = {
        {pushes, "Stack overflow in PostScript function."},
        {sixty, "Stack overflow in PostScript function."},
        {"{ pop pop }", "Stack underflow in PostScript function."},
        {"{ pop dup }", "Stack underflow in PostScript function."},
        {"{ 0.5 gt }", "Type mismatch in PostScript function."},
        {"{ true add }", "Type mismatch in PostScript function."},
        {"{ 1.5 2 idiv }", "Type mismatch in PostScript function."},
        {"{ pop 1 0 idiv }", "Division by zero in PostScript function."},
        {"{ pop 1 0 mod }", "Division by zero in PostScript function."},
        {"{ 5 index }", "Stack underflow in PostScript function."},
        {"{ -1 index }", "Stack underflow in PostScript function."},
        {"{ 1 2 5 1 roll }", "Stack underflow in PostScript function."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Built f(calculator(c.program));
        ASSERT_TRUE(f.function) << f.error;
        EXPECT_EQ(prefilterErrorOf([&] { f.at(0.5); }), fnError(c.error));
    }
}

TEST(PostScriptFunction, CompiledLayoutAndSourceText)
{
    Built f(calculator("{ dup 0.5 gt { pop 1 } { pop 0 } ifelse }"));
    ASSERT_TRUE(f.function) << f.error;
    // The source text is kept as written, braces included, next to the compiled code.
    auto* ps = static_cast<PostScriptFunction*>(f.function.get());
    EXPECT_STREQ(ps->getCodeString()->getCString(), "{ dup 0.5 gt { pop 1 } { pop 0 } ifelse }");
    const auto& code = ps->getCode();
    // dup 0.5 gt at 0..2; the conditional's head at 3..5; the blocks at 6..8 and 9..11; the final return.
    EXPECT_EQ(code[3].type, psOperator);
    EXPECT_EQ(code[3].op, psOpIfelse);
    EXPECT_EQ(code[4].type, psBlock);
    // The head stores the start of the false block, 9, and the place where execution goes on
    // afterwards, 12. The true block needs no entry because it follows the head directly at 6.
    // Both blocks end in a return of their own, at 8 and 11.
    EXPECT_EQ(code[4].blk, 9);
    EXPECT_EQ(code[5].blk, 12);
    EXPECT_EQ(code[8].op, psOpReturn);
    EXPECT_EQ(code[11].op, psOpReturn);
    EXPECT_EQ(code[12].op, psOpReturn);

    std::unique_ptr<Function> copy(f.function->copy());
    // The original is destroyed before the copy runs, so the copy must have its own compiled
    // program. With 0.7 it takes the true block and gives exactly 1.
    f.function.reset();
    std::vector<double> in(32, 0.7), out(32);
    copy->transform(in.data(), out.data());
    EXPECT_EQ(out[0], 1);
}

TEST(PostScriptFunction, SeveralInputsAndOutputs)
{
    // Starting from x y, "2 copy add" leaves x y sum, "3 1 roll" moves the sum to the bottom, and
    // sub turns x y into x - y. With 0.75 and 0.25 the stack ends as 1, 0.5.
    Built f(calculator("{ 2 copy add 3 1 roll sub }", "/Domain [0 1 0 1] /Range [0 2 -1 1]"));
    ASSERT_TRUE(f.function) << f.error;
    auto out = f.eval({0.75, 0.25});
    // The sum below, the difference on top: the last output is popped first.
    EXPECT_DOUBLE_EQ(out[0], 1);
    EXPECT_DOUBLE_EQ(out[1], 0.5);
}
