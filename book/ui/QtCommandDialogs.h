#pragma once

#include "book/CommandDialogs.h"

class QWidget;

namespace kestrava {

/// The command dialogs of the account book as Qt dialogs over a parent window.
class QtCommandDialogs : public CommandDialogs
{
public:
    explicit QtCommandDialogs(QWidget* parent)
        : m_parent(parent)
    {
    }

    std::optional<std::string> askMoveTarget(const std::vector<std::string>& names,
                                             const std::function<bool(const std::string&)>& accept) override;
    std::optional<ModifyFields> askModifyFields(int count, const std::vector<std::string>& accounts,
                                                const std::function<bool(const ModifyFields&)>& accept) override;
    std::optional<std::string> askFindText(const std::string& current) override;

private:
    QWidget* m_parent;
};

} // namespace kestrava
