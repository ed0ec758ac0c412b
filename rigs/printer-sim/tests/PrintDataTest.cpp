/*
 * Sends PrintData frames to a VEKPModule and checks both the frame it answers and the bytes that
 * reach the output file. A module needs a responder to be built, here one with an empty fixture,
 * and its output path is set before the first frame.
 */
#include "PacketResponder.h"
#include "VEKPModule.h"

#include <io-plugin/VEKWire.h>
#include <platform/core/Json.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using printersim::PacketResponder;
using printersim::PrinterFixture;
using printersim::VEKPModule;

namespace {

PacketResponder emptyResponder()
{
    auto fixture = PrinterFixture::fromValue(platform::Json::parse("{}").value());
    return PacketResponder(std::move(fixture.value()));
}

// Reads in binary so that control bytes compare unchanged; a file that cannot be opened reads as
// an empty string.
std::string contentsOf(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST(PrintData, IsAppendedToThePrintOutputInOrder)
{
    char folder[] = "/tmp/printer-sim-print-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    auto output = std::filesystem::path(folder) / "received";
    auto responder = emptyResponder();
    VEKPModule module(responder);
    module.setPrintOutput(output.string());

    const std::string done = vekwire::encodeFrame(vekwire::Done, {});
    EXPECT_EQ(module.answer(vekwire::PrintData, "JOB\n"), done);
    // The explicit length keeps the leading zero byte, which would otherwise end the string at
    // once.
    EXPECT_EQ(module.answer(vekwire::PrintData, std::string("\0\x1b", 2)), done);
    EXPECT_EQ(contentsOf(output), std::string("JOB\n\0\x1b", 6));
    std::filesystem::remove_all(folder);
}

TEST(PrintData, IsRefusedWithoutAPrintOutputOrWhenItCannotBeWritten)
{
    auto responder = emptyResponder();
    const std::string failed = vekwire::encodeFrame(vekwire::Failed, {});
    // An empty path and a path in a folder that does not exist must both give Failed, so data that
    // was not stored is never acknowledged as Done.
    for (const char* path : {"", "/nonexistent-folder/received"}) {
        SCOPED_TRACE(path);
        VEKPModule module(responder);
        module.setPrintOutput(path);
        EXPECT_EQ(module.answer(vekwire::PrintData, "JOB\n"), failed);
    }
}
