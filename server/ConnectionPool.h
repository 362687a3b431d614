#pragma once
// A fixed set of database connections shared by the request threads: a
// request takes one for its transaction and gives it back.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

template <class Connection>
class ConnectionPool {
public:
    void add(std::unique_ptr<Connection> c) {
        std::lock_guard<std::mutex> lock(m_);
        free_.push_back(std::move(c));
    }

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> c) : pool_(pool), c_(std::move(c)) {}
        ~Lease() { pool_.giveBack(std::move(c_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& operator*() { return *c_; }
        Connection* operator->() { return c_.get(); }
        // A broken connection's replacement.
        void replace(std::unique_ptr<Connection> c) { c_ = std::move(c); }

    private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> c_;
    };

    Lease take() {
        std::unique_lock<std::mutex> lock(m_);
        ready_.wait(lock, [&] { return !free_.empty(); });
        auto c = std::move(free_.back());
        free_.pop_back();
        return Lease(*this, std::move(c));
    }

private:
    void giveBack(std::unique_ptr<Connection> c) {
        {
            std::lock_guard<std::mutex> lock(m_);
            free_.push_back(std::move(c));
        }
        ready_.notify_one();
    }
    std::mutex m_;
    std::condition_variable ready_;
    std::vector<std::unique_ptr<Connection>> free_;
};
