#pragma once

namespace kestrava {

class UserInterface;

/// The desktop's calculator: the first of the usual ones found on the PATH, started detached. While
/// the one started last still runs, no second one is started.
class SystemCalculator
{
public:
    void bringUp(UserInterface& ui);

private:
    long long m_started = 0; ///< process id of the calculator started last
};

} // namespace kestrava
