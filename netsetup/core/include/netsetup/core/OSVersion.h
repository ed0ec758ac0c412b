// The operating-system version the engine compares against, as major*10000 + minor*100 + patch.
//
// Linux has no such version: it is the compatibility setting SUITE_COMPAT_OS_VERSION ("10.15"
// unless set). A text that does not parse gives 101200. The first answer is cached.
#pragma once

int OSVersion();

// Parses one version text by the rules above; 0 when invalid. Exposed for tests.
int KLParseOSVersion(const char* text);
// Forgets the cached answer so a test can change the setting.
void KLResetOSVersionCache();
