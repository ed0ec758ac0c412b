// The privileged command helper's runner: one program as a child process, its output reported as
// distributed notifications.
//
// While the program runs, each piece of its standard output is posted as
// "ZULFileHandleDataAvailableNotification" (object: the piece as text). When it has ended,
// "ZULCommandDidFinishNotification" follows, always last, with "stdOut" (output not yet forwarded) and
// "stdError" (the whole standard error) in its user info, and "exitStatus": the command's exit status as
// decimal text, -1 when a signal ended it. Standard error is collected while the program runs, so a
// program that writes much there never blocks on a full pipe. Single-threaded: the pieces are forwarded
// by the calling thread's run loop while execute() waits.
//
// The tool's own standard output goes only to the assistant that started it. Before anything is posted
// it carries one line, senderLinePrefix and the tool's unique bus name, so that the assistant believes
// only this tool's notifications; the tool's exit status is the command's.
#pragma once

#include <platform/core/Error.h>
#include <platform/core/Object.h>
#include <platform/core/Utf8ChunkDecoder.h>
#include <platform/core/Value.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZULRootrunner : public platform::Object {
public:
    // How the child ended; NotStarted when there was no program or it could not be started.
    enum TerminationReason : int {
        TerminationReasonNotStarted = 0,
        TerminationReasonExit = 1,
        TerminationReasonUncaughtSignal = 2,
    };

    static constexpr const char* dataAvailableNotification = "ZULFileHandleDataAvailableNotification";
    static constexpr const char* commandDidFinishNotification = "ZULCommandDidFinishNotification";
    static constexpr const char* exitStatusKey = "exitStatus";
    static constexpr const char* senderLinePrefix = "ZULNotificationSender ";
    static constexpr int notStartedStatus = 127;

    using Poster = std::function<platform::Expected<void>(const std::string& name, const platform::Value& object, const platform::Value& userInfo)>;

    // Posts on the process's distributed notification centre.
    ZULRootrunner();
    explicit ZULRootrunner(Poster poster);

    // Runs the program that `argv` (the tool's own argument vector) names and returns how it ended. A
    // missing or unstartable program ends the run with a finish notification whose "stdError" says why.
    TerminationReason execute(const std::vector<std::string>& argv);
    // After execute(): the command's exit status, -1 for a signal, 127 when it could not be started.
    int exitStatus() const { return m_exitStatus; }

    // argv[0] (the tool) is skipped, argv[1] is the program's full path, the rest are its arguments, in
    // order and unchanged. Without argv[1] the path stays absent and the list empty.
    static void parseArguments(const std::vector<std::string>& argv, std::optional<std::string>& launchPath, std::vector<std::string>& arguments);

    // Forwards one piece of the program's standard output; an empty piece is the end of the output. A
    // character cut by the piece's end waits for the next piece; a piece that is not UTF-8 otherwise is
    // posted without text.
    void recivedNotification(std::string_view data);

    // Posts the finish notification with the texts that are present, and the status when given.
    void sendCommandDidFinishNotification(const std::optional<std::string>& output, const std::optional<std::string>& error,
        std::optional<int> exitStatus = std::nullopt);

private:
    void post(const std::string& name, const platform::Value& object, const platform::Value& userInfo);

    Poster m_poster;
    platform::Utf8ChunkDecoder m_output;
    int m_exitStatus = notStartedStatus;
};
