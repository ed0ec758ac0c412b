// The code of a small bundle the bundle tests load: one entry point and one data symbol.
extern "C" __attribute__((visibility("default"))) int DriverUtilityTestEntry(int value) { return value * 2; }
extern "C" __attribute__((visibility("default"))) const char DriverUtilityTestData[] = "bundle data";
