// Test-mode switches of the server clients, read from the extension framework's settings.
#pragma once

class QBCenExtension {
public:
    // "StagingAccess" = YES: the update controller uses the staging URL mode 1.
    static bool isStagingAccess();
};
