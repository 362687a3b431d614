#include "server/Store.h"

#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

std::unique_ptr<Store> openStore(const std::string& address, int connections) {
    if (address.rfind("sqlite:", 0) == 0) {
        const std::string path = address.substr(7);
        if (path.empty()) throw StoreError("--db sqlite:PATH needs a file path");
        return openSqliteStore(path, connections);
    }
    if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0)
        return openPostgresStore(address, connections);
    throw StoreError("--db: \"" + address + "\" is neither sqlite:PATH nor a postgresql:// address");
}
