#include "engine/host/HostServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The event log's time prefix reads as printf's "[%8.3f] " would print it.
TEST(HostServicesTest, EventTimePrefixIsPrintfsFixedFormat) {
    const double times[] = {0.0,      0.0166666, 0.5,     0.9995, 0.0005, 1.0 / 3.0, 4.017, 59.9999,
                            1603.767, 99999.999, 1234567, 1.25e9, -0.5,   -0.0,      1e-12, 2.0005};
    for (double t : times) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "[%8.3f] ", t);
        EXPECT_EQ(engine::host::eventTimePrefix(t), expected) << t;
    }
}

} // namespace
