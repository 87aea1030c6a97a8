// The libcurl transport against a real server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/curl/curl_http.h"
#include "platform/curl/http_pump.h"
#include "platform/curl/local_server.h"
#include "platform/log.h"

using namespace std::chrono_literals;
using platform::HttpClient;
using platform::HttpResult;
using testing_support::LocalServer;

namespace {

// Changes only the CA file and leaves every other option at its default. CertificatesAreVerified
// passes the server's own certificate here to get a client that accepts it.
platform::CurlOptions trustFile(std::string file) {
    platform::CurlOptions o;
    o.caFile = std::move(file);
    return o;
}

class CurlTest : public ::testing::Test {
protected:
    // Runs frames of the fixture's engine until the request is done. A passed deadline is recorded
    // as a non-fatal failure that names the URL, and the result of the unfinished request is then
    // returned all the same.
    HttpResult fetch(const std::shared_ptr<platform::HttpRequest>& request, std::chrono::milliseconds deadline = 10s) {
        EXPECT_TRUE(testing_support::pumpUntil(engine, [&] { return request->isDone(); }, deadline)) << request->params().url;
        return request->result();
    }
    HttpResult get(const std::string& url, std::chrono::milliseconds timeout = {}) { return fetch(client.get(url, timeout)); }

    // Declared first and so destroyed last: log lines written while the client and the server shut
    // down are still captured.
    platform::LogCapture logs;
    LocalServer server;  // outlives the client, so the client is torn down with transfers still hanging
    platform::Engine engine;
    // Initialised from `engine`, so it has to stay declared after it: members are constructed in
    // the order of their declaration.
    HttpClient& client = platform::installCurlHttp(engine);
};

TEST_F(CurlTest, GetReturnsBodyAndStatusFlags) {
    // The server is already listening when handlers are added, so every path is registered before
    // the first request is sent.
    server.server().Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("北京市 ok", "text/plain"); });
    server.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such page", "text/plain");
    });
    server.server().Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });

    HttpResult ok = get(server.url("/ok"));
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.text, "北京市 ok");

    HttpResult missing = get(server.url("/missing"));
    // An answer with an error status is still an answer: the HTTP flag is set, the network flag is
    // not, and the body is handed over.
    EXPECT_TRUE(missing.isHttpError);
    EXPECT_FALSE(missing.isNetworkError);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.text, "no such page");

    HttpResult broken = get(server.url("/broken"));
    EXPECT_TRUE(broken.isHttpError);
    EXPECT_EQ(broken.status, 500);
}

TEST_F(CurlTest, ConnectionRefusedIsATransportError) {
    // Kept outside the block because the server's destructor has to close the listening socket
    // before the port is used; only the number outlives it.
    int port;
    {
        LocalServer closed;  // a port that was just free and is closed again
        port = closed.port();
    }
    HttpResult r = get("http://127.0.0.1:" + std::to_string(port) + "/getIp");
    EXPECT_TRUE(r.isNetworkError);
    EXPECT_FALSE(r.isHttpError);
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(logs.contains("failed: ")) << "the failure is logged";
}

TEST_F(CurlTest, TimeOutEndsASilentServerAndLeavesOtherTransfersAlone) {
    server.hang("/silent");
    server.server().Get("/quick", [](const httplib::Request&, httplib::Response& res) { res.set_content("q", "text/plain"); });

    // Taken before the first request, so the measured time covers the whole of the 400 ms limit,
    // including the part that runs while `quick` is fetched.
    const auto started = std::chrono::steady_clock::now();
    auto silent = client.get(server.url("/silent"), 400ms);
    auto forever = client.get(server.url("/silent"));  // no time-out: still waiting at the end
    auto quick = client.get(server.url("/quick"));
    EXPECT_EQ(fetch(quick).text, "q") << "a hanging transfer does not hold back the others";
    // The 5 s here is only the test's patience. Ending in under 2 s shows that the request's own
    // 400 ms limit stopped it, and the lower bound of 350 ms leaves 50 ms of slack for timers.
    HttpResult r = fetch(silent, 5s);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(r.isNetworkError);
    EXPECT_LT(took, 2s);
    EXPECT_GE(took, 350ms);
    EXPECT_FALSE(forever->isDone());
    // The fixture tears the client down with `forever` still in flight: the worker must not wait for it.
}

