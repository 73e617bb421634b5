// Starts the development collection server (tools/collect-server) as a child process on a free
// loopback port, for tests that run the real telemetry client against it.
#pragma once

#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

class CollectServer {
  public:
    // Starts on a free port, or on `port` when given (to bring a stopped server back).
    explicit CollectServer(const std::string& mode = "accept", int port = 0) {
        std::string portFile =
            (std::filesystem::temp_directory_path() /
             ("collect-port-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++)))
                .string();
        std::filesystem::remove(portFile);
        std::string portText = std::to_string(port);
        const char* argv[] = {RINGFIRE_COLLECT_SERVER, "--mode",      mode.c_str(),     "--port",
                              portText.c_str(),        "--port-file", portFile.c_str(), nullptr};
        if (posix_spawn(&pid_, RINGFIRE_COLLECT_SERVER, nullptr, nullptr, const_cast<char**>(argv),
                        environ) != 0)
            return;
        for (int i = 0; i < 200 && port_ == 0; ++i) {
            std::ifstream in(portFile);
            if (in >> port_) break;
            port_ = 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::filesystem::remove(portFile);
    }
    ~CollectServer() { Stop(); }

    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect/log/"; }

    void SetMode(const std::string& mode) { Client().Post("/control/mode", mode, "text/plain"); }
    // Every report that arrived, oldest first: [{path, form, arrived_ms}].
    nlohmann::ordered_json Reports() {
        auto res = Client().Get("/control/reports");
        if (!res || res->status != 200) return nlohmann::ordered_json::array();
        return nlohmann::ordered_json::parse(res->body, nullptr, false);
    }

  private:
    httplib::Client Client() {
        httplib::Client c("127.0.0.1", port_);
        c.set_tcp_nodelay(true);
        return c;
    }
    pid_t pid_ = 0;
    int port_ = 0;
    static inline int counter_ = 0;
};
