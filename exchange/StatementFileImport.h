#pragma once

#include "StatementSource.h"

#include <functional>
#include <string>

namespace kestrava {

class UserInterface;

/// Import statement file: reads the statement with the reader and hands its records to the import
/// (also when there are none); the records are released when the import returns. A file that cannot
/// be opened gives "Error opening ofx file"; a file without a statement fails without a message.
bool importStatementFile(const std::string& path, StatementSource& source, UserInterface& ui,
                         const std::function<void(StatementList&)>& runImport);

} // namespace kestrava
