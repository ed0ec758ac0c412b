// Machine data: the bundle's printer information, the command log and the version/serial reply.
#include <testing/driver/TestSupport.h>

#include <driver/filter/device/CCommandLog.h>
#include <driver/filter/device/CD4cdReplay.h>
#include <driver/filter/device/CMachineDataBundle.h>
#include <driver/filter/device/CPrinterInfoDictionary.h>
#include <driver/filter/device/CRemotePP.h>

#include <driver/utility/CCFDictionary.h>
#include <driver/utility/CCFString.h>
#include <driver/utility/CCFURL.h>
#include <driver/utility/UPlatformRef.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using test_support::Sandbox;

const std::string kBase = "/Library/Printers/NORVO/Dropline2";

// A string wrapper made in place.
struct str : CCFString {
    explicit str(const std::string& s) { Create(s.c_str()); }
};

// Wraps ready-made groups in a property list; an empty string gives a valid list with an empty
// dictionary.
std::string printerInfo(const std::string& groups)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + groups + "</dict></plist>\n";
}

// One group is a dictionary holding a single integer. Name and key go into the XML unescaped, so
// they must not contain characters such as "<" or "&".
std::string group(const std::string& name, const std::string& key, long value)
{
    return "<key>" + name + "</key><dict><key>" + key + "</key><integer>" + std::to_string(value) + "</integer></dict>";
}

// A machine-data bundle "Model.bundle" whose "PrinterInfo.xml" holds the groups.
DriverStatus openInfo(const Sandbox& sandbox, const std::string& groups, CPrinterInfoDictionary* info)
{
    sandbox.writeFile(kBase + "/Machine/Model.bundle/Contents/Resources/PrinterInfo.xml", printerInfo(groups));
    // The bundle is local and gone when this returns, while the callers go on reading info, so the
    // dictionary must not depend on the bundle object staying alive.
    CMachineDataBundle bundle;
    DriverStatus status = bundle.OnInitialize(str(kBase), str("Model.bundle"));
    return status == kDriverNoErr ? bundle.GetPrinterInfoDictionary(info) : status;
}

TEST(MachineData, BRSVersionAndDeepSleepFromThePrinterInformation)
{
    Sandbox sandbox;
    CPrinterInfoDictionary info;
    // 0x11 sets bit 4 and bit 0, so deep sleep has to be found with another option bit set beside
    // it.
    ASSERT_EQ(openInfo(sandbox, group("DriverInfo", "BRSVersion", 3) + group("PrinterInfo", "HardwareOption", 0x11), &info), kDriverNoErr);
    long version = 0;
    EXPECT_EQ(info.GetBRSVersion(&version), kDriverNoErr);
    EXPECT_EQ(version, 3);
    EXPECT_TRUE(info.IsSuportDeepSleepMode());
    // A null group name is refused with its own status, unlike a key that is merely absent.
    EXPECT_EQ(info.GetAttributeValue(nullptr, "BRSVersion", &version), kDriverMemFullErr);
}

TEST(MachineData, DeepSleepIsBitFourOfTheHardwareOption)
{
    // 0x0F has all the bits below bit 4 and 0x20 only the one above it. A test for a nonzero
    // option would wrongly accept 0x0F, and one for at least 0x10 would wrongly accept 0x20.
    const std::pair<long, bool> cases[] = {{0x10, true}, {0x11, true}, {0x0F, false}, {0x20, false}};
    for (auto [option, deepSleep] : cases) {
        SCOPED_TRACE(option);
        // A new sandbox for each value keeps a PrinterInfo.xml from an earlier pass out of the
        // result.
        Sandbox sandbox;
        CPrinterInfoDictionary info;
        ASSERT_EQ(openInfo(sandbox, group("PrinterInfo", "HardwareOption", option), &info), kDriverNoErr);
        EXPECT_EQ(info.IsSuportDeepSleepMode(), deepSleep);
    }
    Sandbox sandbox;
    CPrinterInfoDictionary info;
    // The group exists and holds 0x10, but under another key, so the option counts as not set.
    ASSERT_EQ(openInfo(sandbox, group("PrinterInfo", "Other", 0x10), &info), kDriverNoErr);
    EXPECT_FALSE(info.IsSuportDeepSleepMode());
}

TEST(MachineData, MissingBRSVersionLeavesTheValueUnchanged)
{
    Sandbox sandbox;
    CPrinterInfoDictionary info;
    ASSERT_EQ(openInfo(sandbox, group("DriverInfo", "Other", 1), &info), kDriverNoErr);
    // 42 is a marker: it must survive both the missing key and the dictionary that was never
    // opened.
    long version = 42;
    EXPECT_NE(info.GetBRSVersion(&version), kDriverNoErr);
    EXPECT_EQ(version, 42);
    CPrinterInfoDictionary empty;
    EXPECT_EQ(empty.GetBRSVersion(&version), kDriverParamErr);
}

