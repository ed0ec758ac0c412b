// The privileged command helper: runs the program its arguments name and reports through notifications.
#include <rootrunner/ZULRootrunner.h>

#include <platform/core/Object.h>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv, argv + argc);
    auto runner = platform::makeRef<ZULRootrunner>();
    switch (runner->execute(arguments)) {
    case ZULRootrunner::TerminationReasonUncaughtSignal:
        return -1; // 255 to the parent
    case ZULRootrunner::TerminationReasonNotStarted:
        return 1;
    case ZULRootrunner::TerminationReasonExit:
        break;
    }
    // The command's own exit status is not passed on.
    return 0;
}