TEST_F(CurlTest, FormFieldsAreEscapedAndSentInOrder) {
    // The handler fills these on a server thread. The test reads them only after the reply has
    // arrived, when the handler has finished with them.
    std::string body, type;
    std::multimap<std::string, std::string> params;
    server.server().Post("/api/qx0202", [&](const httplib::Request& req, httplib::Response& res) {
        body = req.body;
        type = req.get_header_value("Content-Type");
        params = req.params;
        res.set_content("{}", "application/json");
    });
    // The fields cover separators inside a name, a space and the special characters inside a
    // value, text outside ASCII, and an empty value.
    auto r = fetch(client.postForm(server.url("/api/qx0202"), {{"product_id", "12345678"},
                                                                {"a&b=c", "x y+z%&="},
                                                                {"city", "石家庄市"},
                                                                {"belonging_province", ""}}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(type, "application/x-www-form-urlencoded");
    // Checks the exact bytes: `a&b=c` becomes a%26b%3Dc, and a space becomes %20 while a real plus
    // becomes %2B, so the two stay distinct. 石 is the three UTF-8 bytes E7 9F B3, each escaped. An
    // empty value still sends its name and the equals sign.
    EXPECT_EQ(body, "product_id=12345678&a%26b%3Dc=x%20y%2Bz%25%26%3D&city=%E7%9F%B3%E5%AE%B6%E5%BA%84%E5%B8%82&belonging_province=");
    // These are the values as the server decoded them, so escaping and decoding together give back
    // the original text.
    EXPECT_EQ(params.find("a&b=c")->second, "x y+z%&=");
    EXPECT_EQ(params.find("city")->second, "石家庄市");
}

TEST_F(CurlTest, ResponsesAreCappedInSize) {
    // Exactly the largest size accepted, 65536 bytes; `/over` adds one byte to it, which tests
    // both sides of the limit.
    const std::string atCap(HttpClient::kMaxResponseBytes, 'x');
    server.server().Get("/cap", [&](const httplib::Request&, httplib::Response& res) { res.set_content(atCap, "text/plain"); });
    server.server().Get("/over", [&](const httplib::Request&, httplib::Response& res) { res.set_content(atCap + "y", "text/plain"); });
    server.server().Get("/endless", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            // A chunked reply announces no total length, so the limit can only be noticed by
            // counting what arrives: 16 chunks of 4096 bytes fill the 65536, and the next one
            // passes it.
            const std::string chunk(4096, 'z');
            return sink.write(chunk.data(), chunk.size());  // never done: stops only when the client hangs up
        });
    });

    EXPECT_EQ(get(server.url("/cap")).text.size(), HttpClient::kMaxResponseBytes);
    for (const char* path : {"/over", "/endless"}) {
        HttpResult r = get(server.url(path));
        EXPECT_TRUE(r.isNetworkError) << path;
        // The part received before the limit was passed is dropped, not handed over as a shortened
        // body.
        EXPECT_TRUE(r.text.empty()) << path;
        EXPECT_NE(r.error.find("larger than 65536 bytes"), std::string::npos) << path << ": " << r.error;
    }
}

TEST_F(CurlTest, RedirectsAreFollowedAFewTimesOverHttpOnly) {
    // Each hop redirects to the next lower number and 0 answers. `/hop/3` therefore takes three
    // redirects, which is still allowed, and `/hop/4` takes a fourth, which is refused.
    server.server().Get(R"(/hop/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        int n = std::stoi(req.matches[1]);
        if (n == 0) res.set_content("arrived", "text/plain");
        else res.set_redirect(server.url("/hop/" + std::to_string(n - 1)));
    });
    server.server().Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });

    EXPECT_EQ(get(server.url("/hop/3")).text, "arrived");
    HttpResult tooMany = get(server.url("/hop/4"));
    EXPECT_TRUE(tooMany.isNetworkError);
    HttpResult toFile = get(server.url("/to-file"));
    EXPECT_TRUE(toFile.isNetworkError);
    // A password file has a line starting with "root:", so its absence shows that no local file
    // was read into the body.
    EXPECT_EQ(toFile.text.find("root:"), std::string::npos);
}

TEST_F(CurlTest, CertificatesAreVerified) {
#ifndef TEST_TLS_DIR
    GTEST_SKIP() << "no openssl to make a test certificate";
#else
    const std::string dir = TEST_TLS_DIR;
    ASSERT_TRUE(std::filesystem::exists(dir + "/cert.pem"));
    // The certificate and key are handed to a TLS server, which LocalServer owns through the base
    // class. url() defaults to http, so the scheme has to be named in each call below.
    LocalServer tls(std::make_unique<httplib::SSLServer>((dir + "/cert.pem").c_str(), (dir + "/key.pem").c_str()));
    tls.server().Get("/getIp", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });

    HttpResult untrusted = get(tls.url("/getIp", "https"));
    EXPECT_TRUE(untrusted.isNetworkError) << "a self-signed certificate is refused";
    EXPECT_TRUE(untrusted.text.empty());

    // The fixture's engine already has a client with the default options. This one is pumped
    // directly because fetch() drives only the fixture's engine, and it is declared after `tls` so
    // that it goes first.
    platform::Engine trustingEngine;
    HttpClient& trusting = platform::installCurlHttp(trustingEngine, trustFile(dir + "/cert.pem"));
    auto request = trusting.get(tls.url("/getIp", "https"));
    ASSERT_TRUE(testing_support::pumpUntil(trustingEngine, [&] { return request->isDone(); }));
    EXPECT_EQ(request->result().text, "secret") << request->result().error;
#endif
}

// libcurl is opened at run time: where it is missing the game goes on offline, and says why.
TEST(CurlLibrary, AMissingLibraryFailsEveryRequestNamingIt) {
    platform::LogCapture logs;
    platform::Engine engine;
    platform::CurlOptions options;
    // Replaces the list of names to try, so loading fails even on a machine that has libcurl.
    options.libraries = {"libcurl-missing.so.9"};
    HttpClient& client = platform::installCurlHttp(engine, options);
    auto first = client.get("http://127.0.0.1:1/getIp");
    auto second = client.postForm("http://127.0.0.1:1/api", {{"a", "b"}});
    // The failure arrives like any other result: the requests are made normally and become done
    // while frames run.
    ASSERT_TRUE(testing_support::pumpUntil(engine, [&] { return first->isDone() && second->isDone(); }, 10s));
    for (const auto& r : {first->result(), second->result()}) {
        EXPECT_TRUE(r.isNetworkError);
        EXPECT_NE(r.error.find("library libcurl-missing.so.9 cannot be loaded ("), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("): running offline"), std::string::npos) << r.error;
    }
    EXPECT_TRUE(logs.contains("GET http://127.0.0.1:1/getIp failed: library libcurl-missing.so.9 cannot be loaded"));
}

}  // namespace

