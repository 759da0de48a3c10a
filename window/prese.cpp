/*
 * Connects, sends and receives on non-blocking stream sockets. Where a call would block, it waits
 * in poll for the time left before the caller's deadline. That deadline is a point in time, not a
 * duration, so one value can span a connect, a write and a read in turn.
 */
#include "prese.h"

#include <poll.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <thread>

namespace soldelle {

Presa::~Presa()
{
    if (fd >= 0)
        ::close(fd);
}

namespace prese {

namespace {

// Rounded up, so 0.3 ms left waits 1 ms instead of giving up early. A past deadline gives 0, as
// poll takes a negative timeout to mean no limit.
int millisecondiRimasti(Orologio::time_point scadenza)
{
    const auto resto = std::chrono::ceil<std::chrono::milliseconds>(scadenza - Orologio::now()).count();
    return resto > 0 ? static_cast<int>(resto) : 0;
}

// Waits for the socket to be ready for the events asked for; false once
// the time is up.
bool attendi(int fd, short eventi, Orologio::time_point scadenza)
{
    for (;;) {
        pollfd attesa{fd, eventi, 0};
        const int pronti = ::poll(&attesa, 1, millisecondiRimasti(scadenza));
        if (pronti > 0)
            return true;
        // After a signal the loop waits again, for the time then left; other poll errors end it
        // like a timeout.
        if (pronti == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

// A non-blocking connect that gives up at the deadline. A local socket whose
// queue is full refuses with EAGAIN at once, where a blocking one would
// wait: that is tried again until the deadline.
Collegamento collega(int fd, const sockaddr *indirizzo, socklen_t lunghezza, Orologio::time_point scadenza)
{
    for (;;) {
        if (::connect(fd, indirizzo, lunghezza) == 0)
            return Collegamento::fatto;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN) {
            if (Orologio::now() >= scadenza)
                return Collegamento::scaduto;
            // No connection is under way here for poll to watch, hence the sleep between tries.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        if (errno != EINPROGRESS)
            return Collegamento::assente;
        if (!attendi(fd, POLLOUT, scadenza))
            return Collegamento::scaduto;
        // Writable means only that the attempt has ended; SO_ERROR tells whether it succeeded.
        int errore = 0;
        socklen_t misura = sizeof errore;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &errore, &misura) != 0 || errore != 0)
            return Collegamento::assente;
        return Collegamento::fatto;
    }
}

Collegamento collegaLocale(int fd, std::string_view percorso, bool astratto, Orologio::time_point scadenza)
{
    sockaddr_un indirizzo{};
    const std::size_t inizio = astratto ? 1 : 0; // an abstract name starts with a zero byte
    // With Linux's 108-byte sun_path, a path may have 107 bytes and an abstract name 106.
    if (percorso.empty() || inizio + percorso.size() >= sizeof indirizzo.sun_path)
        return Collegamento::assente;
    indirizzo.sun_family = AF_UNIX;
    std::memcpy(indirizzo.sun_path + inizio, percorso.data(), percorso.size());
    // A path counts its closing zero, an abstract name only its leading one, since further zeros
    // would belong to the name: "abc" adds 4 bytes either way.
    const auto lunghezza = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + inizio + percorso.size() +
                                                  (astratto ? 0 : 1));
    return collega(fd, reinterpret_cast<const sockaddr *>(&indirizzo), lunghezza, scadenza);
}

int nuovaPresa(int dominio)
{
    return ::socket(dominio, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

bool scriviTutto(int fd, const std::string &dati, Orologio::time_point scadenza)
{
    std::size_t scritti = 0;
    while (scritti < dati.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; SIGPIPE would by
        // default end the process.
        const auto n = ::send(fd, dati.data() + scritti, dati.size() - scritti, MSG_NOSIGNAL);
        if (n > 0) {
            scritti += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!attendi(fd, POLLOUT, scadenza))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

Lettura leggiTutto(int fd, unsigned char *dove, std::size_t quanti, Orologio::time_point scadenza)
{
    std::size_t letti = 0;
    while (letti < quanti) {
        const auto n = ::recv(fd, dove + letti, quanti - letti, 0);
        if (n > 0) {
            letti += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!attendi(fd, POLLIN, scadenza))
                return Lettura::scaduta;
        } else {
            // Reached when the peer closes early or on another error; bytes already received stay
            // in dove, uncounted.
            return Lettura::chiusa;
        }
    }
    return Lettura::fatta;
}

} // namespace prese
} // namespace soldelle
