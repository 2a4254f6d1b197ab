#pragma once

#include <string>

namespace kestrava {
class StatementSource;
}

namespace kestrava::cli {

class CliContext;

/// The statement import of the command line over any statement reader: the database's second
/// positional argument is the file, --account, --default-source and --skip-similar answer the
/// questions, and one line per record says what happened and why.
int importStatementWith(CliContext& c, StatementSource& reader, const std::string& command);

} // namespace kestrava::cli
