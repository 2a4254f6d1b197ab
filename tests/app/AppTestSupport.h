#pragma once

#include "app/CKvDoc.h"
#include "core/Clock.h"
#include "core/LocaleFacilities.h"
#include "core/SettingsStore.h"
#include "setup/DemoDatabase.h"
#include "tests/support/FakeUserInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kestrava::test {

inline DateValue gmtDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return DateValue(secondsFromCivil(year, month, day, hour, minute, second));
}

/// Password checks as cheap as they can be: tests open databases often.
inline Argon2Parameters cheapPasswords()
{
    return Argon2Parameters { 1, 64, 1 };
}

/// Writes a small demo household at the path, as of the clock's day; the header may be adjusted.
inline bool makeDemoDatabase(const std::string& path, const Clock& clock,
                             const std::function<void(AccountFileHeader&)>& setHeader = {})
{
    FakeUserInterface quiet;
    StaticLocale locale = StaticLocale::enUS();
    NullViewObserver views;
    DatabaseSession session(quiet, locale, clock, views, cheapPasswords());
    if (!session.create(path))
        return false;
    DemoOptions options;
    options.transactions = 120;
    options.years = 1;
    options.today = DateValue(clock.now());
    if (!buildDemoDatabase(session.ledger(), session.files(), quiet, options))
        return false;
    if (setHeader) {
        setHeader(session.files().header());
        if (!session.files().writeHeader())
            return false;
    }
    session.close();
    return quiet.messages.empty();
}

} // namespace kestrava::test
