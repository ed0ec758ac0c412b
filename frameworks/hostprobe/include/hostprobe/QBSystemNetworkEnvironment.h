// Whether the computer has a usable network.
#pragma once

struct QBNetworkService;

class QBSystemNetworkEnvironment {
public:
    QBSystemNetworkEnvironment() = delete;

    // YES when an interface other than loopback is up and has its link (a PPP one while it connects or
    // stands). Whether it has an address is not looked at.
    static bool isNetworkAvailable();
    static bool isUsable(const QBNetworkService& service);
};
