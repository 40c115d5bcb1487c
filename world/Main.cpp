// munchor-world: starts the world table's server — the store, the key, the
// workers and the HTTP routes — and stops it on SIGINT or SIGTERM, giving
// any job being verified back to the database.
#include <httplib.h>
#include <signal.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "Api.h"
#include "Options.h"
#include "ReplayCheck.h"
#include "Store.h"
#include "Tickets.h"
#include "Verifier.h"

namespace {
int Fail(const std::string& line) {
    LogLine("munchor-world: " + line);
    return 1;
}

std::string KeyFileBeside(const std::string& db) {
    if (IsPostgresAddress(db)) return "world.key";
    size_t slash = db.rfind('/');
    return slash == std::string::npos ? "world.key" : db.substr(0, slash + 1) + "world.key";
}
}  // namespace

int main(int argc, char** argv) {
    WorldOptions options;
    std::string error;
    switch (ParseWorldOptions(argc, argv, options, error)) {
    case OptionsAction::Help: fputs(WorldHelp, stdout); return 0;
    case OptionsAction::Version: printf("munchor-world %s\n", MUNCHOR_WORLD_VERSION); return 0;
    case OptionsAction::Fail: return Fail(error);
    case OptionsAction::Run: break;
    }
    if (options.KeyFile.empty()) options.KeyFile = KeyFileBeside(options.Db);
    if (options.Workers == 0) options.Workers = int(std::max(1u, std::thread::hardware_concurrency()));
    bool serving = options.Role != "verifier", verifying = options.Role != "api";

    // Signals are taken by one thread with sigwait; every other thread, and
    // the re-play children until they unblock them, leave them alone.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::string key;
    if (!LoadTicketKey(options.KeyFile, key, error)) return Fail(error);
    // The re-play launchers are forked first, while this process is small and
    // has neither threads nor database connections.
    std::vector<std::unique_ptr<ReplayLauncher>> launchers;
    if (verifying) {
        if (!PrepareReplayCheck(error)) return Fail("cannot re-play games: " + error);
        launchers = StartReplayLaunchers(options.Workers, error);
        if (launchers.empty()) return Fail("cannot re-play games: " + error);
    }
    std::unique_ptr<Store> store;
    try {
        store = OpenStore(options.Db);
        store->Migrate();
    } catch (const StoreError& failure) {
        return Fail(failure.what());
    }

    httplib::Server server;
    int port = options.Port;
    if (serving) {
        server.new_task_queue = [&options] { return new httplib::ThreadPool(size_t(options.HttpThreads)); };
        // Proxies and browsers keep their connections: many requests on each.
        server.set_keep_alive_max_count(100000);
        server.set_payload_max_length(LargestReplayBytes / 3 * 4 + 64 * 1024);
        // Address reuse for a quick restart, but not port sharing: a second
        // server on a taken port must fail, not split its requests.
        server.set_socket_options([](int socket) {
            int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            // Headers and body go out in two writes: no waiting between them
            // (the accepted connections inherit it).
            setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        });
        errno = 0;
        if (port == 0)
            port = server.bind_to_any_port(options.Host);
        else if (!server.bind_to_port(options.Host, port))
            port = -1;
        if (port < 0)
            return Fail("cannot listen on " + options.Host + ":" + std::to_string(options.Port) + ": " +
                        (errno ? strerror(errno) : "address not usable"));
    }
    Verifier verifier(*store, {options.Workers, options.LeaseMs, options.CpuSeconds, 3}, std::move(launchers));
    WorldApi api(*store, key, options, verifying ? &verifier : nullptr);
    if (serving) api.Mount(server);
    if (verifying) verifier.Start();

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        LogLine(std::string("munchor-world: stopping (") + strsignal(signal) + ")");
        if (serving) server.stop();
    });
    std::string storeName = IsPostgresAddress(options.Db) ? "PostgreSQL" : "SQLite " + options.Db;
    std::string workers = verifying ? ", " + std::to_string(options.Workers) + " verifying workers" : "";
    if (serving) {
        LogLine("munchor-world: serving http://" + options.Host + ":" + std::to_string(port) + " on " + storeName +
                workers);
        server.listen_after_bind();
        kill(getpid(), SIGTERM);  // ends the stopper if the server stopped on its own
    } else {
        LogLine("munchor-world: verifying on " + storeName + workers);
    }
    stopper.join();
    verifier.Stop();
    return 0;
}
