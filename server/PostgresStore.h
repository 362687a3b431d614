#pragma once
#include "server/Store.h"

// `address` is a postgresql:// connection address.
std::unique_ptr<Store> openPostgresStore(const std::string& address, int connections);
