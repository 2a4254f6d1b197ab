#pragma once

#include <cstdint>

namespace kestrava {

/// What changed, passed with every view update.
struct CKvHint
{
    enum Flags : unsigned
    {
        hintAccountChanged = 1,
        hintRowChanged = 2,
        hintAccountSwitched = 4,
        hintFontChanged = 8,
        hintReload = 16,
        hintFromAccountsBar = 32,
    };

    unsigned flags = 0;
    int row = -1; ///< row of the account's list that changed; -1 = a row was removed
    std::int16_t account = 0; ///< account number concerned, 0 = none
};

/// Receives view notifications; the document forwards them to its windows.
class ViewObserver
{
public:
    virtual ~ViewObserver() = default;
    virtual void updateViews(const CKvHint& hint) = 0;
};

/// An observer that ignores everything (tools without windows).
class NullViewObserver final : public ViewObserver
{
public:
    void updateViews(const CKvHint&) override { }
};

} // namespace kestrava
