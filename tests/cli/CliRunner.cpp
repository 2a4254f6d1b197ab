#include "CliRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrava::test {

namespace {

    std::string readAll(int fd)
    {
        std::string text;
        char buffer[4096];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, std::size_t(n));
        close(fd);
        return text;
    }

} // namespace

CliResult CliRunner::run(const std::vector<std::string>& args, const std::string& input) const
{
    int out[2], err[2], in[2];
    if (pipe(out) || pipe(err) || pipe(in)) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : { in[0], in[1], out[0], out[1], err[0], err[1] })
            close(fd);
        if (chdir(dir.path().c_str()) != 0)
            _exit(126);
        setenv("KESTRAVA_NOW", "2005-06-10T12:00:00", 1);
        setenv("HOME", dir.path().c_str(), 1);
        setenv("LANG", "C.UTF-8", 1);
        unsetenv("LC_ALL");
        setenv("TZ", "UTC", 1);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv { const_cast<char*>(KESTRAVA_CLI) };
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(KESTRAVA_CLI, argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0)
        ADD_FAILURE() << "cannot write the input";
    close(in[1]);
    // Small outputs only: read stdout fully first, then stderr.
    CliResult result;
    result.out = readAll(out[0]);
    result.err = readAll(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string CliRunner::ok(const std::vector<std::string>& args) const
{
    const CliResult r = run(args);
    EXPECT_EQ(r.exitCode, 0) << args[0] << ": " << r.err;
    return r.out;
}

double jsonNumber(const std::string& json, const std::string& matchKey, const std::string& name, const std::string& key)
{
    const std::string needle = "\"" + matchKey + "\": \"" + name + "\"";
    std::size_t start = 0;
    while (start < json.size()) {
        const std::size_t end = json.find('\n', start);
        const std::string line = json.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.find(needle) != std::string::npos) {
            std::smatch m;
            if (std::regex_search(line, m, std::regex("\"" + key + "\": (-?[0-9.]+)")))
                return std::stod(m[1]);
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    ADD_FAILURE() << "no " << key << " for " << name;
    return 0;
}

} // namespace kestrava::test
