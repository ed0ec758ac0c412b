/*
 * Checks the catalogue built from the manual tree and the choice of the current model. Each test
 * writes model, type and language folders into a sandbox and then asks the shared manager, which
 * turns them into one entry per model with a list of manual buttons. Tests that change the tree or
 * the launch history after that call restart(), because the manager takes them in when it is made
 * anew. The stored record of known models and the launch history outlive such a restart, and the
 * tests of the current model build on that.
 */
#include "BooklampTestSupport.h"

#include <gtest/gtest.h>

namespace booklamp_test {
namespace {

// Lists the types in button order, so comparing the result checks the order of the buttons as well
// as which ones exist.
std::vector<std::string> buttonTypes(const platform::Value& model)
{
    std::vector<std::string> types;
    platform::Value list = model.get("ManualButtonInfoArray");
    for (std::size_t i = 0; i < list.size(); ++i)
        types.push_back(list.at(i).get("ManualButtonType").toString());
    return types;
}

TEST(CModelInfoManager, CatalogueListsEachModelsManualsInTypeOrder)
{
    BooklampSandbox sandbox;
    // The manuals are added out of order on purpose: netg comes before opeg here, but the
    // catalogue must list opeg first.
    sandbox.addManual("M100", "netg", "EN", "M100 Series");
    sandbox.addManual("M100", "opeg", "EN", "M100 Series");
    sandbox.addManual("M100", "cp_online", "EN", "M100 Series");
    sandbox.addManual("M100", "useg", "FR", "M100 Series"); // not in the manual language
    sandbox.addManual("X__2", "useg", "EN", "X/2");
    sandbox.write("README.txt"); // a plain file at the root is no model
    sandbox.write("Empty/opeg/EN/.keep"); // a folder without a manual

    auto model = CModelInfoManager::sharedManager();
    const platform::Value& catalogue = model->mModelInfo();
    // The keys are folder names, so the model shown as X/2 is found under X__2. "Empty" is absent
    // because a model needs at least one manual that can be opened.
    EXPECT_EQ(catalogue.keys(), (std::vector<std::string> {"M100", "X__2"}));
    EXPECT_EQ(buttonTypes(catalogue.get("M100")), (std::vector<std::string> {"opeg", "netg", "cp_online"}));
    EXPECT_EQ(catalogue.get("X__2").get("DeviceID").toString(), "X/2");

    platform::Value opeg = catalogue.get("M100").get("ManualButtonInfoArray").at(0);
    EXPECT_EQ(opeg.get("ManualName").toString(), "STR5-en");
    EXPECT_EQ(opeg.get("ManualDescriptionString").toString(), "STR9-en");
    EXPECT_EQ(opeg.get("ManualButtonOnImage").toString(), "opeg_on.png");
    EXPECT_EQ(opeg.get("ManualLaunchPath").toString(), (sandbox.manualRoot() / "M100/opeg/EN/manual.pdf").string());
    platform::Value cp = catalogue.get("M100").get("ManualButtonInfoArray").at(2);
    // The file lies beside its info file, so even a CP manual opens locally; without the local
    // file it would open from a web address.
    EXPECT_EQ(cp.get("ManualLaunchPath").toString(), (sandbox.manualRoot() / "M100/cp_online/EN/manual.pdf").string());
    EXPECT_EQ(cp.get("ManualDescriptionImage").toString(), "cpg_pic.png");
}

TEST(CModelInfoManager, DescriptionsAndCaptions)
{
    BooklampSandbox sandbox;
    sandbox.addManual("A", "opeg", "EN", "A", "Read this first");
    sandbox.addManual("A", "useg", "EN", "A");
    // Written by hand because addManual always names manual.pdf. The index.htm named here is never
    // created, and the manual still gets its button.
    sandbox.write("A/useghtml/EN/MANUINFO.XML",
        BooklampSandbox::infoXML({"A", "A", "useghtml", "EN", "index.htm", "", "", ""}));

    platform::Value list = CModelInfoManager::sharedManager()->mModelInfo().get("A").get("ManualButtonInfoArray");
    ASSERT_EQ(list.size(), 3u);
    // The info file's own description takes the place of the table text, which for this type would
    // be STR9-en.
    EXPECT_EQ(list.at(0).get("ManualDescriptionString").toString(), "Read this first");
    // With the HTML manual beside it, the printed user's guide takes the other caption and description.
    EXPECT_EQ(list.at(1).get("ManualButtonType").toString(), "useghtml");
    EXPECT_EQ(list.at(2).get("ManualName").toString(), "STR27-en");
    EXPECT_EQ(list.at(2).get("ManualDescriptionString").toString(), "STR28-en");
    EXPECT_TRUE(list.at(1).get("ManualLaunchPath2").toString().ends_with("&filename=result.htm&EXE=QUBVORT&W="));
    // The second launch path belongs to the HTML manual; the opeg entry must lack the key
    // entirely, not just hold an empty value.
    EXPECT_FALSE(list.at(0).contains("ManualLaunchPath2"));
}

TEST(CModelInfoManager, IncompleteOrMalformedInfoFallsBackToTheFileBesideIt)
{
    BooklampSandbox sandbox;
    // Readable but without a file name, so the launch path has to come from the index.html next to
    // it.
    sandbox.write("A/opeg/EN/MANUINFO.XML", BooklampSandbox::infoXML({"A", "", "opeg", "EN", "", "", "", ""}));
    sandbox.write("A/opeg/EN/index.html", "<html/>");
    // Breaks off in the middle of an element, so nothing in it can be used and manual.pdf is found
    // by its name.
    sandbox.write("A/netg/EN/MANUINFO.XML", "<ManualInfo><DeviceID>A");
    sandbox.write("A/netg/EN/manual.pdf");
    sandbox.write("A/admg/EN/MANUINFO.XML", "<ManualInfo><DeviceID>A</DeviceID></ManualInfo>"); // nothing to open
    // A neighbour that is neither a manual nor an index page must not be picked as the file to
    // open.
    sandbox.write("A/admg/EN/MANUINFO.XML.bak");
    sandbox.write("B/opeg/EN/MANUINFO.XML", ""); // empty file, no manual: no model

    const platform::Value& catalogue = CModelInfoManager::sharedManager()->mModelInfo();
    EXPECT_EQ(catalogue.keys(), std::vector<std::string> {"A"});
    EXPECT_EQ(buttonTypes(catalogue.get("A")), (std::vector<std::string> {"opeg", "netg"}));
    platform::Value list = catalogue.get("A").get("ManualButtonInfoArray");
    EXPECT_EQ(list.at(0).get("ManualLaunchPath").toString(), (sandbox.manualRoot() / "A/opeg/EN/index.html").string());
    EXPECT_EQ(list.at(1).get("ManualLaunchPath").toString(), (sandbox.manualRoot() / "A/netg/EN/manual.pdf").string());
    // The device ID comes from the last type with a button, whose info file cannot be read.
    EXPECT_EQ(catalogue.get("A").get("DeviceID").toString("missing"), "");
}

// One language folder per variant; which of them give a button, and what it opens.
TEST(CModelInfoManager, LanguageFolderVariants)
{
    // Each type occurs once, so all variants can share the single model V and be told apart by
    // button type. A file named by a readable info file is used first; otherwise manual.pdf or an
    // index page is looked for, with index.htm ahead of index.html.
    const struct {
        const char* type;
        std::vector<std::pair<std::string, std::string>> files; // name, contents
        std::optional<std::string> launch; // relative to the language folder, or a full address; none: no button
    } cases[] = {
        {"opeg", {{"MANUINFO.XML", BooklampSandbox::infoXML({"D", "V", "opeg", "EN", "own.pdf", "", "", ""})},
                     {"own.pdf", "%PDF"}}, "own.pdf"},
        {"useg", {{"manual.pdf", "%PDF"}}, "manual.pdf"},
        {"netg", {{"index.htm", ""}, {"index.html", ""}}, "index.htm"},
        {"admg", {{"MANUINFO.XML", "<broken"}, {"manual.pdf", "%PDF"}}, "manual.pdf"},
        {"navg", {{"MANUINFO.XML", "<broken"}}, std::nullopt},
        {"cp_opeg", {{"MANUINFO.XML", ""}}, std::nullopt},
        {"cp_ginfo", {{"notes.txt", ""}}, std::nullopt},
        {"cp_useg", {{"MANUINFO.XML", BooklampSandbox::infoXML({"D", "V", "useg", "EN", "c.pdf", "", "", ""})}},
            std::string(BooklampSettings::defaultCPManualBase) + "/man_cp_pubs/d/useg/en/c.pdf"},
    };
    BooklampSandbox sandbox;
    for (const auto& c : cases)
        for (const auto& [name, contents] : c.files)
            sandbox.write(std::string("V/") + c.type + "/EN/" + name, contents);
    platform::Value list = CModelInfoManager::sharedManager()->mModelInfo().get("V").get("ManualButtonInfoArray");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Stays null unless a button of this type turns up, which is how a variant without a
        // launch path is recognised below.
        platform::Value found;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list.at(i).get("ManualButtonType").toString() == c.type)
                found = list.at(i);
        if (!c.launch) {
            EXPECT_TRUE(found.isNull());
            continue;
        }
        std::string expected = c.launch->starts_with("http")
            ? *c.launch
            : (sandbox.manualRoot() / "V" / c.type / "EN" / *c.launch).string();
        EXPECT_EQ(found.get("ManualLaunchPath").toString(), expected);
    }
}

