#pragma once

#include <QIcon>

namespace kestrava {

/// The ten 18 by 18 pictures of the accounts bar: a group and its accounts per kind, in the order
/// Bank, Income, Expense, Credit Card, Asset.
QIcon accountImage(int index);

} // namespace kestrava