TEST(MachineData, MissingBundleOrFileIsRefused)
{
    Sandbox sandbox;
    CMachineDataBundle missing;
    EXPECT_EQ(missing.OnInitialize(str(kBase), str("None.bundle")), kDriverParamErr);
    CPrinterInfoDictionary info;
    // A bundle object whose opening failed can still be asked, and refuses.
    EXPECT_EQ(missing.GetPrinterInfoDictionary(&info), kDriverParamErr);

    // Here the bundle is present and only PrinterInfo.xml is missing. Opening succeeds, and the
    // error comes first when the printer information is requested.
    sandbox.writeFile(kBase + "/Machine/Model.bundle/Contents/Resources/Other.plist", printerInfo(""));
    CMachineDataBundle bundle;
    ASSERT_EQ(bundle.OnInitialize(str(kBase), str("Model.bundle")), kDriverNoErr);
    EXPECT_EQ(bundle.GetPrinterInfoDictionary(&info), kDriverParamErr);
    CCFDictionary other;
    // Reading the other file from the same place shows that the refusal above came from the
    // missing file, not from an unreadable bundle.
    EXPECT_EQ(bundle.GetDictionary("Other.plist", &other), kDriverNoErr);
}

struct folderURL : CCFURL {
    explicit folderURL(const std::string& systemPath) { CreateFromFileSystem(systemPath.c_str(), nullptr, 1, kPathStylePOSIX); }
};

TEST(CommandLog, PaperPathRecordsAreAppendedUnderOneColumnLine)
{
    Sandbox sandbox;
    sandbox.makeFolder("/var/log/driver");
    // OutputResolutionV is left out on purpose: the record must then show "1200*0" instead of
    // failing.
    platform::Value settings = platform::Value::dictionary({{"PaperSizeID", 4}, {"MediaID", 11}, {"ColorID", 1},
        {"InputResolutionH", 600}, {"InputResolutionV", 300}, {"OutputResolutionH", 1200}});
    CCFDictionary printSettings(UPlatformRef::Borrow(settings), 1);
    folderURL folder("/var/log/driver");
    // Each run uses a new command object, so the second one meets a file that already exists and
    // must add its record without repeating the column line.
    for (int run = 0; run < 2; ++run) {
        CRemotePP command;
        ASSERT_EQ(command.SetParameter(5, std::uint8_t(1)), kDriverNoErr);
        ASSERT_EQ(command.SetParameter(6, std::uint8_t(0xFF)), kDriverNoErr);
        ASSERT_EQ(command.WriteCommandParam(&folder, &printSettings, 1), kDriverNoErr);
    }
    // Parameters 5 and 6 fill the columns m1 and m2 in hexadecimal and decimal, so 0xFF is written
    // as "0xFF(255)". A tab follows the last value too, before the line end.
    const std::string record = "4\t11\t1\t600*300\t1200*0\t0x01(1)\t0xFF(255)\t\n";
    EXPECT_EQ(test_support::readFile(sandbox.host("/var/log/driver/PP.xls")),
        "PaperSize\tMedia\tInk\tInputResolution\tOutputResolution\tm1[Paper Kind]\tm2[Paper ID]\n" + record + record);
    struct stat state {};
    ASSERT_EQ(::stat(sandbox.host("/var/log/driver/PP.xls").c_str(), &state), 0);
    // The mask drops the file type and keeps the permission bits. A plain create with mode 0666
    // under a umask of 022 would leave 0644, so the expected mode must not depend on the umask.
    EXPECT_EQ(state.st_mode & 0777, 0666u);
}

TEST(CommandLog, MissingPrintSettingWritesNothing)
{
    Sandbox sandbox;
    sandbox.makeFolder("/logs");
    // ColorID and the resolutions are missing. The two values that are present must not be written
    // either, or the file would hold half a record.
    platform::Value settings = platform::Value::dictionary({{"PaperSizeID", 4}, {"MediaID", 11}});
    CCFDictionary printSettings(UPlatformRef::Borrow(settings), 1);
    CCommandLog log;
    // The caller's column text follows the fixed print-setting columns, and its "\n" ends the
    // line.
    ASSERT_EQ(log.CreateLogFile(folderURL("/logs"), str("X.xls"), str("c\n")), kDriverNoErr);
    EXPECT_NE(log.WritePrintSetting(printSettings), kDriverNoErr);
    log.Close();
    EXPECT_EQ(test_support::readFile(sandbox.host("/logs/X.xls")), "PaperSize\tMedia\tInk\tInputResolution\tOutputResolution\tc\n");

    // A log that was never opened swallows writes and reports success, so logging can be off
    // without the callers checking for it.
    CCommandLog closed;
    closed.Write("ignored", 7);
    EXPECT_EQ(closed.WriteParam(std::uint8_t(3)), kDriverNoErr);
}

