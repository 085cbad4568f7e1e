#include "Forwarding.h"

#include "Dumped.h"
#include "TessaryWire/Wire.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

extern char **environ;

namespace Forwarding {

namespace {

using nlohmann::json;

constexpr auto answerTimeout = std::chrono::seconds(300);
constexpr auto retryPause = std::chrono::milliseconds(200);
constexpr int retriesAfterLaunch = 25;
constexpr const char *askAgain = " Ask the person to open Tessary and try again.";

// The four hex digits at text[at] as a number; -1 when they aren't four hex digits.
long hexAt(std::string_view text, std::size_t at)
{
    if (at + 4 > text.size())
        return -1;
    long value = 0;
    for (const char c : text.substr(at, 4)) {
        const unsigned char digit = (unsigned char)c;
        if (!std::isxdigit(digit))
            return -1;
        value = value * 16 + (digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10);
    }
    return value;
}

// The bytes from a backslash at text[at] that go on as they are: a whole surrogate pair's two
// escapes, or the backslash with the ASCII character after it; none for the escape of half a
// pair alone, which is 6 bytes.
struct Escape {
    std::size_t length = 1;
    bool lone = false;
};

Escape escapeAt(std::string_view text, std::size_t at)
{
    const unsigned char next = at + 1 < text.size() ? (unsigned char)text[at + 1] : 0;
    if (next != 'u')
        return {next > 0 && next < 0x80 ? std::size_t(2) : std::size_t(1), false};
    const long unit = hexAt(text, at + 2);
    const long low = text.substr(at + 6, 2) == "\\u" ? hexAt(text, at + 8) : -1;
    if (unit >= 0xD800 && unit <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF)
        return {12, false};
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return {6, true};
    // Another escape: its letters are plain bytes.
    return {1, false};
}

// Where bytes that aren't UTF-8 stand in a JSON text (raw, or as an escape of half a surrogate
// pair), puts the escape `stand` instead, so the rest of the answer can still be read. True when
// there was any such place.
bool replaceInvalidText(std::string_view text, std::string_view stand, std::string &out)
{
    bool replaced = false;
    out.clear();
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        Escape piece;
        if (text[at] == '\\') {
            piece = escapeAt(text, at);
        } else {
            piece.length = Dumped::characterLength(text.substr(at));
            piece.lone = piece.length == 0;
            if (piece.lone)
                piece.length = 1;
        }
        if (piece.lone)
            out.append(stand);
        else
            out.append(text.substr(at, piece.length));
        replaced = replaced || piece.lone;
        at += piece.length;
    }
    return replaced;
}

// The answer as JSON, and whether its "result" is whole text: a result that held bytes which
// aren't UTF-8 is not passed on.
std::optional<json> readAnswer(const std::string &line, bool &resultIsText)
{
    resultIsText = true;
    std::string cleaned;
    if (!replaceInvalidText(line, "\\ufffd", cleaned)) {
        json answer = json::parse(line, nullptr, false);
        if (answer.is_discarded() || !answer.is_object())
            return std::nullopt;
        return answer;
    }
    json answer = json::parse(cleaned, nullptr, false);
    if (answer.is_discarded() || !answer.is_object())
        return std::nullopt;
    // Stood in for by two different escapes, a result that changes is one that held them.
    replaceInvalidText(line, "\\u0000", cleaned);
    const json other = json::parse(cleaned, nullptr, false);
    const auto result = answer.find("result");
    resultIsText = result == answer.end() ||
                   (other.is_object() && other.contains("result") && other["result"] == *result);
    return answer;
}

// The result of an answer {"ok":true,"result":…} whose result is written as dump() would write
// it: passed on as it came, which is what parsing and writing it again would give.
std::optional<std::string_view> plainResult(std::string_view line)
{
    constexpr std::string_view head = R"({"ok":true,"result":)";
    if (line.size() <= head.size() + 1 || !line.starts_with(head) || line.back() != '}')
        return std::nullopt;
    const std::string_view result = line.substr(head.size(), line.size() - head.size() - 1);
    if (!Dumped::isDumped(result))
        return std::nullopt;
    return result;
}

ToolResult fromAnswer(const std::string &line)
{
    if (const std::optional<std::string_view> result = plainResult(line))
        return {std::string(*result), false};
    bool resultIsText = true;
    const std::optional<json> answer = readAnswer(line, resultIsText);
    if (!answer)
        return {"Tessary sent an answer that couldn't be read.", true};
    const auto ok = answer->find("ok");
    const auto result = answer->find("result");
    if (ok != answer->end() && ok->is_boolean() && ok->get<bool>() && result != answer->end() &&
        resultIsText) {
        try {
            // std::map keeps every object's keys sorted; "/" is never escaped.
            return {result->dump(-1, ' ', false, json::error_handler_t::strict), false};
        } catch (const json::exception &) {
        }
    }
    const auto error = answer->find("error");
    if (error != answer->end() && error->is_string())
        return {error->get<std::string>(), true};
    return {"Tessary refused the request.", true};
}

std::vector<char *> pointers(std::vector<std::string> &texts)
{
    std::vector<char *> list;
    for (std::string &text : texts)
        list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

// In a child after fork: no terminal, no inherited descriptors, the default signal handling.
void detachChild()
{
    ::setsid();
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
    }
    ::close_range(3, ~0U, 0);
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Runs a program in a new session and waits for it; true when it ran and exited with 0.
bool runStarter(std::vector<std::string> arguments, std::vector<std::string> environment)
{
    std::vector<char *> argv = pointers(arguments);
    std::vector<char *> envp = pointers(environment);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        detachChild();
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts a program as the grandchild of a child that exits at once, so it is nobody's child
// here and outlives the bridge; waits only for that child.
void startDetached(std::vector<std::string> arguments)
{
    std::vector<char *> argv = pointers(arguments);
    const pid_t child = ::fork();
    if (child < 0)
        return;
    if (child == 0) {
        detachChild();
        if (::fork() == 0) {
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

bool hasDisplay()
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char *value = std::getenv(name); value && *value)
            return true;
    }
    return false;
}

} // namespace

std::string appExecutable()
{
    char self[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0) {
        std::string sibling(self, std::size_t(length));
        sibling.erase(sibling.rfind('/') + 1);
        sibling += "tessary";
        if (::access(sibling.c_str(), X_OK) == 0)
            return sibling;
    }
    return "tessary";
}

void launchApp()
{
    const std::string app = appExecutable();
    if (!hasDisplay()) {
        // The service manager needs its runtime folder, which a stripped environment lacks.
        std::vector<std::string> environment;
        bool hasRuntime = false;
        for (char **entry = environ; *entry; ++entry) {
            const std::string_view text(*entry);
            if (text.starts_with("XDG_RUNTIME_DIR=")) {
                if (text.size() == std::strlen("XDG_RUNTIME_DIR="))
                    continue;
                hasRuntime = true;
            }
            environment.emplace_back(text);
        }
        if (!hasRuntime)
            environment.push_back("XDG_RUNTIME_DIR=/run/user/" + std::to_string(::geteuid()));
        if (runStarter({"systemd-run", "--user", "--quiet", "--collect", "--", app}, environment))
            return;
    }
    startDetached({app});
}

ToolResult callApp(const std::string &tool, const json &args, const std::string &client,
                   Wire::Hangup *hangup)
{
    std::string request;
    try {
        request = json{{"tool", tool}, {"args", args}, {"client", client}}.dump(
            -1, ' ', false, json::error_handler_t::strict);
    } catch (const json::exception &) {
        return {"Couldn't encode the request.", true};
    }
    std::string answer;
    try {
        try {
            answer = Wire::send(request, Wire::socketPath(), answerTimeout, hangup);
        } catch (const Wire::WireError &error) {
            if (error.kind() != Wire::WireError::Kind::notRunning)
                throw;
            launchApp();
            for (int retry = 1;; ++retry) {
                std::this_thread::sleep_for(retryPause);
                try {
                    answer = Wire::send(request, Wire::socketPath(), answerTimeout, hangup);
                    break;
                } catch (const Wire::WireError &again) {
                    if (again.kind() != Wire::WireError::Kind::notRunning ||
                        retry == retriesAfterLaunch)
                        throw;
                }
            }
        }
    } catch (const Wire::WireError &error) {
        return {error.description() + askAgain, true};
    }
    return fromAnswer(answer);
}

} // namespace Forwarding
