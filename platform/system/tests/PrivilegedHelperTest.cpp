// Requests to a privileged helper over its socket, the rights database and the authority's answers.
#include <platform/system/Authorization.h>
#include <platform/system/AuthorizationRights.h>
#include <platform/system/PrivilegedHelperConnection.h>
#include <platform/system/PrivilegedHelperListener.h>

#include <platform/core/RunLoop.h>
#include <platform/core/SystemRoot.h>
#include <platform/core/TestHook.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace platform;

// Runs both ends of the helper protocol inside one process: the test's own run loop serves the
// listener, and the client's replies are waited for by turning that same loop. Further tests cover
// the stored rights and what an authorization keeps of an authority's answers. Tests that touch
// files first make a Sandbox, a folder named after the process ID that serves as system root; it
// is created before the root is switched to it, and deleted while the switch is still in force.
struct Sandbox {
    Sandbox()
        : root(std::filesystem::temp_directory_path() / ("privileged-" + std::to_string(::getpid())))
        , scoped((std::filesystem::create_directories(root), root))
    {
    }
    ~Sandbox() { std::filesystem::remove_all(root); }
    std::filesystem::path root;
    ScopedSystemRoot scoped;
};

// Waits on the test's loop (which serves the listener) for a reply that comes on the connection's queue.
Expected<Value> roundTrip(PrivilegedHelperConnection& connection, std::string command, std::vector<std::string> arguments)
{
    // Shared with the callback rather than kept on the stack, since a reply that comes after the
    // wait has given up still writes here.
    auto result = std::make_shared<std::optional<Expected<Value>>>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto loop = RunLoop::current().shared();
    connection.send(std::move(command), std::move(arguments), { 1, 2, 3 }, [result, done, loop](Expected<Value> reply) {
        *result = std::move(reply);
        // Stored after the result, so whoever sees true also sees the whole reply; the empty task
        // then wakes the loop to test its condition again.
        done->store(true);
        loop->post([] { });
    });
    RunLoop::current().runUntil([&] { return done->load(); }, std::chrono::seconds(60));
    if (!done->load())
        return Error("test", 1, "no reply");
    return std::move(**result);
}

TEST(PrivilegedHelperTest, RequestsReachTheHandlerWithTheSenderAndRepliesComeBackInOrder)
{
    Sandbox sandbox;
    PrivilegedHelperListener listener;
    std::vector<PrivilegedHelperListener::Request> seen;
    ASSERT_TRUE(listener.listen("test.helper", RunLoop::current(), [&](const PrivilegedHelperListener::Request& request) {
        // Runs on this thread while roundTrip turns the loop, so the plain vector needs no lock.
        seen.push_back(request);
        if (request.command == "fail")
            return PrivilegedHelperConnection::errorReply(Error("helper", 7, "refused"));
        return Value::dictionary({ { "echo", request.arguments.empty() ? "" : request.arguments[0] } });
    }));
    EXPECT_TRUE(std::filesystem::exists(sandbox.root / "var/run/test.helper.socket"));

    auto connection = PrivilegedHelperConnection::create("test.helper");
    // Shell characters must come back exactly as they were sent, as plain argument text.
    auto first = roundTrip(*connection, "echo", { "a b; $(rm -rf /)" });
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(first->get("echo"), Value("a b; $(rm -rf /)"));
    EXPECT_EQ(PrivilegedHelperConnection::replyError(first.value()), std::nullopt);

    auto second = roundTrip(*connection, "fail", {});
    // A handler's refusal still arrives as a reply with a value; the error is inside it, and
    // replyError takes it out.
    ASSERT_TRUE(second);
    auto error = PrivilegedHelperConnection::replyError(second.value());
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, Error("helper", 7, "refused"));

    ASSERT_EQ(seen.size(), 2u);
    // Client and helper are the same process here, so the sender the listener reports must carry
    // this test's own IDs. The bytes 1, 2, 3 are those roundTrip sends with each request.
    EXPECT_EQ(seen[0].process, ::getpid());
    EXPECT_EQ(seen[0].user, ::getuid());
    EXPECT_EQ(seen[0].authorization, (std::vector<std::uint8_t> { 1, 2, 3 }));
    EXPECT_TRUE(connection->isValid());
}

TEST(PrivilegedHelperTest, UnreachableServiceFailsTheRequestAndInvalidatesOnce)
{
    Sandbox sandbox;
    auto connection = PrivilegedHelperConnection::create("absent.helper");
    std::atomic<int> invalidations = 0;
    connection->setInvalidationHandler([&] { ++invalidations; });
    auto reply = roundTrip(*connection, "echo", {});
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().code(), PrivilegedHelperConnection::Unreachable);
    // The first failure has ended the connection, so a second request gets Invalidated instead of
    // Unreachable, and the handler's count stays at 1.
    auto again = roundTrip(*connection, "echo", {});
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().code(), PrivilegedHelperConnection::Invalidated);
    EXPECT_EQ(invalidations.load(), 1);
    EXPECT_FALSE(connection->isValid());
}

