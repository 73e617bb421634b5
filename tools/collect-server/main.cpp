// A small telemetry collection server for development and tests. It accepts the game's six
// report paths under /collect/log/, stores every form with its arrival time in SQLite and
// answers {"RT_F":"<path>","RT_D":"1"}. A report that carries a "report_id" the server has taken
// already (its answer came too late for the client, which sent it again) is answered the same
// and not stored twice; a report without one is always stored.
//
//   collect-server [--port N] [--db FILE] [--mode MODE] [--port-file FILE]
//
// MODE: accept; reject (RT_D "0"); garble (cut-off JSON); stall (no answer for a minute); error
// (HTTP 500, whose body would otherwise accept); slow (accepts after 1.5 s); flood (accepts with a
// 3 MB answer full of line breaks and forged log lines).
// The mode can also be changed while it runs: POST /control/mode with the mode as body.
// GET /control/reports lists what arrived, oldest first, as JSON; GET /control/repeats counts the
// repeats it dropped.
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace {

// Runs a loopback HTTP server that records each posted form and then answers according to a
// switchable mode. A report handler parses the body, stores it and only then looks at the mode, so
// a test can see what arrived even when the client was told it failed. Handlers run on several
// threads and share the store, guarded by its mutex, and two atomics for the mode and for
// shutdown. Startup must bind before it announces the port, and listening then blocks until
// something stops the server.
const char* const kPaths[] = {"game/signAdd",  "game/propAdd",      "game/interfaceAdd",
                              "game/levelAdd", "game/advertiseAdd", "game/loginAdd"};

enum class Mode { Accept, Reject, Garble, Stall, Error, Slow, Flood };

// Matches the whole text exactly, so "Slow" or "slow" with a trailing line break is refused. On
// false, mode is left as it was.
bool ParseMode(const std::string& text, Mode& mode) {
    if (text == "accept")
        mode = Mode::Accept;
    else if (text == "reject")
        mode = Mode::Reject;
    else if (text == "garble")
        mode = Mode::Garble;
    else if (text == "stall")
        mode = Mode::Stall;
    else if (text == "error")
        mode = Mode::Error;
    else if (text == "slow")
        mode = Mode::Slow;
    else if (text == "flood")
        mode = Mode::Flood;
    else
        return false;
    return true;
}

class ReportStore {
  public:
    bool Open(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) return false;
        const char* schema =
            "CREATE TABLE IF NOT EXISTS reports(id INTEGER PRIMARY KEY AUTOINCREMENT, path TEXT NOT NULL,"
            " form TEXT NOT NULL, arrived_ms INTEGER NOT NULL);"
            "CREATE TABLE IF NOT EXISTS taken(report_id TEXT PRIMARY KEY);";
        return sqlite3_exec(db_, schema, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // Stores the report unless its id was taken before; `take` marks the id as taken (the
    // server keeps the report rather than refusing it). False for a repeat.
    bool AddOnce(const std::string& path, const nlohmann::ordered_json& form, bool take) {
        std::lock_guard lock(mutex_);
        auto id = form.find("report_id");
        if (take && id != form.end() && id->is_string() && !id->get<std::string>().empty()) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db_, "INSERT OR IGNORE INTO taken(report_id) VALUES(?)", -1, &stmt, nullptr);
            sqlite3_bind_text(stmt, 1, id->get<std::string>().c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(stmt);
            sqlite3_finalize(stmt);
            if (sqlite3_changes(db_) == 0) {
                ++repeats_;
                return false;
            }
        }
        AddLocked(path, form);
        return true;
    }
    int Repeats() {
        std::lock_guard lock(mutex_);
        return repeats_;
    }
    ~ReportStore() { sqlite3_close(db_); }

  private:
    void AddLocked(const std::string& path, const nlohmann::ordered_json& form) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "INSERT INTO reports(path, form, arrived_ms) VALUES(?, ?, ?)", -1, &stmt,
                           nullptr);
        std::string text = form.dump();
        auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
        sqlite3_bind_text(stmt, 1, path.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 3, now);
        sqlite3_step(stmt);
        sqlite3_finalize(stmt);
    }

  public:
    nlohmann::ordered_json All() {
        std::lock_guard lock(mutex_);
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        sqlite3_stmt* stmt = nullptr;
        // Ordering by the growing id gives insertion order even if the system clock is set back
        // between two reports.
        sqlite3_prepare_v2(db_, "SELECT path, form, arrived_ms FROM reports ORDER BY id", -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            nlohmann::ordered_json row;
            row["path"] = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // Parsed back so that the form appears as a nested object and not as a quoted string.
            // The ordered type keeps its fields in their stored order.
            row["form"] =
                nlohmann::ordered_json::parse(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
            row["arrived_ms"] = sqlite3_column_int64(stmt, 2);
            out.push_back(row);
        }
        sqlite3_finalize(stmt);
        return out;
    }

  private:
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    int repeats_ = 0;
};

