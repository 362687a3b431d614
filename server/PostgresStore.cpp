// The board in PostgreSQL: the same tables and statements as SQLite's, so
// several servers on one database rank the same runs the same way.
#include "server/PostgresStore.h"

#include <pqxx/pqxx>
#include <string>

#include "server/BoardSql.h"
#include "server/ConnectionPool.h"

namespace {

// `?` placeholders numbered as PostgreSQL wants them ($1, $2, ...).
std::string numbered(const char* sql) {
    std::string out;
    int n = 0;
    for (const char* p = sql; *p; ++p) {
        if (*p == '?')
            out += "$" + std::to_string(++n);
        else
            out += *p;
    }
    return out;
}

template <class F>
auto guarded(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const pqxx::failure& e) {
        throw StoreError(std::string("database: ") + e.what());
    }
}

class PostgresStore : public Store {
public:
    PostgresStore(const std::string& address, int connections) : address_(address) {
        guarded([&] {
            for (int i = 0; i < connections; ++i) pool_.add(std::make_unique<pqxx::connection>(address));
            auto c = pool_.take();
            pqxx::work w(*c);
            // Two servers starting together must not both create the tables.
            w.exec("SELECT pg_advisory_xact_lock(2326)");
            for (const char* t : board_sql::Tables) {
                std::string sql = t;
                if (size_t at = sql.find("%ID%"); at != std::string::npos) sql.replace(at, 4, "BIGSERIAL PRIMARY KEY");
                w.exec(sql);
            }
            w.commit();
            return 0;
        });
    }

    void addPlayer(const std::string& id, const std::string& tokenHash, const std::string& name,
                   long long created) override {
        transact([&](pqxx::work& w) { w.exec_params(numbered(board_sql::AddPlayer), id, tokenHash, name, created); });
    }

    std::optional<std::string> tokenHash(const std::string& id) override {
        std::optional<std::string> hash;
        transact([&](pqxx::work& w) {
            pqxx::result r = w.exec_params(numbered(board_sql::TokenHash), id);
            if (!r.empty()) hash = r[0][0].as<std::string>();
        });
        return hash;
    }

    void rename(const std::string& id, const std::string& name) override {
        transact([&](pqxx::work& w) { w.exec_params(numbered(board_sql::Rename), name, id); });
    }

    int hit(const std::string& key, long long slot) override {
        int n = 0;
        transact([&](pqxx::work& w) {
            // A count lost with the database's power costs nothing: no wait for the disk.
            w.exec("SET LOCAL synchronous_commit = off");
            n = w.exec_params(numbered(board_sql::Hit), key, slot)[0][0].as<int>();
            if (n == 1) w.exec_params(numbered(board_sql::ForgetHits), slot - 1);
        });
        return n;
    }

    long long addRun(const AcceptedRun& r) override {
        long long id = 0;
        transact([&](pqxx::work& w) {
            id = w.exec_params(numbered(board_sql::AddRun), r.player, r.day, r.score, r.gameSeconds, r.finished ? 1 : 0,
                               r.recording, r.submitted)[0][0]
                     .as<long long>();
            w.exec_params(numbered(board_sql::RaiseBest), r.day, r.player, r.score, id);
        });
        return id;
    }

    std::vector<BoardLine> top(const std::string& day, int limit) override {
        std::vector<BoardLine> lines;
        transact([&](pqxx::work& w) {
            for (const auto& row : w.exec_params(numbered(board_sql::Top), day, limit))
                lines.push_back({static_cast<long long>(lines.size()) + 1, row[0].as<std::string>(),
                                 row[1].as<std::string>(), row[2].as<int>()});
        });
        return lines;
    }

    std::optional<BoardLine> rank(const std::string& day, const std::string& player) override {
        std::optional<BoardLine> line;
        transact([&](pqxx::work& w) {
            pqxx::result best = w.exec_params(numbered(board_sql::Best), day, player);
            if (best.empty()) return;
            BoardLine l{0, player, best[0][2].as<std::string>(), best[0][0].as<int>()};
            const long long run = best[0][1].as<long long>();
            l.rank = w.exec_params(numbered(board_sql::Ahead), day, l.score, l.score, run)[0][0].as<long long>() + 1;
            line = l;
        });
        return line;
    }

private:
    // One transaction on a connection of the pool; a connection that broke (the
    // database restarted) is opened again on its next use.
    template <class F>
    void transact(F&& f) {
        guarded([&] {
            auto c = pool_.take();
            if (!c->is_open()) c.replace(std::make_unique<pqxx::connection>(address_));
            pqxx::work w(*c);
            f(w);
            w.commit();
            return 0;
        });
    }
    std::string address_;
    ConnectionPool<pqxx::connection> pool_;
};

}  // namespace

std::unique_ptr<Store> openPostgresStore(const std::string& address, int connections) {
    return std::make_unique<PostgresStore>(address, connections);
}
