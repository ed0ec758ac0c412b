// The fault rules and the local servers program answering over loopback.
#include "FaultRules.h"

#include <servers/LocalServerProcess.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <stdlib.h>

// Comments and blank lines yield no rule, so three remain. The last request has number 5 and
// another path, which rules out the first two and leaves the "cti" rule; its argument shows "_"
// turned into a blank.
TEST(FaultRules, ParsesConditionsAndActions)
{
    std::string problem;
    auto rules = FaultRules::parse("# comment\n\nnth=2 fail=500\npath=/s/invite body=X nonjson\ncti=4 message=a_b\n", problem);
    ASSERT_TRUE(rules) << problem;
    ASSERT_EQ(rules->rules().size(), 3u);
    EXPECT_EQ(rules->match({ 2, "/anything", "", "" })->action, "fail");
    EXPECT_EQ(rules->match({ 1, "/s/invite", "", "{X}" })->action, "nonjson");
    EXPECT_EQ(rules->match({ 1, "/s/invite", "", "{}" }), nullptr);
    EXPECT_EQ(rules->match({ 5, "/upd", "4", "" })->argument, "a b");
}

TEST(FaultRules, RefusesMalformedLines)
{
    const char* cases[] = { "nth=0 fail=500", "nth=x fail=500", "path=/a", "colour=red fail=1", "fail=1 stall" };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        std::string problem;
        EXPECT_FALSE(FaultRules::parse(text, problem));
        EXPECT_NE(problem.find("line 1"), std::string::npos);
    }
}

// The order of the requests matters: the third one is expected to fail, and the same path works on
// the fourth. A request added before them would move the fault to another one.
TEST(LocalServers, AnswersEachServiceAndAppliesFaultsPerRequest)
{
    LocalServerProcess process(SERVERS_FIXTURES "/sample");
    ASSERT_TRUE(process.started());
    httplib::Client client("127.0.0.1", process.port());

    auto update = client.Get("/upd/dl/01/DriverUpdateInfo?LG2=EN&CTI=4&PR=INK");
    ASSERT_TRUE(update);
    EXPECT_NE(update->body.find("DriverLocation=" + process.base() + "/files/a.txt"), std::string::npos);

    auto redirect = client.Get("/redirect?&PRN=XP_4100");
    ASSERT_TRUE(redirect);
    EXPECT_EQ(redirect->status, 302);
    EXPECT_EQ(redirect->get_header_value("Location"), process.base() + "/files/a.txt");

    auto third = client.Get("/files/a.txt");
    ASSERT_TRUE(third);
    EXPECT_EQ(third->status, 503);
    EXPECT_EQ(client.Get("/files/a.txt")->body, "abc");

    EXPECT_EQ(client.Post("/s/regist", "{}", "application/json")->body, "{\"result\":false}\n");
    // This is exactly the text answerCollection falls back to when it finds no fixture.
    EXPECT_EQ(client.Post("/s/invite", "{}", "application/json")->body, "{\"result\":true}");
    EXPECT_EQ(client.Post("/s/status", "{\"serial_id\":\"BAD\"}", "application/json")->body.find('{'), std::string::npos);
    EXPECT_NE(client.Get("/upd/dl/01/DriverUpdateInfo?CTI=45")->body.find("Message=under maintenance"), std::string::npos);
    // The server sees "../faults.txt" as the relative path and refuses the ".." segment, although
    // the file belongs to the same fixture folder.
    EXPECT_EQ(client.Get("/files/../faults.txt")->status, 404);

    auto log = process.requestLog();
    // Log lines start with the request number, here 1 for the first update request.
    EXPECT_NE(log.find("1 GET /upd/dl/01/DriverUpdateInfo?"), std::string::npos);
    EXPECT_NE(log.find("POST /s/status {\"serial_id\":\"BAD\"}"), std::string::npos);
}

TEST(LocalServers, SpeakOnlyHTTPSWithATestCertificate)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "local-servers-tls.XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs the string's own writable buffer.
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    std::filesystem::path folder = pattern;
    auto certificate = TestCertificate::make(folder);
    ASSERT_TRUE(certificate);
    {
        // The inner block ends the server before the folder with its certificate is removed.
        LocalServerProcess process(SERVERS_FIXTURES "/sample", certificate);
        ASSERT_TRUE(process.started());
        EXPECT_EQ(process.base().rfind("https://127.0.0.1:", 0), 0u);

        httplib::Client trusting(process.base());
        // The certificate is its own issuer, so it also serves as the trust root.
        trusting.set_ca_cert_path(certificate->certificate.c_str());
        auto update = trusting.Get("/upd/dl/01/DriverUpdateInfo?CTI=4");
        ASSERT_TRUE(update);
        EXPECT_NE(update->body.find("DriverLocation=" + process.base() + "/files/a.txt"), std::string::npos)
            << "answers point at the HTTPS address";

        httplib::Client untrusting(process.base());
        // No such file exists, so this client has nothing to trust the server by and must get no
        // answer.
        untrusting.set_ca_cert_path((folder / "none.pem").c_str());
        EXPECT_FALSE(untrusting.Get("/files/a.txt")) << "the certificate is checked";
        httplib::Client plain("127.0.0.1", process.port());
        auto cleartext = plain.Get("/files/a.txt");
        // A plain request may fail outright or receive an error status; either will do, as long as
        // the file is not served.
        EXPECT_TRUE(!cleartext || cleartext->status != 200) << "no answer in clear";
        EXPECT_NE(process.requestLog().find("GET /upd/dl/01/DriverUpdateInfo?CTI=4"), std::string::npos);
    }
    std::filesystem::remove_all(folder);
}
