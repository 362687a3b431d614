#pragma once
#include "server/Store.h"

std::unique_ptr<Store> openSqliteStore(const std::string& path, int connections);
