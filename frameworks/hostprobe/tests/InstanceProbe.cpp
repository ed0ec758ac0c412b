// Test helper: "--check" prints whether another copy of this executable runs; without it, the program
// prints "ready" and holds still until its standard input closes.
#include <hostprobe/QBProcessManager.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--check") == 0) {
        std::puts(QBProcessManager::isAppRunning() ? "running" : "alone");
        return 0;
    }
    std::puts("ready");
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}
