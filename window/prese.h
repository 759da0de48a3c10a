// Sockets for the checks made before the toolkit starts: a socket that
// closes itself, and a connect, a write and a read that each give up at a
// deadline instead of waiting on a peer that never answers. What goes over
// them, and what a silence means, is for the callers to say.
#pragma once

#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace soldelle {

// A socket, closed when it goes.
class Presa {
public:
    Presa() = default;
    explicit Presa(int fd) : fd(fd) {}
    Presa(Presa &&altra) noexcept : fd(std::exchange(altra.fd, -1)) {}
    Presa &operator=(Presa &&altra) noexcept
    {
        std::swap(fd, altra.fd);
        return *this;
    }
    ~Presa();
    int descrittore() const { return fd; }

private:
    int fd = -1;
};

namespace prese {

using Orologio = std::chrono::steady_clock;

enum class Collegamento { fatto, assente, scaduto };

// A non-blocking connect that gives up at the deadline.
Collegamento collega(int fd, const sockaddr *indirizzo, socklen_t lunghezza, Orologio::time_point scadenza);

// The same to a local socket: the file at percorso, or that name in the
// abstract namespace.
Collegamento collegaLocale(int fd, std::string_view percorso, bool astratto, Orologio::time_point scadenza);

// A stream socket that does not block and is not inherited by children.
int nuovaPresa(int dominio);

bool scriviTutto(int fd, const std::string &dati, Orologio::time_point scadenza);

enum class Lettura { fatta, scaduta, chiusa };

Lettura leggiTutto(int fd, unsigned char *dove, std::size_t quanti, Orologio::time_point scadenza);

} // namespace prese
} // namespace soldelle
