// print-panel-host --queue QUEUE --plug-in BUNDLE [SCRIPT]
//
// Loads the print-dialog extension for the queue as the print dialog does and runs the script (a file, or
// standard input without one) line by line, writing each line's output; the first failing line ends the run
// with status 1 and its error on standard error.
#include <platform/core/RunLoop.h>
#include <platform/print/PrintPanelHost.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    platform::print::PrintPanelHost::Options options;
    std::string scriptPath;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--queue" && index + 1 < argc)
            options.queue = argv[++index];
        else if (argument == "--plug-in" && index + 1 < argc)
            options.plugIn = argv[++index];
        else if (scriptPath.empty() && !argument.starts_with("--"))
            scriptPath = argument;
        else {
            std::fprintf(stderr, "usage: print-panel-host --queue QUEUE --plug-in BUNDLE [SCRIPT]\n");
            return 2;
        }
    }
    if (options.queue.empty() || options.plugIn.empty()) {
        std::fprintf(stderr, "usage: print-panel-host --queue QUEUE --plug-in BUNDLE [SCRIPT]\n");
        return 2;
    }
    platform::RunLoop::setMain(platform::RunLoop::current());
    std::ostringstream script;
    if (scriptPath.empty()) {
        script << std::cin.rdbuf();
    } else {
        std::ifstream file(scriptPath);
        if (!file) {
            std::fprintf(stderr, "print-panel-host: cannot read %s\n", scriptPath.c_str());
            return 2;
        }
        script << file.rdbuf();
    }
    auto host = platform::print::PrintPanelHost::open(options);
    if (!host) {
        std::fprintf(stderr, "print-panel-host: %s\n", host.error().describe().c_str());
        return 1;
    }
    auto output = (*host)->runScript(script.str());
    if (!output) {
        std::fprintf(stderr, "print-panel-host: %s\n", output.error().describe().c_str());
        return 1;
    }
    std::fputs(output->c_str(), stdout);
    return 0;
}
