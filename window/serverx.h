// A client of the X protocol that goes no further than the server's answer
// to a new connection: it connects as the X libraries would, sends the
// authorisation they would pick, and tells whether the server took the
// client, refused it or has no such screen, all within a time limit. Opening
// windows on the server is the toolkit's.
#pragma once

#include "prese.h"

#include <chrono>
#include <string>
#include <string_view>

namespace soldelle {

// What an X server said to a new connection at a display name such as ":0",
// "unix:1.0" or "tcp/host:10.1".
struct RispostaX {
    enum Esito {
        pronto,         // it accepted the connection, and has the screen asked for
        illeggibile,    // not a name the X libraries read
        assente,        // nothing takes connections there
        muto,           // no answer within the time limit
        chiuso,         // the connection ended before a whole answer
        rifiutato,      // it refused the client; dettaglio holds its reason
        senzaSchermo,   // no screen of that number; schermi holds how many it has
        nonGiudicabile, // its authorisation is of a kind this check cannot send
    };
    Esito esito = illeggibile;
    std::string dettaglio;
    int schermi = 0;
    // The connection, open when the server accepted it, or when its
    // authorisation could not be judged (the toolkit then tries for itself).
    Presa collegamento;
};

// Connects as the X libraries would (the same sockets, the authorisation
// they would pick from XAUTHORITY) and reads the server's answer, giving up
// once the limit has passed.
RispostaX provaX(std::string_view nome, std::chrono::milliseconds limite);

} // namespace soldelle
