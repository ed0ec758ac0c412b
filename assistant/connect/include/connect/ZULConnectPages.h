// The connection pages, as the page registry knows them. The library registers them when it loads;
// registerPages() does it again (after a test cleared the registry).
#pragma once

class ZULConnectPages {
public:
    static void registerPages();
};
