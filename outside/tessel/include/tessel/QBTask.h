// Running a program to its end and collecting its output.
#pragma once

#include <string>
#include <vector>

class QBTask {
public:
    // Runs `launchPath` (a system path, resolved under the system root) with `arguments`. With
    // `waitUntilExit` the call returns when the program has ended and both outputs are in: 1 when it
    // exited with status 0, else 0. Without it the program is left running and the answer is 1 when it
    // started (the outputs stay empty). 0 when it cannot be started.
    static int taskWithLaunchPath(const std::string& launchPath, const std::vector<std::string>& arguments,
        std::string* standardOutput, std::string* standardError, bool waitUntilExit);
    static int taskWithLaunchPath(const std::string& launchPath, const std::vector<std::string>& arguments,
        std::string* standardOutput, std::string* standardError);
};
