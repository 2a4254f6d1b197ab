#pragma once

#include <functional>

namespace kestrava {

class UserInterface;

/// The desktop's calculator: the first of the usual ones found on the PATH, started detached. While
/// the one started last still runs, its window is brought to the front instead of starting another.
class SystemCalculator
{
public:
    /// Brings the windows of a process to the front; false when the window system does not let it.
    using Raiser = std::function<bool(long long pid)>;

    SystemCalculator();

    void bringUp(UserInterface& ui);
    /// How the running calculator is raised (the X11 window manager by default).
    void setRaiser(Raiser raiser) { m_raise = std::move(raiser); }

private:
    long long m_started = 0; ///< process id of the calculator started last
    Raiser m_raise;
};

} // namespace kestrava
