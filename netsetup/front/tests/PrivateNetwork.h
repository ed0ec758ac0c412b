// A network of the test program's own: wired and wireless searches send directed broadcasts onto
// every subnet of the computer, and in a fresh network namespace those reach nothing outside this
// process. Entered while the program starts, before any thread, so that every thread lives in it.
#pragma once

#include <testing/TestNetwork.h>

// False where namespaces cannot be made (not root).
inline const bool g_privateNetwork = testnet::enterOwnNetwork();

// Runs that search run only inside the program's own network.
#define REQUIRE_PRIVATE_NETWORK(flow)                                                                  \
    if (!(flow).isolated)                                                                              \
    GTEST_SKIP() << "no network namespace of its own"
