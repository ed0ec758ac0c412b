// The privileged command helper: runs the program its arguments name and reports through notifications.
#include <rootrunner/ZULRootrunner.h>

#include <platform/core/Object.h>
#include <platform/system/DistributedNotificationCenter.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Who will post, told to the assistant alone before anything is posted. Without a bus the command
    // still runs; its status still tells the assistant how it ended.
    if (auto sender = platform::DistributedNotificationCenter::defaultCenter().senderName()) {
        std::printf("%s%s\n", ZULRootrunner::senderLinePrefix, sender->c_str());
        std::fflush(stdout);
    }
    std::vector<std::string> arguments(argv, argv + argc);
    auto runner = platform::makeRef<ZULRootrunner>();
    switch (runner->execute(arguments)) {
    case ZULRootrunner::TerminationReasonUncaughtSignal:
        return -1; // 255 to the parent
    case ZULRootrunner::TerminationReasonNotStarted:
        return ZULRootrunner::notStartedStatus;
    case ZULRootrunner::TerminationReasonExit:
        break;
    }
    return runner->exitStatus();
}
