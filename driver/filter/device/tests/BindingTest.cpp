// The I/O-support and status-monitor bindings over the stand-ins laid out in a sandbox driver folder.
#include <testing/driver/TestSupport.h>

#include <driver/filter/device/CQELSupport.h>
#include <driver/filter/device/CVigiloFramework.h>

#include <driver/utility/CCFData.h>
#include <driver/utility/CCFString.h>

#include <platform/core/Bundle.h>
#include <platform/core/UserDefaults.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
const std::string kBase = "/Library/Printers/NORVO/Dropline2";

// Lays out the least a bundle needs: an Info.plist with the identifier and executable name, and
// the library itself. The name in the plist and the copied file's name must agree, both being name
// + ".so", or the bundle has nothing to load.
void installFramework(const test_support::Sandbox& sandbox, const std::string& folder, const std::string& name,
    const std::string& identifier, const fs::path& code)
{
    sandbox.writeFile(folder + "/Contents/Info.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>" + identifier
            + "</string><key>CFBundleExecutable</key><string>" + name + ".so</string></dict></plist>");
    // copy_file does not create missing folders, so this one has to exist first.
    sandbox.makeFolder(folder + "/Contents/MacOS");
    fs::copy_file(code, sandbox.host(folder + "/Contents/MacOS/" + name + ".so"));
}

struct str : CCFString {
    explicit str(const std::string& s) { Create(s.c_str()); }
};

TEST(QELSupportBinding, BindsFromItsFolderAndAnswersTheQueuesAddress)
{
    test_support::Sandbox sandbox;
    installFramework(sandbox, "/Library/Printers/NORVO/QELSupport/QELSupport.framework", "QELSupport",
        "com.norvo.print.QELSupport", QUILLRUN_QEL_SUPPORT);
    // Lets the bundle be found by its identifier as well as by its path.
    platform::Bundle::addSearchFolder(sandbox.host("/Library/Printers/NORVO/QELSupport"));
    CQELSupport support;
    ASSERT_EQ(support.OnInitialize(), kDriverNoErr);
    CCFData address;
    ASSERT_EQ(support.CreateQELAddressFromQNameV2("Model_7", &address), kDriverNoErr);
    // The address is compared by its length, so the data needs no terminating zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(address.GetBytePtr()), std::size_t(address.GetLength())), "vekp://Model_7");
    EXPECT_EQ(support.CreateQELAddressFromQNameV2("NoAddress", &address), kDriverMemFullErr);
}

TEST(QELSupportBinding, AMissingEntryPointFailsTheBindingEvenIfTheFilterNeverCallsIt)
{
    test_support::Sandbox sandbox;
    // Under an identifier of its own, so that the complete framework opened before is not taken instead.
    installFramework(sandbox, "/Library/Printers/NORVO/QELSupport/QELSupport.framework", "QELSupport",
        "com.norvo.print.QELSupport.partial", QUILLRUN_QEL_SUPPORT_PARTIAL);
    // The installed bundle ends in ".partial" and the setting in ".absent", so a search by
    // identifier finds neither it nor the complete one, which leaves the driver's folder as the
    // way to the partial library.
    platform::UserDefaults::standard().registerDefaults(platform::Value::dictionary({{"QELSupportIdentifier", "com.norvo.print.QELSupport.absent"}}));
    CQELSupport support;
    EXPECT_EQ(support.OnInitialize(), kDriverParamErr);
    // The defaults are shared by the whole process, so the usual identifier is put back for the
    // tests that follow. The check above is an EXPECT, not an ASSERT, so this line runs even when
    // it fails.
    platform::UserDefaults::standard().registerDefaults(platform::Value::dictionary({{"QELSupportIdentifier", "com.norvo.print.QELSupport"}}));
}

TEST(QELSupportBinding, ACopyOutsideTheDriverFoldersFoundFirstDoesNotHideTheDriversOwn)
{
    test_support::TempDir elsewhere;
    test_support::Sandbox sandbox;
    const char* identifier = "com.norvo.print.QELSupport.elsewhere";
    installFramework(sandbox, "/Library/Printers/NORVO/QELSupport/QELSupport.framework", "QELSupport", identifier,
        QUILLRUN_QEL_SUPPORT);
    // A build tree's copy, say: found by its identifier, but outside the system root's driver folders.
    fs::copy(sandbox.host("/Library/Printers/NORVO/QELSupport"), elsewhere.path(), fs::copy_options::recursive);
    platform::Bundle::addSearchFolder(elsewhere.path());
    platform::UserDefaults::standard().registerDefaults(platform::Value::dictionary({{"QELSupportIdentifier", identifier}}));
    CQELSupport support;
    EXPECT_EQ(support.OnInitialize(), kDriverNoErr);
    platform::UserDefaults::standard().registerDefaults(platform::Value::dictionary({{"QELSupportIdentifier", "com.norvo.print.QELSupport"}}));
}

TEST(QELSupportBinding, CallsBeforeBindingAreRefused)
{
    // OnInitialize is left out on purpose: an unbound object has to answer with an error instead
    // of calling through a null pointer.
    CQELSupport support;
    CCFData address;
    EXPECT_EQ(support.CreateQELAddressFromQNameV2("Model_7", &address), kDriverMemFullErr);
    long type = 7;
    EXPECT_EQ(support.GetAddressTypeV4(nullptr, nullptr, &type, nullptr, nullptr), kDriverMemFullErr);
    // The 7 set beforehand shows that a refused call leaves its output alone.
    EXPECT_EQ(type, 7);
}

TEST(VigiloBinding, BindsFromTheDriverFolderAndStartsMonitoring)
{
    test_support::Sandbox sandbox;
    installFramework(sandbox, kBase + "/Libraries/Vigilo2.framework", "Vigilo2", "com.norvo.print.framework.Vigilo2.binding",
        QUILLRUN_STATUS_MONITOR);
    // The framework is installed under an identifier ending in ".binding" while the setting asks
    // for one ending in ".absent". CreateByID therefore fails and Bind has to open the bundle from
    // the Libraries folder, which is the path under test.
    platform::UserDefaults::standard().registerDefaults(platform::Value::dictionary({{"VigiloIdentifier", "com.norvo.print.Vigilo2.absent"}}));
    CVigiloFramework framework;
    ASSERT_EQ(framework.OnInitialize(str(kBase)), kDriverNoErr);
    SVigiloInitialize record{};
    // The same value that CVigiloManager::GetJobAttribute supplies for a real job.
    record.jobAttribute = 1;
    void* instance = nullptr;
    ASSERT_EQ(framework.InitializeVigilo(&record, &instance), 0);
    EXPECT_NE(instance, nullptr);
    // The instance must go back to the framework object that produced it.
    EXPECT_EQ(framework.TerminalVigilo(instance), 0);

    CVigiloFramework missing;
    // The absent identifier is still set, and this base has no Libraries folder, so both of Bind's
    // attempts fail.
    EXPECT_EQ(missing.OnInitialize(str("/Library/Printers/NORVO/None")), kDriverParamErr);
}

} // namespace
