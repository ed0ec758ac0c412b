// Posts one distributed notification from its own process: NAME OBJECT|- [KEY=VALUE ...].
// With no KEY=VALUE the notification has no user info. The bus is the configured one.
#include <platform/system/DistributedNotificationCenter.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s NAME OBJECT|- [KEY=VALUE ...]\n", argv[0]);
        return 2;
    }
    using platform::Value;
    Value object = std::string(argv[2]) == "-" ? Value() : Value(argv[2]);
    Value userInfo;
    if (argc > 3) {
        userInfo = Value::dictionary();
        for (int i = 3; i < argc; ++i) {
            std::string entry = argv[i];
            auto equals = entry.find('=');
            userInfo.set(entry.substr(0, equals), Value(equals == std::string::npos ? std::string() : entry.substr(equals + 1)));
        }
    }
    auto posted = platform::DistributedNotificationCenter::defaultCenter().post(argv[1], object, userInfo);
    if (!posted) {
        std::fprintf(stderr, "%s\n", posted.error().describe().c_str());
        return 1;
    }
    return 0;
}
