// What the screen-sequence engine and its named procedures hold on to of the application's
// sequence manager.
#pragma once

class IESManagerIF {
public:
    virtual ~IESManagerIF() = default;
};
