#pragma once

#include "core/Hint.h"

#include <vector>

namespace kestrava::test {

/// A view that remembers every hint it is sent.
class RecordingObserver : public ViewObserver
{
public:
    void updateViews(const CKvHint& hint) override { hints.push_back(hint); }
    std::vector<CKvHint> hints;
};

} // namespace kestrava::test
