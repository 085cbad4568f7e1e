/*
 * Turns SIGTERM and SIGINT into the requested() signal: the handler writes one byte into a socket
 * pair, and a notifier on the other end reads it back in the event loop, where any Qt code may
 * run.
 */
#include "Shell/Termination.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only write: the signal's number goes down a pipe the event loop watches.
int pipeEnds[2] = {-1, -1};

void onSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
}

} // namespace

Termination::Termination(QObject *parent)
    : QObject(parent)
{
    // The pair belongs to the process and outlives the object. If it can't be made, no handler is
    // installed and the signals keep their previous effect.
    if (pipeEnds[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0)
        return;
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // The ends don't block, so this empties the queue and stops.
        while (::read(pipeEnds[0], &byte, 1) == 1)
            Q_EMIT requested(int(byte));
    });
    for (int number : {SIGTERM, SIGINT}) {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(number, &action, nullptr);
    }
}

Termination::~Termination()
{
    for (int number : {SIGTERM, SIGINT}) {
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(number, &fallback, nullptr);
    }
}
