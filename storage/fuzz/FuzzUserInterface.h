/*
 * Lets code that reports to a user or asks questions run unattended, since each call returns at
 * once.
 */
#pragma once

#include "core/UserInterface.h"

namespace kestrava::fuzz {

/// Says nothing and answers every question with Cancel.
class SilentUserInterface final : public UserInterface
{
public:
    void showMessage(const std::string&) override { }
    bool askOkCancel(const std::string&) override { return false; }
    bool askYesNo(const std::string&) override { return false; }
    // No value means that no password was given, which is not the same as an empty one.
    std::optional<std::string> askPassword(const std::string&) override { return std::nullopt; }
    void setStatus(const std::string&) override { }
    void setProgress(long long, long long) override { }
    void processEvents() override { }
};

} // namespace kestrava::fuzz
