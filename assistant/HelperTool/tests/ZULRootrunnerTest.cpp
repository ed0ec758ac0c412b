// The runner in this process, its notifications recorded: arguments, pieces of output, the end.
#include <rootrunner/ZULRootrunner.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Value;

struct Posted {
    std::string name;
    Value object;
    Value userInfo;
};

class ZULRootrunnerTest : public ::testing::Test {
protected:
    platform::Ref<ZULRootrunner> makeRunner()
    {
        return platform::makeRef<ZULRootrunner>([this](const std::string& name, const Value& object, const Value& userInfo) {
            m_posted.push_back({ name, object, userInfo });
            return platform::Expected<void>();
        });
    }

    ZULRootrunner::TerminationReason runShell(const std::string& script)
    {
        return makeRunner()->execute({ "Rootrunner", "/bin/sh", "-c", script });
    }

    // The pieces' texts ("<none>" for a piece without text), then the finish notification's user info.
    std::vector<std::string> pieces() const
    {
        std::vector<std::string> texts;
        for (auto& posted : m_posted)
            if (posted.name == ZULRootrunner::dataAvailableNotification)
                texts.push_back(posted.object.isNull() ? "<none>" : posted.object.asString());
        return texts;
    }

    // The whole output as an observer joins it: pieces, then "stdOut".
    std::string joinedOutput() const
    {
        std::string joined;
        for (auto& text : pieces())
            joined += text;
        return joined + finish().get("stdOut").toString();
    }

    const Value& finish() const
    {
        static const Value none;
        return !m_posted.empty() && m_posted.back().name == ZULRootrunner::commandDidFinishNotification ? m_posted.back().userInfo : none;
    }

    std::vector<Posted> m_posted;
};

TEST_F(ZULRootrunnerTest, ArgumentsAfterTheToolAreTheProgramAndItsArguments)
{
    struct Case {
        std::vector<std::string> argv;
        std::optional<std::string> launchPath;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        { { "Rootrunner" }, std::nullopt, {} },
        { { "Rootrunner", "/usr/sbin/installer" }, "/usr/sbin/installer", {} },
        { { "Rootrunner", "/bin/cp", "-R", "/tmp/a b", "" }, "/bin/cp", { "-R", "/tmp/a b", "" } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.argv.size());
        std::optional<std::string> launchPath;
        std::vector<std::string> arguments;
        ZULRootrunner::parseArguments(c.argv, launchPath, arguments);
        EXPECT_EQ(launchPath, c.launchPath);
        EXPECT_EQ(arguments, c.arguments);
    }
}

TEST_F(ZULRootrunnerTest, OutputArrivesInPiecesAndTheEndCarriesTheErrorText)
{
    auto reason = runShell("printf 'installer: 10%%\\n'; printf 'oops\\n' >&2; printf 'installer: 100%%\\n'; exit 3");
    EXPECT_EQ(reason, ZULRootrunner::TerminationReasonExit);
    ASSERT_FALSE(m_posted.empty());
    EXPECT_FALSE(pieces().empty());
    EXPECT_EQ(joinedOutput(), "installer: 10%\ninstaller: 100%\n");
    EXPECT_EQ(finish().get("stdError"), Value("oops\n"));
    EXPECT_EQ(finish().get("exitStatus"), Value("3"));
    EXPECT_TRUE(m_posted.back().object.isNull());
    for (std::size_t i = 0; i + 1 < m_posted.size(); ++i)
        EXPECT_EQ(m_posted[i].name, ZULRootrunner::dataAvailableNotification);
}

TEST_F(ZULRootrunnerTest, SilentCommandGivesOnlyTheEndWithEmptyTexts)
{
    EXPECT_EQ(makeRunner()->execute({ "Rootrunner", "/bin/true" }), ZULRootrunner::TerminationReasonExit);
    ASSERT_EQ(m_posted.size(), 1u);
    EXPECT_EQ(finish(), Value::dictionary({ { "stdOut", "" }, { "stdError", "" }, { "exitStatus", "0" } }));
}

TEST_F(ZULRootrunnerTest, CommandEndedBySignalIsToldApart)
{
    EXPECT_EQ(runShell("printf 'half'; kill -KILL $$"), ZULRootrunner::TerminationReasonUncaughtSignal);
    EXPECT_EQ(joinedOutput(), "half");
    EXPECT_EQ(finish().get("stdError"), Value(""));
    EXPECT_EQ(finish().get("exitStatus"), Value("-1"));
}

TEST_F(ZULRootrunnerTest, MuchErrorOutputDoesNotBlockTheCommand)
{
    // Far more than a pipe holds, written before any standard output.
    EXPECT_EQ(runShell("head -c 1048576 /dev/zero | tr '\\0' e >&2; printf done"), ZULRootrunner::TerminationReasonExit);
    EXPECT_EQ(joinedOutput(), "done");
    EXPECT_EQ(finish().get("stdError").toString().size(), 1048576u);
}

TEST_F(ZULRootrunnerTest, ErrorOutputThatIsNotTextIsLeftOut)
{
    runShell("printf '\\377' >&2");
    ASSERT_TRUE(finish().isDictionary());
    EXPECT_FALSE(finish().contains("stdError"));
    EXPECT_EQ(finish().get("stdOut"), Value(""));
}

TEST_F(ZULRootrunnerTest, CharacterCutBetweenPiecesIsForwardedWhole)
{
    struct Case {
        const char* what;
        std::vector<std::string> data;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { "cut after its first byte", { "caf\xC3", "\xA9\n" }, { "caf", "\xC3\xA9\n" } },
        { "a piece of only the first byte", { "\xE2", "\x82\xAC" }, { "\xE2\x82\xAC" } },
        { "not UTF-8 at all", { "\xFF\xFE", "ok" }, { "<none>", "ok" } },
        { "end of output", { "a", "" }, { "a" } },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_posted.clear();
        auto runner = makeRunner();
        for (auto& data : c.data)
            runner->recivedNotification(data);
        EXPECT_EQ(pieces(), c.expected);
    }
}

TEST_F(ZULRootrunnerTest, MissingOrUnstartableProgramEndsTheRunWithTheReason)
{
    struct Case {
        std::vector<std::string> argv;
        const char* reason;
    };
    const Case cases[] = {
        { { "Rootrunner" }, "no program to run" },
        { { "Rootrunner", "/nonexistent/tool", "-x" }, "cannot start /nonexistent/tool" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.reason);
        m_posted.clear();
        EXPECT_EQ(makeRunner()->execute(c.argv), ZULRootrunner::TerminationReasonNotStarted);
        ASSERT_EQ(m_posted.size(), 1u);
        EXPECT_EQ(finish().get("stdOut"), Value(""));
        EXPECT_NE(finish().get("stdError").toString().find(c.reason), std::string::npos) << finish().describe();
        EXPECT_EQ(finish().get("exitStatus"), Value("127"));
    }
}

} // namespace