TEST(PrivilegedHelperTest, MalformedRequestGetsAnErrorAndTheClientIsDropped)
{
    Sandbox sandbox;
    PrivilegedHelperListener listener;
    int handled = 0;
    ASSERT_TRUE(listener.listen("test.helper", RunLoop::current(), [&](const PrivilegedHelperListener::Request&) {
        ++handled;
        return Value::dictionary();
    }));
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, listener.socketPath().c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Well-formed JSON with a number where the command's text belongs. It goes through a raw
    // socket because the connection's send is given the command as a string.
    std::string bad = "{\"command\": 5}\n";
    ASSERT_EQ(::write(fd, bad.data(), bad.size()), static_cast<ssize_t>(bad.size()));
    std::string received;
    // The listener answers from this same loop, so a blocking recv would stop the very code it
    // waits for. With MSG_DONTWAIT, -1 while nothing has come keeps the wait going, and 0 means
    // the listener has closed its end.
    RunLoop::current().runUntil([&] {
        char chunk[512];
        ssize_t got = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got == 0)
            return true;
        if (got > 0)
            received.append(chunk, static_cast<std::size_t>(got));
        return false;
    }, std::chrono::seconds(60));
    ::close(fd);
    EXPECT_NE(received.find("not a request"), std::string::npos) << received;
    EXPECT_EQ(handled, 0);
}

TEST(AuthorizationRightsTest, RightsAreAddedAndReadBack)
{
    Sandbox sandbox;
    auto absent = AuthorizationRights::getRight("com.example.right");
    ASSERT_FALSE(absent);
    EXPECT_EQ(absent.error().code(), AuthorizationRights::NotDefined);
    ASSERT_TRUE(AuthorizationRights::setRight("com.example.right", AuthorizationRights::ruleAuthenticateAsAdmin, "Key", "/App.app", "Common"));
    // Adding a second right must leave the first as it was.
    ASSERT_TRUE(AuthorizationRights::setRight("com.example.other", "allow", "Other", "/App.app", "Common"));
    auto right = AuthorizationRights::getRight("com.example.right");
    ASSERT_TRUE(right) << right.error();
    EXPECT_EQ(right->get("rule"), Value("authenticate-admin"));
    EXPECT_EQ(right->get("description"), Value("Key"));
    EXPECT_EQ(right->get("table"), Value("Common"));

    // Opening the stream truncates the stored database, so the lookup must now say Unreadable, not
    // NotDefined as for a right that was never set.
    std::ofstream(sandbox.root / "etc/authorization-rights.plist") << "not a property list";
    auto broken = AuthorizationRights::getRight("com.example.right");
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().code(), AuthorizationRights::Unreadable);
    // A broken database is not overwritten by a new right.
    EXPECT_FALSE(AuthorizationRights::setRight("com.example.third", "allow", "", "", ""));
}

TEST(AuthorizationTest, GrantedRightsAreKeptOnlyWhenExtended)
{
    // Grants one right by name and records how it was asked, so the test can tell a fresh answer
    // from a right already held.
    struct Counting : Authorization::Authority {
        Authorization::Status authorize(const std::string& right, pid_t process, bool interaction) override
        {
            ++asked;
            lastProcess = process;
            lastInteraction = interaction;
            return right == "granted" ? Authorization::Status::Success : Authorization::Status::Canceled;
        }
        int asked = 0;
        pid_t lastProcess = 0;
        bool lastInteraction = false;
    };
    auto authority = std::make_shared<Counting>();
    // Held in an optional so that the hook can be taken off before the test ends.
    std::optional<platform::TestHook<Authorization::Authority>::Scoped> asking;
    asking.emplace(authority);
    auto authorization = Authorization::create();
    auto other = Authorization::create();
    EXPECT_NE(authorization->externalForm(), other->externalForm());

    EXPECT_EQ(authorization->copyRights("granted", 0), Authorization::Status::Success);
    EXPECT_FALSE(authorization->holdsRight("granted"));
    EXPECT_EQ(authorization->copyRights("granted", Authorization::InteractionAllowed | Authorization::ExtendRights),
        Authorization::Status::Success);
    EXPECT_TRUE(authorization->holdsRight("granted"));
    EXPECT_TRUE(authority->lastInteraction);
    EXPECT_EQ(authority->lastProcess, ::getpid());
    EXPECT_EQ(authorization->copyRights("granted", 0), Authorization::Status::Success);
    // Three successful requests but two questions: the first asks and keeps nothing, the one with
    // ExtendRights asks and keeps, and the third finds the right held.
    EXPECT_EQ(authority->asked, 2);
    EXPECT_EQ(authorization->copyRights("refused", Authorization::ExtendRights), Authorization::Status::Canceled);
    EXPECT_FALSE(authorization->holdsRight("refused"));
    asking.reset();
    EXPECT_EQ(Authorization::PolkitAuthority::actionForRight("system.privilege.admin"), "org.freedesktop.policykit.exec");
}

} // namespace
