// The board in one SQLite file: write-ahead log, so readers do not wait for
// a writer, and a full sync at each commit of a player or a run, so those
// survive a killed server and a lost power supply alike. The rate limits'
// counts are synced the ordinary way (they survive a killed server, and a
// count lost with the power costs nothing).
#include "server/SqliteStore.h"

#include <sqlite3.h>

#include <string>

#include "server/BoardSql.h"
#include "server/ConnectionPool.h"

namespace {

class Db {
public:
    explicit Db(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            std::string e = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError("cannot open the database " + path + ": " + e);
        }
        sqlite3_busy_timeout(db_, 10000);
        exec("PRAGMA journal_mode = WAL");
        exec("PRAGMA synchronous = FULL");
        exec("PRAGMA foreign_keys = ON");
    }
    ~Db() { sqlite3_close(db_); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string e = err ? err : sqlite3_errmsg(db_);
            sqlite3_free(err);
            throw StoreError("database: " + e);
        }
    }

    // One statement: bind, step through its rows.
    class Statement {
    public:
        Statement(Db& db, const char* sql) : db_(db) {
            if (sqlite3_prepare_v2(db.db_, sql, -1, &s_, nullptr) != SQLITE_OK) fail();
        }
        ~Statement() { sqlite3_finalize(s_); }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        Statement& bind(const std::string& v) {
            check(sqlite3_bind_text(s_, ++n_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
            return *this;
        }
        Statement& bind(long long v) {
            check(sqlite3_bind_int64(s_, ++n_, v));
            return *this;
        }
        Statement& bind(double v) {
            check(sqlite3_bind_double(s_, ++n_, v));
            return *this;
        }
        // True while there is a row.
        bool step() {
            int r = sqlite3_step(s_);
            if (r == SQLITE_ROW) return true;
            if (r != SQLITE_DONE) fail();
            return false;
        }
        long long integer(int col) { return sqlite3_column_int64(s_, col); }
        std::string text(int col) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
            return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(s_, col))) : std::string();
        }

    private:
        void check(int r) {
            if (r != SQLITE_OK) fail();
        }
        [[noreturn]] void fail() { throw StoreError(std::string("database: ") + sqlite3_errmsg(db_.db_)); }
        Db& db_;
        sqlite3_stmt* s_ = nullptr;
        int n_ = 0;
    };

private:
    sqlite3* db_ = nullptr;
};

// A write transaction that takes the lock at its start (no upgrade that could
// meet another writer's) and rolls back unless committed.
class WriteTransaction {
public:
    explicit WriteTransaction(Db& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }
    ~WriteTransaction() {
        if (!done_) try {
                db_.exec("ROLLBACK");
            } catch (const StoreError&) {
            }
    }
    void commit() {
        db_.exec("COMMIT");
        done_ = true;
    }

private:
    Db& db_;
    bool done_ = false;
};

// A statement run when the scope ends, however it ends.
struct AtExit {
    AtExit(Db& d, const char* s) : db(d), sql(s) {}
    Db& db;
    const char* sql;
    AtExit(const AtExit&) = delete;
    AtExit& operator=(const AtExit&) = delete;
    ~AtExit() {
        try {
            db.exec(sql);
        } catch (const StoreError&) {
        }
    }
};

class SqliteStore : public Store {
public:
    SqliteStore(const std::string& path, int connections) {
        auto first = std::make_unique<Db>(path);
        for (const char* t : board_sql::Tables) {
            std::string sql = t;
            if (size_t at = sql.find("%ID%"); at != std::string::npos)
                sql.replace(at, 4, "INTEGER PRIMARY KEY AUTOINCREMENT");
            first->exec(sql);
        }
        pool_.add(std::move(first));
        for (int i = 1; i < connections; ++i) pool_.add(std::make_unique<Db>(path));
    }

    void addPlayer(const std::string& id, const std::string& tokenHash, const std::string& name,
                   long long created) override {
        auto db = pool_.take();
        Db::Statement(*db, board_sql::AddPlayer).bind(id).bind(tokenHash).bind(name).bind(created).step();
    }

    std::optional<std::string> tokenHash(const std::string& id) override {
        auto db = pool_.take();
        Db::Statement s(*db, board_sql::TokenHash);
        s.bind(id);
        if (!s.step()) return std::nullopt;
        return s.text(0);
    }

    void rename(const std::string& id, const std::string& name) override {
        auto db = pool_.take();
        Db::Statement(*db, board_sql::Rename).bind(name).bind(id).step();
    }

    int hit(const std::string& key, long long slot) override {
        auto db = pool_.take();
        db->exec("PRAGMA synchronous = NORMAL");
        const AtExit fullAgain{*db, "PRAGMA synchronous = FULL"};
        WriteTransaction t(*db);
        Db::Statement s(*db, board_sql::Hit);
        s.bind(key).bind(slot);
        int n = s.step() ? static_cast<int>(s.integer(0)) : 1;
        while (s.step()) {
        }
        // The first count of a slot clears the slots before the last.
        if (n == 1) Db::Statement(*db, board_sql::ForgetHits).bind(slot - 1).step();
        t.commit();
        return n;
    }

    long long addRun(const AcceptedRun& r) override {
        auto db = pool_.take();
        WriteTransaction t(*db);
        long long id = 0;
        {
            Db::Statement s(*db, board_sql::AddRun);
            s.bind(r.player).bind(r.day).bind(static_cast<long long>(r.score)).bind(r.gameSeconds);
            s.bind(static_cast<long long>(r.finished)).bind(r.recording).bind(r.submitted);
            if (s.step()) id = s.integer(0);
            while (s.step()) {
            }
        }
        Db::Statement(*db, board_sql::RaiseBest)
            .bind(r.day)
            .bind(r.player)
            .bind(static_cast<long long>(r.score))
            .bind(id)
            .step();
        t.commit();
        return id;
    }

    std::vector<BoardLine> top(const std::string& day, int limit) override {
        auto db = pool_.take();
        Db::Statement s(*db, board_sql::Top);
        s.bind(day).bind(static_cast<long long>(limit));
        std::vector<BoardLine> lines;
        while (s.step())
            lines.push_back(
                {static_cast<long long>(lines.size()) + 1, s.text(0), s.text(1), static_cast<int>(s.integer(2))});
        return lines;
    }

    std::optional<BoardLine> rank(const std::string& day, const std::string& player) override {
        auto db = pool_.take();
        // Both reads in one snapshot.
        db->exec("BEGIN");
        const AtExit end{*db, "COMMIT"};
        Db::Statement best(*db, board_sql::Best);
        best.bind(day).bind(player);
        if (!best.step()) return std::nullopt;
        BoardLine line{0, player, best.text(2), static_cast<int>(best.integer(0))};
        const long long run = best.integer(1);
        Db::Statement ahead(*db, board_sql::Ahead);
        ahead.bind(day).bind(static_cast<long long>(line.score)).bind(static_cast<long long>(line.score)).bind(run);
        line.rank = ahead.step() ? ahead.integer(0) + 1 : 1;
        return line;
    }

private:
    ConnectionPool<Db> pool_;
};

}  // namespace

std::unique_ptr<Store> openSqliteStore(const std::string& path, int connections) {
    return std::make_unique<SqliteStore>(path, connections);
}