TEST(CModelInfoManager, EmptyOrMissingManualFolderGivesAnEmptyCatalogue)
{
    BooklampSandbox sandbox;
    // Nothing has been written, and it is write() that creates the manual root, so the launcher
    // starts without that folder.
    EXPECT_TRUE(CModelInfoManager::sharedManager()->mModelInfo().empty());
    EXPECT_EQ(CModelInfoManager::sharedManager()->mCurrentDriverName(), "");
    EXPECT_FALSE(CModelInfoManager::sharedManager()->mCurrentDeviceID());
    EXPECT_TRUE(UUtilityClass::getManualButtonInfoArray().empty());
}

TEST(CModelInfoManager, CurrentModelWithoutHistoryIsTheLastFolderName)
{
    // Names are compared as text, not as numbers: M9 sorts after M10 because 9 is greater than 1,
    // and so it is the last one.
    const struct {
        std::vector<std::string> models;
        std::string current;
    } cases[] = {
        {{"M100", "M200"}, "M200"},
        {{"M9", "M10"}, "M9"},
        {{"Solo"}, "Solo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        BooklampSandbox sandbox;
        for (const auto& model : c.models)
            sandbox.addManual(model, "opeg", "EN", model + " Series");
        auto manager = CModelInfoManager::sharedManager();
        EXPECT_EQ(manager->mCurrentDriverName(), c.current);
        EXPECT_EQ(manager->mCurrentDeviceID(), c.current + " Series");
    }
}

TEST(CModelInfoManager, HistoryDecidesUnlessANewModelWasInstalled)
{
    BooklampSandbox sandbox;
    sandbox.addManual("First", "opeg", "EN", "First");
    sandbox.addManual("Second", "opeg", "EN", "Second");
    EXPECT_EQ(CModelInfoManager::sharedManager()->mCurrentDriverName(), "Second");

    // The history is stored, not applied to the running manager, so it shows only after the
    // restart.
    CModelInfoManager::setProductLaunchHistory("First");
    sandbox.restart();
    EXPECT_EQ(CModelInfoManager::sharedManager()->mCurrentDriverName(), "First");

    // "Added" sorts first, so neither the last-name rule nor the history, which still says First,
    // could select it. It wins only because the record of known models does not list it yet.
    sandbox.addManual("Added", "opeg", "EN", "Added");
    sandbox.restart();
    EXPECT_EQ(CModelInfoManager::sharedManager()->mCurrentDriverName(), "Added");
    // The start that found the new model has also put it in the record, so the next start no
    // longer treats it as new.
    platform::Value record = BooklampSettings::shared()->userDefaults().object(CModelInfoManager::modelInfoRecordKey);
    EXPECT_EQ(record.keys(), (std::vector<std::string> {"Added", "First", "Second"}));

    // Nothing new any more: the history is back in charge; a history naming a removed model is ignored.
    sandbox.restart();
    EXPECT_EQ(CModelInfoManager::sharedManager()->mCurrentDriverName(), "First");
    CModelInfoManager::setProductLaunchHistory("Gone");
    sandbox.restart();
    // With the history ignored, the choice falls back to the last of Added, First and Second.
    EXPECT_EQ(CModelInfoManager::sharedManager()->mCurrentDriverName(), "Second");
}

TEST(CModelInfoManager, SwitchingModelsAndTheSearchWord)
{
    BooklampSandbox sandbox;
    sandbox.addManual("A", "opeg", "EN", "Device A");
    sandbox.addManual("B__1", "opeg", "EN", "Device B");
    auto manager = CModelInfoManager::sharedManager();
    manager->setCurrentDriverNameAndDeviceID("A");
    EXPECT_EQ(manager->mCurrentDeviceID(), "Device A");
    // An unknown name is accepted as the current one, but the device ID is cleared, so the ID of
    // model A cannot linger beside it.
    manager->setCurrentDriverNameAndDeviceID("Unknown");
    EXPECT_EQ(manager->mCurrentDriverName(), "Unknown");
    EXPECT_FALSE(manager->mCurrentDeviceID());
    // A folder name cannot contain a slash, so two underscores stand for it, and the two functions
    // must undo each other.
    EXPECT_EQ(UUtilityClass::displayNameOfDriverName("B__1"), "B/1");
    EXPECT_EQ(UUtilityClass::driverNameOfDisplayName("B/1"), "B__1");

    manager->setCurrentSearchWord("ink");
    // Passing no word leaves the earlier one in place; it does not clear the search.
    manager->setCurrentSearchWord(std::nullopt);
    EXPECT_EQ(manager->mCurrentSearchWord(), "ink");
}

} // namespace
} // namespace booklamp_test
