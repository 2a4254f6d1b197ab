#pragma once

#include "StatementSource.h"

namespace kestrava {

/// Hands records read beforehand (a bank CSV file read and checked before the import asks anything)
/// to the statement import as if they came from a file.
class PreparedStatement final : public StatementSource
{
public:
    explicit PreparedStatement(const StatementList& records)
        : m_records(records)
    {
    }
    Result read(const std::string&, StatementList& list) override
    {
        list.insert(list.end(), m_records.begin(), m_records.end());
        return Result::Read;
    }

private:
    const StatementList& m_records;
};

} // namespace kestrava
