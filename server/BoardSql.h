#pragma once
// The statements both databases run, written once with `?` placeholders
// (PostgreSQL's connection numbers them). Only the run's id column differs.
namespace board_sql {

inline const char* const Tables[] = {
    "CREATE TABLE IF NOT EXISTS players (id TEXT PRIMARY KEY, token_hash TEXT NOT NULL, name TEXT NOT NULL, "
    "created BIGINT NOT NULL)",
    // %ID% is the auto-numbered key of each database
    "CREATE TABLE IF NOT EXISTS runs (id %ID%, player TEXT NOT NULL REFERENCES players(id), day TEXT NOT NULL, "
    "score INTEGER NOT NULL, game_seconds DOUBLE PRECISION NOT NULL, finished INTEGER NOT NULL, "
    "recording TEXT NOT NULL, submitted BIGINT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS best (day TEXT NOT NULL, player TEXT NOT NULL REFERENCES players(id), "
    "score INTEGER NOT NULL, run BIGINT NOT NULL REFERENCES runs(id), PRIMARY KEY (day, player))",
    "CREATE INDEX IF NOT EXISTS best_board ON best (day, score DESC, run)",
    "CREATE TABLE IF NOT EXISTS hits (key TEXT NOT NULL, slot BIGINT NOT NULL, n INTEGER NOT NULL, "
    "PRIMARY KEY (key, slot))",
};

inline const char* const AddPlayer = "INSERT INTO players (id, token_hash, name, created) VALUES (?, ?, ?, ?)";
inline const char* const TokenHash = "SELECT token_hash FROM players WHERE id = ?";
inline const char* const Rename = "UPDATE players SET name = ? WHERE id = ?";
inline const char* const Hit =
    "INSERT INTO hits (key, slot, n) VALUES (?, ?, 1) ON CONFLICT (key, slot) DO UPDATE SET n = hits.n + 1 "
    "RETURNING n";
inline const char* const ForgetHits = "DELETE FROM hits WHERE slot < ?";
inline const char* const AddRun =
    "INSERT INTO runs (player, day, score, game_seconds, finished, recording, submitted) "
    "VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING id";
// An equal score keeps the earlier run: the first to reach it ranks first.
inline const char* const RaiseBest =
    "INSERT INTO best (day, player, score, run) VALUES (?, ?, ?, ?) ON CONFLICT (day, player) DO UPDATE "
    "SET score = excluded.score, run = excluded.run WHERE excluded.score > best.score";
inline const char* const Top =
    "SELECT b.player, p.name, b.score FROM best b JOIN players p ON p.id = b.player WHERE b.day = ? "
    "ORDER BY b.score DESC, b.run ASC LIMIT ?";
inline const char* const Best =
    "SELECT b.score, b.run, p.name FROM best b JOIN players p ON p.id = b.player WHERE b.day = ? AND b.player = ?";
inline const char* const Ahead = "SELECT COUNT(*) FROM best WHERE day = ? AND (score > ? OR (score = ? AND run < ?))";

}  // namespace board_sql
