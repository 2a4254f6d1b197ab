#pragma once

#include "ScheduledRecord.h"

#include <memory>
#include <vector>

namespace kestrava {

/// The scheduled transactions of the open database, in file order followed by the ones added
/// since it was opened. The table owns its records and holds at most kCapacity of them.
class ScheduleTable
{
public:
    static constexpr int kCapacity = 99;

    int count() const { return int(m_records.size()); }
    bool empty() const { return m_records.empty(); }
    bool full() const { return count() >= kCapacity; }
    ScheduledRecord& at(int index) { return *m_records[std::size_t(index)]; }
    const ScheduledRecord& at(int index) const { return *m_records[std::size_t(index)]; }

    /// Appends a copy of the record; none when the table is full.
    ScheduledRecord* add(const ScheduledRecord& record)
    {
        if (full())
            return nullptr;
        m_records.push_back(std::make_unique<ScheduledRecord>(record));
        return m_records.back().get();
    }
    /// Releases the record at the index; later records move down one place.
    void removeAt(int index) { m_records.erase(m_records.begin() + index); }
    /// Releases every record (Free all).
    void clear() { m_records.clear(); }

private:
    std::vector<std::unique_ptr<ScheduledRecord>> m_records;
};

} // namespace kestrava
