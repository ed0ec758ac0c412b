// Stand-in of a companion application: records its arguments and ends with the status of its fixture.
//
// Beside the executable, by its own path: "<exe>.calls" gets one line per run (the arguments joined by
// tabs), "<exe>.out" is copied to standard output, "<exe>.status" holds the exit status (0 without it).
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {
std::string selfPath()
{
    char buffer[PATH_MAX];
    auto length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
}
}

int main(int argc, char** argv)
{
    auto self = selfPath();
    if (self.empty()) {
        std::cerr << "companion-app: cannot find its own path\n";
        return 2;
    }
    {
        std::ofstream calls(self + ".calls", std::ios::app);
        for (int index = 1; index < argc; ++index)
            calls << (index > 1 ? "\t" : "") << argv[index];
        calls << "\n";
    }
    if (std::ifstream output(self + ".out", std::ios::binary); output)
        std::cout << output.rdbuf() << std::flush;
    int status = 0;
    if (std::ifstream fixture(self + ".status"); fixture) {
        std::string text;
        std::getline(fixture, text);
        errno = 0;
        char* end = nullptr;
        long value = std::strtol(text.c_str(), &end, 10);
        if (errno != 0 || end == text.c_str() || value < 0 || value > 255) {
            std::cerr << "companion-app: bad status \"" << text << "\"\n";
            return 2;
        }
        status = static_cast<int>(value);
    }
    return status;
}
