// The HTTP client's contract over a scripted transport: results reach requests on the main thread
// at the start of a frame, whatever thread finished them; refused addresses never reach the network.
#include <gtest/gtest.h>

#include <thread>

#include "platform/component.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/routine.h"

using platform::HttpClient;
using platform::HttpRequestSpec;
using platform::HttpResult;

namespace {

/// Finishes each transfer from a thread of its own, at once, with a scripted body.
class ThreadedTransport : public platform::HttpTransport {
public:
    // Copies of the requests that reached the transport, in order. A request missing here was
    // refused or is still waiting in the client.
    std::vector<HttpRequestSpec> started;
    // The completion runs on another thread, but the join means it has run before start() returns.
    // Tests thus get a foreign thread without any race or waiting.
    void start(const HttpRequestSpec& params, Completion done) override {
        started.push_back(params);
        std::thread([done, url = params.url] {
            HttpResult r;
            r.status = 200;
            r.text = "body of " + url;
            done(r);
        }).join();
    }
};

// The request must be set before wait() is started, because the routine reads the member when it
// first runs.
struct Waiter : platform::Component {
    std::shared_ptr<platform::HttpRequest> request;
    std::string seen;
    bool resumed = false;
    platform::Routine wait() {
        // Suspends until the request is done; the two fields below keep their initial values until
        // then, which is how the test sees when it resumed.
        co_await platform::waitFor(request);
        resumed = true;
        seen = request->result().text;
    }
};

TEST(HttpClient, ResultsArriveAtTheStartOfTheNextFrameAndResumeTheWaitingRoutine) {
    platform::Engine engine;
    auto transport = std::make_unique<ThreadedTransport>();
    ThreadedTransport& t = *transport;
    HttpClient& client = engine.addService(std::make_unique<HttpClient>(std::move(transport)));
    auto* waiter = engine.createObject("w").addComponent<Waiter>();

    // get() hands the request to the transport at once, without waiting for a frame, and the 2000
    // ms travel with it as the timeout.
    waiter->request = client.get("http://127.0.0.1:1/getIp", std::chrono::milliseconds(2000));
    waiter->startRoutine(waiter->wait());
    ASSERT_EQ(t.started.size(), 1u);
    EXPECT_EQ(t.started[0].timeout.count(), 2000);
    // The completion has already run by now, so isDone() does not follow the transfer itself: it
    // turns true only on delivery, and until then the request counts as pending.
    EXPECT_FALSE(waiter->request->isDone()) << "finished on another thread, not yet handed to the main thread";
    EXPECT_EQ(client.pending(), 1u);

    // Delivery comes before routines are resumed within the frame; in the other order the waiter
    // would lose a frame.
    engine.frame(1.f / 60.f);
    EXPECT_TRUE(waiter->request->isDone());
    EXPECT_TRUE(waiter->resumed) << "resumed in the same frame, after delivery";
    EXPECT_EQ(waiter->seen, "body of http://127.0.0.1:1/getIp");
    EXPECT_EQ(client.pending(), 0u);
}

TEST(HttpClient, RefusesAnythingButPlainHttpAndHttpsAddresses) {
    platform::LogCapture logs;
    platform::Engine engine;
    auto transport = std::make_unique<ThreadedTransport>();
    ThreadedTransport& t = *transport;
    HttpClient& client = engine.addService(std::make_unique<HttpClient>(std::move(transport)));

    // Other schemes, a missing host, an empty address, no scheme at all, a space, and a line
    // break, which would end the request line and start a header of its own.
    const char* refused[] = {"file:///etc/passwd", "ftp://127.0.0.1/x", "http://", "", "127.0.0.1/getIp",
                             "http://127.0.0.1/a b", "http://127.0.0.1/\r\nHost: x", "gopher://127.0.0.1"};
    std::vector<std::shared_ptr<platform::HttpRequest>> requests;
    // A refused address still yields a request object, so callers need no special case: it
    // completes by the next frame with a network error.
    for (const char* url : refused) requests.push_back(client.get(url));
    EXPECT_TRUE(t.started.empty());
    engine.frame(1.f / 60.f);
    for (size_t i = 0; i < requests.size(); ++i) {
        ASSERT_TRUE(requests[i]->isDone()) << refused[i];
        EXPECT_TRUE(requests[i]->result().isNetworkError) << refused[i];
        EXPECT_FALSE(requests[i]->result().ok()) << refused[i];
    }
    // The scheme is matched whatever its case, and a port is accepted.
    EXPECT_TRUE(HttpClient::isAllowedUrl("HTTPS://127.0.0.1:8/x"));
    EXPECT_TRUE(logs.contains("refused address \"file:///etc/passwd\""));
}

TEST(HttpClient, WithoutATransportEveryRequestFails) {
    platform::Engine engine;
    // No client was added, so http() supplies one without a transport. The request fails by way of
    // its result instead of throwing, and keeps its form for inspection.
    auto request = platform::http().postForm("http://127.0.0.1:1/api/qx0202", {{"channel_id", "2"}});
    engine.frame(1.f / 60.f);
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(request->result().isNetworkError);
    EXPECT_EQ(request->params().form.size(), 1u);
}

// The game opens its network library after the first frame; requests made before then wait for it.
TEST(HttpClient, RequestsAwaitingATransportGoOutInOrderOnceItIsSet) {
    platform::Engine engine;
    // With this tag a missing transport means "not yet", so requests are held back, unlike in the
    // test above where they fail.
    HttpClient& client = engine.addService(std::make_unique<HttpClient>(HttpClient::AwaitTransport{}));
    auto first = client.get("http://127.0.0.1:1/getIp");
    // Placed between two good requests to show that it takes no place in the queue: only two
    // transfers start later, in the order first, second.
    auto refused = client.get("file:///etc/passwd");
    auto second = client.postForm("http://127.0.0.1:1/api/qx0202", {{"channel_id", "2"}});
    engine.runFrames(3);
    EXPECT_FALSE(first->isDone()) << "waits, neither sent nor failed";
    EXPECT_FALSE(second->isDone());
    EXPECT_TRUE(refused->isDone()) << "a refused address fails at once all the same";

    auto transport = std::make_unique<ThreadedTransport>();
    ThreadedTransport& t = *transport;
    // Sends what waited during this call, before any frame; the results still need the next frame
    // to arrive.
    client.setTransport(std::move(transport));
    ASSERT_EQ(t.started.size(), 2u);
    EXPECT_EQ(t.started[0].url, "http://127.0.0.1:1/getIp");
    EXPECT_EQ(t.started[1].form.size(), 1u);
    engine.frame(1.f / 60.f);
    EXPECT_EQ(first->result().text, "body of http://127.0.0.1:1/getIp");
    EXPECT_TRUE(second->result().ok());
    client.get("http://127.0.0.1:1/later");
    EXPECT_EQ(t.started.size(), 3u) << "sent at once from then on";

    HttpClient& none = engine.addService(std::make_unique<HttpClient>(HttpClient::AwaitTransport{}));
    auto stranded = none.get("http://127.0.0.1:1/getIp");
    // A null transport ends the waiting as well: queued requests fail by the next frame, so a
    // routine waiting on one is not left hanging.
    none.setTransport(nullptr);
    engine.frame(1.f / 60.f);
    ASSERT_TRUE(stranded->isDone()) << "no transport after all: what waited fails";
    EXPECT_TRUE(stranded->result().isNetworkError);
}

}  // namespace
