/*
 * Shows messages on the error stream and answers questions without waiting: yes or no is fixed at
 * construction. Only a password can be read, from the preset first and otherwise from a terminal.
 * Status and progress overwrite one line, which showMessage clears before it prints.
 */
#include "CliUserInterface.h"

#include <iostream>
#include <termios.h>
#include <unistd.h>

namespace kestrava::cli {

CliUserInterface::CliUserInterface(std::ostream& err, bool assumeYes, bool interactive)
    : m_err(err)
    , m_yes(assumeYes)
    , m_interactive(interactive)
{
}

void CliUserInterface::showMessage(const std::string& text)
{
    ++m_messages;
    if (m_interactive)
        m_err << "\r\033[K";
    m_err << text << '\n';
}

bool CliUserInterface::askOkCancel(const std::string& text)
{
    m_err << text << (m_yes ? " [OK]" : " [Cancel]") << '\n';
    return m_yes;
}

bool CliUserInterface::askYesNo(const std::string& text)
{
    m_err << text << (m_yes ? " [Yes]" : " [No]") << '\n';
    return m_yes;
}

std::optional<std::string> CliUserInterface::askPassword(const std::string& prompt)
{
    if (m_preset) {
        // A password given on standard input is tried once; asking again would loop forever.
        std::optional<std::string> once = std::move(m_preset);
        m_preset.reset();
        return once;
    }
    // Without a terminal nobody can type an answer, so the prompt is not even shown.
    if (!isatty(STDIN_FILENO))
        return std::nullopt;
    m_err << prompt << ": " << std::flush;
    termios old {};
    tcgetattr(STDIN_FILENO, &old);
    termios silent = old;
    silent.c_lflag &= tcflag_t(~ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    std::string line;
    const bool got = bool(std::getline(std::cin, line));
    // Restored before the result is looked at, so a failed read does not leave the terminal
    // without echo.
    tcsetattr(STDIN_FILENO, TCSANOW, &old);
    m_err << '\n';
    if (!got)
        return std::nullopt;
    return line;
}

void CliUserInterface::setStatus(const std::string& text)
{
    if (!m_interactive)
        return;
    m_err << "\r\033[K" << (text == "Ready" ? "" : text) << std::flush;
}

void CliUserInterface::setProgress(long long done, long long total)
{
    if (!m_interactive || total <= 0)
        return;
    // Whole percent, rounded down: 2 of 3 shows 66%.
    m_err << "\r\033[K" << (done * 100 / total) << "%" << std::flush;
}

} // namespace kestrava::cli
