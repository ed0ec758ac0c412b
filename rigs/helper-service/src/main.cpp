// The stand-in helper service: serves the helper protocol on its socket until its launch file is removed.
#include "HelperService.h"

#include <platform/core/RunLoop.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    std::string label = "com.norvo.Torvane.helper";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--service") == 0)
            label = argv[i + 1];
    }
    // Whoever started us may stop reading our output once we serve.
    std::signal(SIGPIPE, SIG_IGN);
    auto& loop = platform::RunLoop::current();
    HelperService service(label);
    platform::PrivilegedHelperListener listener;
    // Requests already waiting when the service finds itself removed are refused, not served: the
    // loop stops only after it has taken them.
    bool ending = false;
    auto listening = listener.listen(label, loop, [&](const platform::PrivilegedHelperListener::Request& request) {
        if (ending)
            return HelperService::endingReply();
        auto reply = service.handle(request);
        if (service.isRemoved()) {
            ending = true;
            loop.post([&loop] { loop.stop(); });
        }
        return reply;
    });
    if (!listening) {
        std::fprintf(stderr, "TorvaneHelperService: %s\n", listening.error().describe().c_str());
        return 1;
    }
    std::printf("serving %s\n", label.c_str());
    std::fflush(stdout);
    loop.run();
    return 0;
}
