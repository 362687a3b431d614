// The native way to the score server: cpp-httplib on a worker thread of its
// own, so that no frame ever waits for the network.
#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "sharing/ScoreLink.h"

namespace {

class HttpScoreLink : public ScoreLink {
public:
    explicit HttpScoreLink(const std::string& server) : client_(server) {
        client_.set_connection_timeout(5);
        client_.set_read_timeout(20);
        client_.set_write_timeout(20);
        worker_ = std::thread([this] { run(); });
    }
    ~HttpScoreLink() override {
        {
            std::lock_guard<std::mutex> lock(m_);
            stopping_ = true;
        }
        wake_.notify_one();
        client_.stop();  // a request under way ends now, unanswered
        worker_.join();
    }
    void start(const ScoreRequest& request) override {
        {
            std::lock_guard<std::mutex> lock(m_);
            request_ = request;
            reply_.reset();
        }
        wake_.notify_one();
    }
    std::optional<ScoreReply> take() override {
        std::lock_guard<std::mutex> lock(m_);
        return std::exchange(reply_, std::nullopt);
    }

private:
    httplib::Client client_;
    std::thread worker_;
    std::mutex m_;
    std::condition_variable wake_;
    std::optional<ScoreRequest> request_;
    std::optional<ScoreReply> reply_;
    bool stopping_ = false;

    void run() {
        for (;;) {
            ScoreRequest r;
            {
                std::unique_lock<std::mutex> lock(m_);
                wake_.wait(lock, [this] { return stopping_ || request_; });
                if (stopping_) return;
                r = std::move(*request_);
                request_.reset();
            }
            httplib::Headers headers;
            if (!r.token.empty()) headers.emplace("Authorization", "Bearer " + r.token);
            httplib::Result res = r.method == "GET"   ? client_.Get(r.path, headers)
                                  : r.method == "PUT" ? client_.Put(r.path, headers, r.body, "application/json")
                                                      : client_.Post(r.path, headers, r.body, "application/json");
            ScoreReply reply;
            if (res) reply = {res->status, res->body};
            std::lock_guard<std::mutex> lock(m_);
            reply_ = std::move(reply);
        }
    }
};

}  // namespace

std::unique_ptr<ScoreLink> openHttpScoreLink(const std::string& server) {
    return std::make_unique<HttpScoreLink>(server);
}
