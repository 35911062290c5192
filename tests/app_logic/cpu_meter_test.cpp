#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "gadget/cpu_meter.h"
#include "support/temp_dir.h"

namespace {

// A /proc/stat stand-in the meter reads from; each Write replaces the counters.
class CpuFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.Path().empty());
        m_path = m_dir / "stat";
    }
    void TearDown() override { SetCpuTimesSource(""); }
    // user nice system idle iowait irq softirq steal
    void Write(const std::string& cpuLine)
    {
        std::ofstream out(m_path, std::ios::trunc);
        out << cpuLine << "\ncpu0 1 1 1 1 1 1 1 1\nintr 0\n";
        out.close();
        SetCpuTimesSource(m_path);
    }

    TempDir m_dir;
    std::string m_path;
};

TEST_F(CpuFixture, FirstSampleIsZeroThenShareOfBusyTime)
{
    Write("cpu  100 0 100 800 0 0 0 0");
    CCpuMeter meter;
    Write("cpu  200 0 100 900 0 0 0 0");
    EXPECT_DOUBLE_EQ(meter.Sample(), 0.0);
    Write("cpu  275 0 100 925 0 0 0 0");  // 75 busy of 100
    EXPECT_DOUBLE_EQ(meter.Sample(), 75.0);
    Write("cpu  275 0 100 1025 0 0 0 0");  // idle only
    EXPECT_DOUBLE_EQ(meter.Sample(), 0.0);
}

TEST_F(CpuFixture, IoWaitCountsAsIdle)
{
    Write("cpu  0 0 0 0 0 0 0 0");
    CCpuMeter meter;
    meter.Sample();
    Write("cpu  50 0 0 0 50 0 0 0");
    EXPECT_DOUBLE_EQ(meter.Sample(), 50.0);
}

TEST_F(CpuFixture, UnusableReadingsGiveZeroAndTheNextGoodOneCountsFromTheLastGood)
{
    Write("cpu  100 0 0 100 0 0 0 0");
    CCpuMeter meter;
    meter.Sample();
    Write("garbage");
    EXPECT_DOUBLE_EQ(meter.Sample(), 0.0);
    Write("cpu  150 0 0 150 0 0 0 0");
    EXPECT_DOUBLE_EQ(meter.Sample(), 50.0);
    Write("cpu  150 0 0 150 0 0 0 0");  // no time passed
    EXPECT_DOUBLE_EQ(meter.Sample(), 0.0);
    Write("cpu  10 0 0 10 0 0 0 0");  // counters went back
    EXPECT_DOUBLE_EQ(meter.Sample(), 0.0);
}

TEST(CpuUsage, IsCappedAtOneHundred)
{
    // Busy ahead of total cannot come from the kernel, but must not show above 100.
    EXPECT_DOUBLE_EQ(CCpuMeter::UsageBetween({0, 0, true}, {300, 200, true}), 100.0);
    EXPECT_DOUBLE_EQ(CCpuMeter::UsageBetween({0, 0, true}, {200, 200, true}), 100.0);
    EXPECT_DOUBLE_EQ(CCpuMeter::UsageBetween({0, 0, false}, {100, 200, true}), 0.0);
}

TEST(CpuUsage, RealCountersGiveAValueInRange)
{
    CCpuMeter meter;
    meter.Sample();
    const double v = meter.Sample();
    EXPECT_GE(v, 0.0);
    EXPECT_LE(v, 100.0);
}

}  // namespace
