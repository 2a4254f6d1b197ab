#pragma once

#include "BenchDatabases.h"

#include "exchange/StatementTransaction.h"

namespace kestrava {
class DatabaseSession;
}

namespace kestrava::bench {

/// The statement import over the records as `kestrava-cli import-ofx --default-source Groceries`
/// runs it: into the account Checking, every record confirmed, Groceries where no source is
/// proposed, a record the rules refuse skipped. Returns how many were imported.
int confirmEveryRecord(DatabaseSession& session, BenchEnvironment& env, StatementList& list);

} // namespace kestrava::bench
