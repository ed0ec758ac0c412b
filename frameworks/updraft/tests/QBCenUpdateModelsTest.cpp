#include <updraft/QBCenUpdateModels.h>
#include <gtest/gtest.h>
TEST(QBCenUpdateModels, Placeholder) { }
