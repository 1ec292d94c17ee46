#include "online/telemetry/HttpTransmitter.h"
#include "online/telemetry/Metric.h"
#include "online/telemetry/Queue.h"

#include "tests/online/stdnet/LibraryPool.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace xqmetrics;

namespace {

std::string Text(const ZUtf8Buffer& buffer) {
    return std::string(buffer.GetData(), size_t(buffer.GetLength()));
}

// An integer value as the telemetry session stores it.
class IntValue : public ZMetric::IStoredData {
public:
    explicit IntValue(int32_t value) : value(value) {}
    void Write(ZUtf8Buffer& buffer) const override { WriteInteger(buffer, value); }

private:
    int32_t value;
};

// A value that counts its deletions.
class CountedValue : public ZMetric::IStoredData {
public:
    explicit CountedValue(int& deleted) : deleted(deleted) {}
    ~CountedValue() override { ++deleted; }
    void Write(ZUtf8Buffer&) const override {}

private:
    int& deleted;
};

TEST(ZMetricTest, WritesItsElementWithFieldsInCodeUnitOrder) {
    cLibraryPool pool;
    int deleted = 0; // before the metric, which deletes its last value at the end
    ZMetric metric("MissionStart");
    metric.Set(ZString("ranking"), new IntValue(3));
    metric.SetText(ZString("MapName"), "a<b");
    metric.SetText(ZString("Line"), "x\ny\"&'>");
    // Setting a name again replaces the value and deletes the old one.
    metric.Set(ZString("rank"), new CountedValue(deleted));
    metric.Set(ZString("rank"), new CountedValue(deleted));
    EXPECT_EQ(deleted, 1);
    metric.Set(ZString("ranking"), new IntValue(-4));
    ZUtf8Buffer buffer;
    WriteMetricXml(buffer, metric);
    EXPECT_EQ(Text(buffer),
              "<MissionStart Line=\"x&#10;y&quot;&amp;&apos;&gt;\" MapName=\"a&lt;b\" rank=\"\" ranking=\"-4\" />");
    ZMetric empty("Hardwares");
    ZUtf8Buffer none;
    WriteMetricXml(none, empty);
    EXPECT_EQ(Text(none), "<Hardwares />");
}

TEST(ZMetricTest, NumberWriters) {
    cLibraryPool pool;
    ZUtf8Buffer buffer;
    WriteFloat(buffer, 0.1f);
    buffer.AppendText(" ");
    WriteFloat(buffer, 1.5f);
    buffer.AppendText(" ");
    WriteDouble(buffer, 0.1);
    buffer.AppendText(" ");
    WriteInteger(buffer, -2147483647 - 1);
    buffer.AppendText(" ");
    WriteXmlEscapedWide(buffer, u"\u00e9&");
    EXPECT_EQ(Text(buffer), "0.100000001 1.500000000 0.10000000000000001 -2147483648 \xC3\xA9&amp;");
}

// Counts the hand-overs and takes the queue as the transmitter thread would, on demand.
class CountingTransmitter : public ITransmitter {
public:
    void Transmit(ZQueue* queue) override { handed.push_back(queue); }
    void Stop() override {}
    std::vector<ZQueue*> handed;
};

class ZQueueTest : public testing::Test {
protected:
    void SetUp() override { SetTransmitter(&transmitter); }
    void TearDown() override { SetTransmitter(nullptr); }
    cLibraryPool pool;
    CountingTransmitter transmitter;
};

TEST_F(ZQueueTest, DefaultsHandOverAtTheFourthMetricAndRefuseTheFifth) {
    ZQueue queue;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(queue.Add(queue.CreateMetric("M")));
    EXPECT_TRUE(transmitter.handed.empty());
    EXPECT_TRUE(queue.Add(queue.CreateMetric("M")));
    ASSERT_EQ(transmitter.handed.size(), 1u);
    EXPECT_EQ(transmitter.handed[0], &queue);
    // Full: no new metric, and the queue is handed over again.
    EXPECT_EQ(queue.CreateMetric("M"), nullptr);
    EXPECT_EQ(transmitter.handed.size(), 2u);
    const uint32_t before = pool.UsedBytes();
    EXPECT_FALSE(queue.Add(new ZMetric("Extra")));
    EXPECT_EQ(pool.UsedBytes(), before); // the refused metric is deleted
    EXPECT_EQ(transmitter.handed.size(), 3u);
    EXPECT_EQ(queue.GetCount(), 4);
    queue.Clear();
    EXPECT_TRUE(queue.HasRoom());
}

TEST_F(ZQueueTest, ThresholdOneHandsEveryMetricOverAndABusyQueueRefuses) {
    ZQueue queue;
    queue.SetTransmitThreshold(1);
    EXPECT_TRUE(queue.Add(queue.CreateMetric("A")));
    EXPECT_TRUE(queue.Add(queue.CreateMetric("B")));
    EXPECT_EQ(transmitter.handed.size(), 2u);
    queue.Lock(); // the transmitter thread is writing it
    EXPECT_EQ(queue.CreateMetric("C"), nullptr);
    queue.Unlock();
    ZMetric* late = queue.CreateMetric("D");
    queue.Lock();
    std::thread game([&] {
        EXPECT_FALSE(queue.Add(late)); // never waits
        queue.Flush();                 // busy: nothing
    });
    game.join();
    queue.Unlock();
    EXPECT_EQ(transmitter.handed.size(), 2u);
    EXPECT_EQ(queue.GetCount(), 2);
}

TEST_F(ZQueueTest, FlushAndProperties) {
    ZQueue queue;
    queue.Flush();
    EXPECT_TRUE(transmitter.handed.empty());
    EXPECT_TRUE(queue.Add(queue.CreateMetric("A")));
    queue.Flush();
    EXPECT_EQ(transmitter.handed.size(), 1u);

    static const char* const kBuild = "build";
    queue.SetProperty(kBuild, ZString("first"));
    queue.SetProperty(kBuild, ZString("second"));
    EXPECT_TRUE(queue.GetProperty(kBuild).Equals("first"));
    ZUtf8Buffer record;
    WriteQueueXml(record, queue);
    EXPECT_EQ(Text(record), "<?xml version=\"1.0\"?><Game build=\"first\"><A /></Game>");
    queue.RemoveProperty(kBuild);
    EXPECT_TRUE(queue.GetProperty(kBuild).IsNull());
}

} // namespace
