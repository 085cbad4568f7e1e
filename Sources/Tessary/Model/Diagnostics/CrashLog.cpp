/*
 * Writes a crash's signal or uncaught exception, with the stack, to a log opened in advance, and
 * hands the log of an earlier run to CrashReports. install() sets this up, and both handlers write
 * to the descriptor it opens. An uncaught exception passes through both: onTerminate() writes its
 * text and aborts, and the SIGABRT then brings in onSignal().
 */
#include "Model/Diagnostics/CrashLog.h"

#include "Model/Diagnostics/CrashReports.h"
#include "Platform/LogStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <typeinfo>
#include <unistd.h>

namespace CrashLog {

namespace {

int descriptor = -1;
constexpr int fatalSignals[] = {SIGTRAP, SIGILL, SIGABRT, SIGSEGV, SIGBUS, SIGFPE};
constexpr int maximumFrames = 96;

// Only async-signal-safe calls here: the crash may have happened inside malloc or a lock.
void onSignal(int number)
{
    char line[64] = "Tessary crashed, signal ";
    // sizeof counts the closing zero, so one is taken off and the digits start in its place.
    size_t length = sizeof("Tessary crashed, signal ") - 1;
    char digits[12];
    int count = 0;
    unsigned value = number < 0 ? 0u : unsigned(number);
    // Digits come out last first and are copied back in reverse: 11 and 6 need no care, but 15
    // gives '5', '1' and is written as "15". The loop runs at least once, so 0 still gets its
    // digit.
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0 && count < 11);
    while (count > 0)
        line[length++] = digits[--count];
    line[length++] = '\n';
    [[maybe_unused]] const ssize_t written = ::write(descriptor, line, length);

    void *frames[maximumFrames];
    const int captured = ::backtrace(frames, maximumFrames);
    ::backtrace_symbols_fd(frames, captured, descriptor);

    // The default action goes back in before the signal is raised again, so the process ends by
    // that same signal instead of entering this handler once more. The signal is blocked while its
    // handler runs, so the raised one takes effect on return.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(number, &fallback, nullptr);
    ::raise(number);
}

// An exception nobody caught: its type and what() go first, then the stack; the abort that
// follows adds the signal block.
void onTerminate()
{
    QByteArray text = "Uncaught exception: ";
    const std::exception_ptr current = std::current_exception();
    // The type is asked for separately because a thrown value needn't derive from std::exception;
    // such a value is logged by type, with no text.
    if (const std::type_info *type = abi::__cxa_current_exception_type()) {
        int status = 0;
        char *readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        text += status == 0 && readable ? readable : type->name();
        std::free(readable);
    } else {
        text += "(none)";
    }
    text += ": ";
    if (current) {
        // An exception_ptr gives no direct access to its object, so rethrowing is how what() is
        // reached.
        try {
            std::rethrow_exception(current);
        } catch (const std::exception &error) {
            text += error.what();
        } catch (...) {
        }
    }
    text += '\n';
    void *frames[maximumFrames];
    const int captured = ::backtrace(frames, maximumFrames);
    if (char **symbols = ::backtrace_symbols(frames, captured)) {
        for (int i = 0; i < captured; ++i) {
            text += symbols[i];
            text += '\n';
        }
        std::free(symbols);
    }
    [[maybe_unused]] const ssize_t written = ::write(descriptor, text.constData(), text.size());
    std::abort();
}

// A stack overflow leaves no stack for the handler: it runs on a stack of its own.
void giveSignalsAStack()
{
    // Never freed, as a signal may need it until the process ends; a second call keeps the first
    // stack.
    static char *stack = nullptr;
    if (stack)
        return;
    const size_t size = 64 * 1024;
    stack = static_cast<char *>(std::malloc(size));
    if (!stack)
        return;
    stack_t alternate = {};
    alternate.ss_sp = stack;
    alternate.ss_size = size;
    ::sigaltstack(&alternate, nullptr);
}

} // namespace

QString url()
{
    static const QString path = Platform::logsFolder() + QStringLiteral("/crash.log");
    return path;
}

int file()
{
    return descriptor;
}

void install(const QString &at)
{
    const QFileInfo log(at);
    QDir().mkpath(log.absolutePath());
    const QString last = log.absolutePath() + QStringLiteral("/last-crash.log");
    if (log.exists() && log.size() >= 1) {
        // The older copy goes first because QFile::rename doesn't overwrite. The move has to come
        // before the open below, whose O_TRUNC would empty the log.
        QFile::remove(last);
        if (QFile::rename(at, last))
            CrashReports::file(last);
    }
    descriptor =
        ::open(QFile::encodeName(at).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Without a log, no handler is installed and crashes take their usual course.
    if (descriptor < 0)
        return;

    // The first backtrace loads the unwinder; in a handler that load could allocate.
    void *prime[1];
    ::backtrace(prime, 1);
    giveSignalsAStack();
    std::set_terminate(onTerminate);
    for (int number : fatalSignals) {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        // Without this flag the handler would run on the overflowed stack, not on the one set up
        // above.
        action.sa_flags = SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(number, &action, nullptr);
    }
}

} // namespace CrashLog
