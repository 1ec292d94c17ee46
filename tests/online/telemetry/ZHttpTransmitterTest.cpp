#include "online/stdnet/NetSocket.h"
#include "online/telemetry/HttpTransmitter.h"

#include "tests/online/stdnet/LibraryPool.h"
#include "tests/online/stdnet/ScriptedHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace xqmetrics;

namespace {

const std::string kOk = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";

// A text value held as a string, as the telemetry session stores its texts.
class TextValue : public ZMetric::IStoredData {
public:
    explicit TextValue(const char16_t* text) : text(text) {}
    void Write(ZUtf8Buffer& buffer) const override { WriteXmlEscaped(buffer, text); }

private:
    ZString text;
};

std::string TransmitterBody(const std::string& request) {
    const size_t at = request.find("\r\n\r\n");
    return at == std::string::npos ? "" : request.substr(at + 4);
}

class ZHttpTransmitterTest : public testing::Test {
protected:
    void SetUp() override { xqstdnet::NetStartup(nullptr, nullptr, nullptr, true); }
    void TearDown() override {
        SetTransmitter(nullptr);
        xqstdnet::NetCleanup();
    }
    cLibraryPool pool;
};

TEST_F(ZHttpTransmitterTest, PostsOneRecordPerQueueWithItsLength) {
    cScriptedHttpServer server({kOk});
    auto* transmitter = new ZHttpTransmitter(xqstdnet::ZUrl(server.Url("/metrics").c_str()));
    SetTransmitter(transmitter);
    {
        ZQueue queue;
        queue.SetTransmitThreshold(3);
        ZMetric* first = queue.CreateMetric("First");
        first->Set(ZString("Name"), new TextValue(u"R&D \u00e9"));
        ZMetric* second = queue.CreateMetric("Second");
        second->SetText(ZString("v"), "2");
        EXPECT_TRUE(queue.Add(first));
        EXPECT_TRUE(queue.Add(second));
        // Handed over three times: one post (a later turn finds the queue empty and skips it).
        for (int i = 0; i < 3; ++i)
            transmitter->Transmit(&queue);
        ASSERT_TRUE(server.WaitForRequests(1, 5000));
        transmitter->Stop();
    }
    delete transmitter;
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string request = server.Requests()[0];
    const std::string body = TransmitterBody(request);
    EXPECT_EQ(body, "<?xml version=\"1.0\"?><Game><First Name=\"R&amp;D \xC3\xA9\" /><Second v=\"2\" /></Game>");
    EXPECT_EQ(request.rfind("POST /metrics HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(request.find("\r\nContent-Type:text/plain;charset=UTF-8\r\nContent-Length:" +
                           std::to_string(body.size()) + "\r\n\r\n"),
              std::string::npos);
}

TEST_F(ZHttpTransmitterTest, StopPostsTheQueuesStillPending) {
    cScriptedHttpServer server({kOk});
    auto* transmitter = new ZHttpTransmitter(xqstdnet::ZUrl(server.Url("/m").c_str()));
    SetTransmitter(transmitter);
    ZQueue a;
    ZQueue b;
    a.Add(a.CreateMetric("A"));
    b.Add(b.CreateMetric("B"));
    a.Flush();
    b.Flush();
    transmitter->Stop();
    delete transmitter;
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(TransmitterBody(requests[0]), "<?xml version=\"1.0\"?><Game><A /></Game>");
    EXPECT_EQ(TransmitterBody(requests[1]), "<?xml version=\"1.0\"?><Game><B /></Game>");
}

TEST_F(ZHttpTransmitterTest, StopIsBoundedWhenTheServerNeverAnswers) {
    cScriptedHttpServer server({std::nullopt});
    auto* transmitter = new ZHttpTransmitter(xqstdnet::ZUrl(server.Url("/m").c_str()));
    SetTransmitter(transmitter);
    ZQueue queue;
    queue.SetTransmitThreshold(1);
    queue.Add(queue.CreateMetric("A"));
    ASSERT_TRUE(server.WaitForRequests(1, 5000));
    const auto start = std::chrono::steady_clock::now();
    transmitter->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(ZHttpTransmitter::kStopDrainMilliseconds + 1000));
    delete transmitter;
}

TEST_F(ZHttpTransmitterTest, AQueueIsPendingOnce) {
    cScriptedHttpServer server({std::nullopt});
    auto* transmitter = new ZHttpTransmitter(xqstdnet::ZUrl(server.Url("/m").c_str()));
    SetTransmitter(transmitter);
    ZQueue busy;
    busy.SetTransmitThreshold(1);
    busy.Add(busy.CreateMetric("A"));
    // The thread now waits on a server that never answers: the pending list is the test's.
    ASSERT_TRUE(server.WaitForRequests(1, 5000));
    ZQueue other;
    for (int i = 0; i < 3; ++i)
        transmitter->Transmit(&other);
    EXPECT_EQ(transmitter->TakeNextQueue(), &other);
    EXPECT_EQ(transmitter->TakeNextQueue(), nullptr);
    transmitter->Stop();
    delete transmitter;
}

TEST_F(ZHttpTransmitterTest, StopWhileIdleReturnsPromptly) {
    auto* transmitter = new ZHttpTransmitter(xqstdnet::ZUrl("http://127.0.0.1:9/m"));
    const auto start = std::chrono::steady_clock::now();
    transmitter->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    delete transmitter;
}

} // namespace
