// The world table's network in the browser: the page does it (web/world.js,
// which reads the table's address from the site's world.json).  The game
// asks the page for a ticket, the page hands the ticket's seed in through
// WorldTicketArrived, and the game hands a finished game's replay to the
// page, which sends it, keeps it while the table cannot be reached and
// shows the answer under the frame.
#include "WorldClient.h"

#include <emscripten.h>

namespace {
struct ArrivedTicket {
    bool Arrived = false;
    Uint8 Mode = 0, Speed = 0;
    unsigned Seed = 0;
};
ArrivedTicket Ticket;
}  // namespace

// Called by the page when the ticket it asked for has arrived.
extern "C" EMSCRIPTEN_KEEPALIVE void WorldTicketArrived(unsigned seed, int mode, int speed) {
    Ticket.Arrived = true;
    Ticket.Mode = Uint8(mode);
    Ticket.Speed = Uint8(speed);
    Ticket.Seed = seed;
}

bool WorldTableConfigured() {
    return EM_ASM_INT({ return Module.munchorWorld && Module.munchorWorld.configured ? 1 : 0; }) != 0;
}

void StartWorldTransport(const std::string&) {}

void AskForWorldTicket(Uint8 mode, Uint8 speed) {
    Ticket = ArrivedTicket();
    EM_ASM({ Module.munchorWorld.askTicket($0, $1); }, mode, speed);
}

bool TakeWorldTicket(Uint8 mode, Uint8 speed, unsigned& seed) {
    bool fits = Ticket.Arrived && Ticket.Mode == mode && Ticket.Speed == speed;
    if (fits) {
        seed = Ticket.Seed;
        EM_ASM({ Module.munchorWorld.ticketTaken(); });
    } else {
        EM_ASM({ Module.munchorWorld.ticketDropped(); });
    }
    Ticket = ArrivedTicket();
    return fits;
}

void SubmitWorldGame(const std::string& name, const std::string& mode,
                     const std::string& replayBytes) {
    EM_ASM({
        Module.munchorWorld.submit(UTF8ToString($0), UTF8ToString($1), HEAPU8.slice($2, $2 + $3));
    }, name.c_str(), mode.c_str(), replayBytes.data(), replayBytes.size());
}

void ShowWorldAnswers() {}

void StopWorldTransport() {}
