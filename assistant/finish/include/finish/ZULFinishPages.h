// The pages after the connection; the library registers them with the page registry when it loads.
#pragma once

class ZULFinishPages {
public:
    static void registerPages();
};