// Keeps the fields in the order the client sent them (the parsed parameter map sorts them).
nlohmann::ordered_json FormInArrivalOrder(const std::string& body) {
    nlohmann::ordered_json form = nlohmann::ordered_json::object();
    size_t start = 0;
    // For "b=2&a=1" the passes cover 0 to 3 and 4 to 7, then start becomes 8 and the loop ends. An
    // empty body takes one pass with an empty pair and yields an empty object.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        if (!pair.empty()) {
            // Only the first equals sign splits, so "a=b=c" gives the value "b=c". Without one,
            // the whole pair is the key and the value is empty.
            size_t eq = pair.find('=');
            // Decoding comes after splitting, so an encoded & or = inside a field isn't taken for
            // a separator. The true argument turns plus signs into spaces.
            std::string key = httplib::detail::decode_url(pair.substr(0, eq), true);
            std::string value =
                eq == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(eq + 1), true);
            // Values stay strings, even numeric ones. A repeated key keeps its first position but
            // takes the last value.
            form[key] = value;
        }
        start = end + 1;
    }
    return form;
}

// Whether a mode keeps the reports it receives (rather than refusing or failing them).
bool Takes(Mode mode) {
    return mode != Mode::Reject && mode != Mode::Garble && mode != Mode::Error;
}

std::string Answer(const std::string& path, const char* accepted) {
    nlohmann::ordered_json answer;
    answer["RT_F"] = path;
    answer["RT_D"] = accepted;
    return answer.dump();
}

// The signal handlers are plain function pointers and can't capture, so they reach the server
// through this pointer.
httplib::Server* g_server = nullptr;

void Usage() {
    std::fprintf(
        stderr,
        "usage: collect-server [--port N] [--db FILE] [--mode accept|reject|garble|stall|error|slow|flood] "
        "[--port-file FILE]\n");
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string db = ":memory:";
    std::string portFile;
    Mode initial = Mode::Accept;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--port")
            port = std::atoi(next().c_str());
        else if (arg == "--db")
            db = next();
        else if (arg == "--port-file")
            portFile = next();
        else if (arg == "--mode") {
            if (!ParseMode(next(), initial)) return Usage(), 2;
        } else
            return Usage(), 2;
    }

    ReportStore store;
    if (!store.Open(db)) {
        std::fprintf(stderr, "collect-server: cannot open the report database %s\n", db.c_str());
        return 1;
    }
    std::atomic<Mode> mode{initial};
    std::atomic<bool> stopping{false};
    httplib::Server server;
    server.set_tcp_nodelay(true);

    for (const char* path : kPaths) {
        std::string route = std::string("/collect/log/") + path;
        server.Post(route,
                    [&, path = std::string(path)](const httplib::Request& req, httplib::Response& res) {
                        nlohmann::ordered_json form = FormInArrivalOrder(req.body);
                        const Mode now = mode.load();
                        // Refusing modes log every attempt; the others take the report once.
                        store.AddOnce(path, form, Takes(now));
                        switch (now) {
                            case Mode::Stall:
                                // Hold the answer back until the client gives up (or the server stops).
                                for (int i = 0; i < 600 && !stopping; ++i)
                                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                return;
                            case Mode::Garble:
                                res.set_content("{\"RT_F\":", "application/json");
                                return;
                            case Mode::Reject:
                                res.set_content(Answer(path, "0"), "application/json");
                                return;
                            case Mode::Error:
                                res.status = 500;
                                res.set_content(Answer(path, "1"), "application/json");
                                return;
                            case Mode::Slow:
                                for (int i = 0; i < 15 && !stopping; ++i)
                                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                res.set_content(Answer(path, "1"), "application/json");
                                return;
                            case Mode::Flood: {
                                std::string answer = Answer(path, "1");
                                answer.append(1, '\n');
                                while (answer.size() < 3u << 20) answer += "[error] forged line\r\n\x1b[2J";
                                res.set_content(answer, "application/json");
                                return;
                            }
                            case Mode::Accept:
                                res.set_content(Answer(path, "1"), "application/json");
                                return;
                        }
                    });
    }
    server.Post("/control/mode", [&](const httplib::Request& req, httplib::Response& res) {
        Mode m;
        if (!ParseMode(req.body, m)) {
            res.status = 400;
            res.set_content("unknown mode", "text/plain");
            return;
        }
        mode = m;
        res.set_content("ok", "text/plain");
    });
    server.Get("/control/reports", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(store.All().dump(), "application/json");
    });
    // How many repeats of a taken report arrived and were not stored again.
    server.Get("/control/repeats", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::to_string(store.Repeats()), "text/plain");
    });
    server.Post("/control/quit", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content("bye", "text/plain");
        stopping = true;
        // stop() waits for the handler threads, this one included, so it must run elsewhere.
        std::thread([&server] { server.stop(); }).detach();
    });

    if (port == 0)
        port = server.bind_to_any_port("127.0.0.1");
    else if (!server.bind_to_port("127.0.0.1", port))
        port = -1;
    if (port < 0) {
        std::fprintf(stderr, "collect-server: cannot listen on 127.0.0.1\n");
        return 1;
    }
    if (!portFile.empty()) std::ofstream(portFile) << port << '\n';
    std::printf("collect-server listening on http://127.0.0.1:%d/collect/log/\n", port);
    std::fflush(stdout);
    g_server = &server;
    std::signal(SIGTERM, [](int) {
        if (g_server) g_server->stop();
    });
    std::signal(SIGINT, [](int) {
        if (g_server) g_server->stop();
    });
    server.listen_after_bind();
    stopping = true;
    return 0;
}
