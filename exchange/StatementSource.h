#pragma once

#include "StatementTransaction.h"

#include <string>

namespace kestrava {

/// A reader of one kind of bank statement file. The statement import takes its records from here, so
/// that every kind of statement goes through the same confirmation, duplicate checks and explanations.
class StatementSource
{
public:
    enum class Result
    {
        Read, ///< the statement was read (its list may be empty)
        CannotOpen, ///< the file could not be opened
        NoStatement, ///< the file holds no statement this reader knows
    };

    virtual ~StatementSource() = default;
    /// Appends the statement's records to the list in file order.
    virtual Result read(const std::string& path, StatementList& list) = 0;
};

} // namespace kestrava
