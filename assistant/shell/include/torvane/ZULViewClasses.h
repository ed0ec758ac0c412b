// Registers the assistant's own view classes with the view kit's class registry, so layouts can name them.
#pragma once

class ZULViewClasses {
public:
    // Once per process (thread-safe); every loader of the assistant's layouts calls it first.
    static void registerClasses();
};
