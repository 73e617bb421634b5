// The telemetry client: a first-in-first-out queue of reports sent one at a time as form
// posts to the collection server. The next report goes out only once the server has accepted
// the current one ("RT_D" is "1"). Nothing is sent again while a request is still out. A
// transfer that failed (no answer, or an HTTP status of 400 or more) is tried again when the
// 30-second real-time countdown started by its send runs out; an answer without "1" is sent
// again after a pause that starts at one second and doubles up to thirty, back to one second
// once a report is accepted, so a failing server is never flooded.
//
// Every queued report is also kept in the settings store (one key per report, written with the
// action that made it) and removed when the server accepts it, so what a run could not send
// goes out, in order, after the next start: each report arrives at least once.
//
// Each report carries an id of its own as one more form field ("report_id", after the fields
// the kind defines), the same on every try, so a server can drop a copy it already took (an
// answer that came after the client gave up). The queue is bounded (KeptQueueLimit).
//
// The device's sign-up and each session's login are reported when the game announces a first
// launch and a session start (GameEvents); the client listens from its Awake on.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "game/core/GameEvents.h"
#include "game/core/Singleton.h"
#include "game/services/Http_OP.h"

using HTTPCallBackListen = std::function<void(const TokenMsg&)>;

class Net_http : public FrameWork::Singleton<Net_http> {
  public:
    static constexpr const char* kObjectName = "Net_http";
    // The collection server's base, a build setting; the program may override it (--telemetry-url).
    static inline std::string defaultBaseUrl = "http://127.0.0.1:8787/collect/log/";

    std::string m_ip = defaultBaseUrl;
    std::map<Http_OP, std::string> m_URLs;
    HTTPCallBackListen HTTPCallBack;  // called once with the next answer, then cleared
    std::deque<MessageData> messageDatas;
    float TimeOut = 30;    // real seconds until the next try while one is awaited
    bool is_send = false;  // a request is out, or the next try is being waited for
    float gameTime = 0;

    static constexpr float kFirstPause = 1;  // after the first answer without "1"
    static constexpr float kLongestPause = 30;
    static constexpr size_t kLoggedAnswerLength = 200;
    static constexpr const char* kReportIdField = "report_id";
    // The monotonic clock the countdowns read; tests put a clock of their own here.
    static inline std::function<std::chrono::steady_clock::time_point()> realNow = [] {
        return std::chrono::steady_clock::now();
    };

    void SetInfo(Http_OP OP, HttpForm dic, float timeout);

    HttpForm SetEquipSign();
    HttpForm SetProp(const std::string& prop_id, const std::string& prop_type, const std::string& prop_num,
                     const std::string& prop_source);
    HttpForm SetUI(const std::string& interface_id);
    HttpForm SetAD(const std::string& advertise_id, const std::string& position);
    HttpForm SetLevel(int level, const std::string& reach_time);
    HttpForm SetLogin();

    void SendMessage(Http_OP http_OP, const HttpForm& mess);
    std::string GetUrl(Http_OP op) const;
    // The "RT_D" text of the answer; empty when it cannot be read.
    static std::string RectMessage(Http_OP _OP, const std::string& hander);

    // Queues a report in one call, the way every screen reports (time-out 30 s).
    static void Report(Http_OP op, HttpForm form);
    // An answer or error text as it may go into the log: at most kLoggedAnswerLength characters,
    // control characters escaped, so no answer can flood the log or forge lines in it.
    static std::string LoggableText(const std::string& text);
    // A report as the settings store keeps it, and back; nothing for a text this client did
    // not write (too large, too deep, an unknown kind, a field that is not text).
    static std::string KeptText(const MessageData& report);
    static std::optional<MessageData> ParseKept(const std::string& text);
    // Whether a request is out right now (as opposed to waiting for the next try).
    bool InFlight() const { return inFlight_; }
    float NextPause() const { return pause_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "Net_http"; }

  private:
    void OnGameEvent(FrameWork::GameEvent event);
    engine::Routine PostSequence(Http_OP op, HttpForm form);
    void OnAnswer(Http_OP op, const std::string& text);
    void OnTransferError(const std::string& why);
    void WaitBeforeNextTry(float seconds);
    HttpForm Common(const char* deviceField) const;
    void LoadKeptReports();
    std::string KeepReport(const MessageData& report);
    void DropHead();
    void KeepWithinBounds();
    std::string NextReportId();
    float RealStep();

    static constexpr std::chrono::seconds kLostRequest{90};  // thrice the transfer's own time-out
    bool inFlight_ = false;
    std::chrono::steady_clock::time_point sentAt_;
    std::chrono::steady_clock::time_point lastTick_;
    bool ticked_ = false;
    float pause_ = kFirstPause;
    uint64_t nextKeptNumber_ = 1;
    std::string serialStamp_;  // the report ids' numbering, as the store keeps it
    uint64_t serialCount_ = 0;
    FrameWork::GameEvents::Connection gameEvents_;  // ends with the client
};
