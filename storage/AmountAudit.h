#pragma once

#include <string>
#include <vector>

namespace kestrava {

struct AccountRecord;
struct ScheduledRecord;
struct TransactionRecord;

/// Finds stored amounts the program cannot use: not a number, infinite, or outside the currency range
/// (a file written by a version that read "nan" or "1e308" as typed). Records are shown to it one by one
/// as they are loaded; it keeps one line per amount found.
class AmountAudit
{
public:
    void note(const TransactionRecord& t);
    void note(const AccountRecord& account);
    void note(const ScheduledRecord& record, int index);

    const std::vector<std::string>& problems() const { return m_problems; }
    /// The one warning an open gives, or "" when every amount is usable.
    std::string openWarning() const;

private:
    void check(double value, const std::string& owner, const char* field);

    std::vector<std::string> m_problems;
};

} // namespace kestrava