// A reply with `parameters`, then optionally "/" and the version byte.
void reply(CD4cdReplay* replay, const std::vector<unsigned char>& parameters, int version)
{
    // The header is 16 bytes with the parameter length in bytes 14 and 15, low byte first: 80
    // parameters give 80 and 0. The length covers neither the header nor the version part.
    std::vector<unsigned char> bytes(16, 0);
    bytes[14] = std::uint8_t(parameters.size());
    bytes[15] = std::uint8_t(parameters.size() >> 8);
    bytes.insert(bytes.end(), parameters.begin(), parameters.end());
    // A negative version leaves out the slash as well; version 0 would still be written.
    if (version >= 0) {
        bytes.push_back('/');
        bytes.push_back(std::uint8_t(version));
    }
    // A failed ASSERT leaves only this helper, not the test that called it, and needs a function
    // returning void.
    ASSERT_EQ(replay->Allocate(bytes.data(), std::uint32_t(bytes.size())), kDriverNoErr);
}

// The filler is '.', so a serial read from a wrong offset shows up in the comparison. The offset
// plus the serial's length must not exceed size, as the copy doesn't check it: 31 + 10 fits in 80.
std::vector<unsigned char> withSerial(std::size_t size, std::size_t offset, const std::string& serial)
{
    std::vector<unsigned char> parameters(size, '.');
    std::copy(serial.begin(), serial.end(), parameters.begin() + long(offset));
    return parameters;
}

TEST(D4cdReplay, SerialNumberAtTheOffsetOfTheVersion)
{
    // Pairs of version and serial offset. Versions 8 and 48 share an offset, while 17 and 19 each
    // have their own.
    const std::pair<int, std::size_t> cases[] = {{8, 31}, {48, 31}, {17, 46}, {19, 58}};
    for (auto [version, offset] : cases) {
        SCOPED_TRACE(version);
        CD4cdReplay replay;
        reply(&replay, withSerial(80, offset, "AB12345678"), version);
        unsigned char read = 0;
        ASSERT_EQ(replay.GetVersion(&read), kDriverNoErr);
        EXPECT_EQ(read, version);
        CCFString serial;
        ASSERT_EQ(replay.GetSerialID(&serial), kDriverNoErr);
        EXPECT_EQ(serial.GetUTF8(), "AB12345678");
    }
}

TEST(D4cdReplay, WithoutSlashTheVersionIsSevenWhichHasNoSerial)
{
    CD4cdReplay replay;
    // The serial lies at 31, where version 8 would find it, so the refusal below comes from the
    // version and not from missing bytes.
    reply(&replay, withSerial(80, 31, "AB12345678"), -1);
    unsigned char version = 0;
    ASSERT_EQ(replay.GetVersion(&version), kDriverNoErr);
    EXPECT_EQ(version, 7);
    CCFString serial;
    EXPECT_EQ(replay.GetSerialID(&serial), kDriverParamErr);
}

TEST(D4cdReplay, ShortRepliesAreRefusedWithoutReadingPastThem)
{
    CD4cdReplay tooShort;
    // Ten bytes do not even fill the 16-byte header. Allocate takes them all the same, and the
    // check falls to GetReplyParam.
    ASSERT_EQ(tooShort.Allocate("0123456789", 10), kDriverNoErr);
    EXPECT_EQ(tooShort.GetReplyParam(nullptr, nullptr), kDriverParamErr);

    // The parameter length claims more bytes than the reply holds.
    CD4cdReplay claimsMore;
    reply(&claimsMore, std::vector<unsigned char>(4, 0), -1);
    // The reply holds 16 + 4 = 20 bytes, but now claims 16 + 200 = 216.
    claimsMore.GetBuffer()[14] = 200;
    unsigned short length = 0;
    EXPECT_EQ(claimsMore.GetReplyParam(nullptr, &length), kDriverParamErr);

    // Version 19's serial would end beyond parameters of 40 bytes.
    CD4cdReplay shortParameters;
    reply(&shortParameters, std::vector<unsigned char>(40, 'x'), 19);
    CCFString serial;
    EXPECT_EQ(shortParameters.GetSerialID(&serial), kDriverParamErr);
}

} // namespace
