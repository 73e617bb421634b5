#include "game/services/Net_http.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/assets/AuthoredJson.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WorldFwd.h"
#include "engine/services/Http.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/RoutineRunner.h"
#include "game/core/Sys.h"
#include "game/data/GameDate.h"
#include "game/data/KeepString.h"
#include "game/services/GetPhoneInfoManager.h"
#include "game/services/KeptQueueLimit.h"

// A kept report: {"op": kind, "timeout": seconds, "form": [[name, value], ...]}.
std::string Net_http::KeptText(const MessageData& report) {
    nlohmann::json form = nlohmann::json::array();
    for (const auto& [name, value] : report._dic) form.push_back({name, value});
    // A device fact that is not UTF-8 is replaced rather than thrown on: keeping never fails.
    return nlohmann::json{{"op", static_cast<int>(report._OP)}, {"timeout", report._timeout}, {"form", form}}
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// A kept report is a handful of short texts; anything larger or deeper was not written here.
constexpr engine::JsonLimits kKeptLimits{64 * 1024, 4};

}  // namespace

std::optional<MessageData> Net_http::ParseKept(const std::string& text) {
    engine::JsonReadResult read = engine::ReadAuthoredJson(text, "", kKeptLimits);
    if (!read.ok() || !read.value->is_object()) return std::nullopt;
    const engine::AuthoredJson& kept = *read.value;
    auto op = kept.find("op");
    auto timeout = kept.find("timeout");
    auto form = kept.find("form");
    if (op == kept.end() || timeout == kept.end() || form == kept.end() || !form->is_array())
        return std::nullopt;
    const auto kind =
        engine::IntegerIn(*op, static_cast<int>(Http_OP::EQUIPSIGN), static_cast<int>(Http_OP::LOGIN));
    const auto seconds = engine::FiniteFloat(*timeout);
    if (!kind || !seconds) return std::nullopt;
    MessageData report;
    report._OP = static_cast<Http_OP>(*kind);
    report._timeout = std::clamp(*seconds, 1.0f, 300.0f);
    for (const auto& field : *form) {
        if (!field.is_array() || field.size() != 2 || !field[0].is_string() || !field[1].is_string())
            return std::nullopt;
        report._dic.emplace_back(field[0].get<std::string>(), field[1].get<std::string>());
    }
    return report;
}

void Net_http::Awake() {
    m_URLs = {
        {Http_OP::EQUIPSIGN, "game/signAdd"},        {Http_OP::PROP, "game/propAdd"},
        {Http_OP::UIINTERFACE, "game/interfaceAdd"}, {Http_OP::LEVEL, "game/levelAdd"},
        {Http_OP::AD, "game/advertiseAdd"},          {Http_OP::LOGIN, "game/loginAdd"},
    };
    m_ip = defaultBaseUrl;
    // Loaded before listening starts, so a report raised by an event gets a higher number than the
    // kept ones and a place behind them.
    LoadKeptReports();
    gameEvents_ = FrameWork::GameEvents::Listen([this](FrameWork::GameEvent event) { OnGameEvent(event); });
}

void Net_http::OnGameEvent(FrameWork::GameEvent event) {
    switch (event) {
        case FrameWork::GameEvent::FirstLaunch:
            SetInfo(Http_OP::EQUIPSIGN, SetEquipSign(), 30);
            break;
        case FrameWork::GameEvent::SessionStart:
            SetInfo(Http_OP::LOGIN, SetLogin(), 30);
            break;
    }
}

void Net_http::Start() {
    TimeOut = 30;
}

// Reports a previous run could not send go first, in the order they were queued (their keys
// sort that way).
void Net_http::LoadKeptReports() {
    engine::SettingsStore* store = GameDate::Store();
    if (!store) return;
    std::deque<MessageData> kept;
    for (const std::string& key : store->Keys()) {
        if (!KeepString::IsKeptReportKey(key)) continue;
        const std::string number = key.substr(KeepString::telemetryQueueStr.size());
        uint64_t value = 0;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        std::optional<MessageData> report = ParseKept(store->GetString(key));
        if (ec != std::errc{} || end != number.data() + number.size() || !report) {
            engine::Log::Error("telemetry: dropped an unreadable kept report \"{}\"", LoggableText(key));
            store->DeleteKey(key);
            continue;
        }
        report->keptKey = key;
        nextKeptNumber_ = std::max(nextKeptNumber_, value + 1);
        kept.push_back(std::move(*report));
    }
    messageDatas.insert(messageDatas.begin(), kept.begin(), kept.end());
    // A store from before the queue had bounds, or from a long time offline.
    auto batch = GameDate::BeginBatch();
    KeepWithinBounds();
}

void Net_http::KeepWithinBounds() {
    const std::vector<size_t> drop = KeptQueueLimit::ToDrop(messageDatas);
    if (drop.empty()) return;
    engine::SettingsStore* store = GameDate::Store();
    std::deque<MessageData> kept;
    size_t next = 0;
    for (size_t i = 0; i < messageDatas.size(); ++i) {
        if (next < drop.size() && drop[next] == i) {
            ++next;
            if (store && !messageDatas[i].keptKey.empty()) store->DeleteKey(messageDatas[i].keptKey);
            continue;
        }
        kept.push_back(std::move(messageDatas[i]));
    }
    engine::Log::Info("telemetry: {} reports dropped to keep the queue within bounds", drop.size());
    messageDatas = std::move(kept);
}

std::string Net_http::KeepReport(const MessageData& report) {
    engine::SettingsStore* store = GameDate::Store();
    // Without a store the key is empty, and the report lives only in memory.
    if (!store) return {};
    // Twenty digits hold the largest 64-bit number. The zero padding makes text order equal to
    // number order; without it "10" would sort before "9".
    const std::string key = fmt::format("{}{:020}", KeepString::telemetryQueueStr, nextKeptNumber_++);
    store->SetString(key, KeptText(report));
    return key;
}

// A report's own id: the device, when this store numbered its first report, and the report's
// number. It is the same on every try and after a restart (it is kept with the form), so a
// server that took a report whose answer came too late can tell the second copy. Numbers come
// from the store, not from chance, so a replayed run keeps the same ids.
std::string Net_http::NextReportId() {
    engine::SettingsStore* store = GameDate::Store();
    if (store) {
        std::istringstream kept(store->GetString(KeepString::telemetrySerialStr));
        std::string stamp;
        uint64_t count = 0;
        if (kept >> stamp >> count && stamp.size() <= 16 &&
            stamp.find_first_not_of("0123456789abcdef") == std::string::npos) {
            serialStamp_ = stamp;
            serialCount_ = count;
        }
    }
    if (serialStamp_.empty()) {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Sys::Now().time_since_epoch()).count();
        serialStamp_ = fmt::format("{:x}", static_cast<uint64_t>(ms));
    }
    ++serialCount_;
    if (store)
        store->SetString(KeepString::telemetrySerialStr, fmt::format("{} {}", serialStamp_, serialCount_));
    return fmt::format("{}-{}-{}", GameDate::Instance().date.UUID, serialStamp_, serialCount_);
}

void Net_http::SetInfo(Http_OP OP, HttpForm dic, float timeout) {
    // The id's number, the report and what the bounds drop are saved together.
    auto batch = GameDate::BeginBatch();
    dic.emplace_back(kReportIdField, NextReportId());
    MessageData report{timeout, OP, std::move(dic), {}};
    report.keptKey = KeepReport(report);
    messageDatas.push_back(std::move(report));
    KeepWithinBounds();
}

void Net_http::Report(Http_OP op, HttpForm form) {
    // Without a live client the report is dropped, not queued.
    if (Net_http* client = instance()) client->SetInfo(op, std::move(form), 30);
}

void Net_http::DropHead() {
    if (messageDatas.empty()) return;
    // The stored copy goes too, or the next run would send the report again. Its key must be read
    // before pop_front destroys it.
    if (engine::SettingsStore* store = GameDate::Store(); store && !messageDatas.front().keptKey.empty())
        store->DeleteKey(messageDatas.front().keptKey);
    messageDatas.pop_front();
}

// The seconds of real time since the previous frame's tick. Headless frames run far faster
// than real time, and the countdown is the server's protection from being asked too often.
float Net_http::RealStep() {
    const std::chrono::steady_clock::time_point now = realNow();
    const float step = ticked_ ? std::chrono::duration<float>(now - lastTick_).count() : 0.0f;
    lastTick_ = now;
    ticked_ = true;
    return std::max(step, 0.0f);
}

void Net_http::Update() {
    gameTime += static_cast<float>(engine::Time::deltaTime());
    const float realStep = RealStep();
    if (messageDatas.empty()) return;
    if (inFlight_) {
        // The transfer has a time-out of its own, so an answer or an error always comes; the
        // wall clock only guards against one lost with its routine. Frames may run far faster
        // than the network (headless runs), so frame time cannot decide that.
        TimeOut -= realStep;
        if (realNow() - sentAt_ > kLostRequest) OnTransferError("no answer came back");
        return;
    }
    if (!is_send) {
        is_send = true;
        TimeOut = messageDatas.front()._timeout;
        SendMessage(messageDatas.front()._OP, messageDatas.front()._dic);
        return;
    }
    TimeOut -= realStep;
    if (TimeOut < 0) {
        is_send = false;
        TimeOut = messageDatas.front()._timeout;
    }
}

void Net_http::SendMessage(Http_OP http_OP, const HttpForm& mess) {
    engine::IHttpClient* http = engine::CurrentServices().http;
    if (!http || !http->Reachable()) return;  // offline: the countdown brings the next try
    auto* runner = FrameWork::RoutineRunner::instance();
    if (!runner) return;
    inFlight_ = true;
    sentAt_ = realNow();
    // The sequence reads and writes this client, so it stops with it.
    runner->StartCor(PostSequence(http_OP, mess), *this);
}

std::string Net_http::GetUrl(Http_OP op) const {
    // An unlisted kind gives an empty address, which PostSequence reports as an error. Base and
    // path are joined as they stand, so a slash between them must come from the base.
    auto it = m_URLs.find(op);
    return it == m_URLs.end() ? std::string() : m_ip + it->second;
}

engine::Routine Net_http::PostSequence(Http_OP op, HttpForm form) {
    std::string url = GetUrl(op);
    engine::IHttpClient* http = engine::CurrentServices().http;
    if (url.empty() || !http) {
        OnTransferError("no address for this report");
        co_return;
    }
    // The answer lands in shared state, so a client torn down mid-request is never touched.
    auto answer = std::make_shared<std::optional<engine::HttpResponse>>();
    http->PostForm(url, form, 30, [answer](const engine::HttpResponse& r) { *answer = r; });
    co_await engine::WaitUntil([answer] { return answer->has_value(); });
    const engine::HttpResponse& r = **answer;
    if (!r.ok) {
        OnTransferError(r.error);
        co_return;
    }
    if (r.status >= 400) {
        OnTransferError(fmt::format("HTTP status {}: {}", r.status, LoggableText(r.body)));
        co_return;
    }
    engine::Log::Info("telemetry {} answered {} status {}", static_cast<int>(op), LoggableText(r.body),
                      r.status);
    if (HTTPCallBack) {
        auto listener = std::move(HTTPCallBack);
        HTTPCallBack = nullptr;
        listener(TokenMsg{r.body, op, form});
    }
    OnAnswer(op, r.body);
}

// The head waits for what is left of the countdown its send started.
void Net_http::OnTransferError(const std::string& why) {
    engine::Log::Info("telemetry error: {}", LoggableText(why));
    inFlight_ = false;
    is_send = true;
    // A failure 4 s into a 30 s countdown leaves 26 s to wait. One that comes after the countdown
    // has run out is raised to 0, so the next try follows almost at once.
    if (TimeOut < 0) TimeOut = 0;
}

void Net_http::WaitBeforeNextTry(float seconds) {
    inFlight_ = false;
    // Keeps Update counting TimeOut down; with false it would send again in the next frame.
    is_send = true;
    TimeOut = seconds;
}

void Net_http::OnAnswer(Http_OP op, const std::string& text) {
    inFlight_ = false;
    if (RectMessage(op, text) == "1") {
        // The head is removed only if its kind matches the answered one.
        if (!messageDatas.empty() && messageDatas.front()._OP == op) DropHead();
        // An accepted report ends the run of refusals, so the next one starts again from the
        // shortest pause.
        pause_ = kFirstPause;
        is_send = false;
        TimeOut = messageDatas.empty() ? 30 : messageDatas.front()._timeout;
        return;
    }
    // Refused or unreadable: the same head again, after a pause that grows while this lasts.
    WaitBeforeNextTry(pause_);
    // Doubled after use, so refusals in a row wait one, two, then four times the first pause, up
    // to the longest.
    pause_ = std::min(pause_ * 2, kLongestPause);
}

std::string Net_http::LoggableText(const std::string& text) {
    std::string out;
    const size_t shown = std::min(text.size(), kLoggedAnswerLength);
    for (size_t i = 0; i < shown; ++i) {
        // Taken as unsigned, since bytes from 0x80 up could otherwise be negative and be escaped
        // as control characters; this way UTF-8 text passes through unchanged.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7f)
            out += fmt::format("\\x{:02x}", c);
        else
            out += static_cast<char>(c);
    }
    // Gives the full size of the text, not of the part shown.
    if (text.size() > shown) out += fmt::format("... ({} bytes)", text.size());
    return out;
}

std::string Net_http::RectMessage(Http_OP _OP, const std::string& hander) {
    if (_OP == Http_OP::NULL_OP) return "0";
    // The answer is a two-member object: anything much larger or deeper is refused unread, so
    // no server can make a frame parse megabytes.
    engine::JsonReadResult read = engine::ReadAuthoredJson(hander, "", engine::kAnswerLimits);
    if (!read.ok() || !read.value->is_object()) return "";
    const engine::AuthoredJson& answer = *read.value;
    auto it = answer.find("RT_D");
    if (it == answer.end() || !it->is_string()) return "";
    return it->get<std::string>();
}

// ---------------------------------------------------------------------------------------------
// Forms: every value is taken now, when the report is queued.

HttpForm Net_http::Common(const char* deviceField) const {
    // The caller names the device field because the sign-up form calls it "code" and the other
    // forms "device_code".
    const Date& date = GameDate::Instance().date;
    return {{"game_id", date.GameID}, {deviceField, date.UUID}};
}

HttpForm Net_http::SetEquipSign() {
    HttpForm form = Common("code");
    form.insert(form.end(), {{"brand", GetPhoneInfoManager::GetBrand()},
                             {"model", GetPhoneInfoManager::GetModel()},
                             {"memory", GetPhoneInfoManager::GetMemory()},
                             {"storage", GetPhoneInfoManager::GetStorage()},
                             {"system", GetPhoneInfoManager::GetSystem()},
                             {"system_version", GetPhoneInfoManager::GetSystem_Version()},
                             {"sign_time", Sys::Instance().GetHttpData()},
                             {"country", GetPhoneInfoManager::GetCountry()}});
    return form;
}

HttpForm Net_http::SetProp(const std::string& prop_id, const std::string& prop_type,
                           const std::string& prop_num, const std::string& prop_source) {
    HttpForm form = Common("device_code");
    form.insert(form.end(), {{"prop_id", prop_id},
                             {"prop_type", prop_type},
                             {"prop_num", prop_num},
                             {"prop_source", prop_source},
                             {"current_time", Sys::Instance().GetHttpData()},
                             {"country", GetPhoneInfoManager::GetCountry()}});
    return form;
}

HttpForm Net_http::SetUI(const std::string& interface_id) {
    HttpForm form = Common("device_code");
    form.insert(form.end(), {{"interface_id", interface_id},
                             {"current_time", Sys::Instance().GetHttpData()},
                             {"country", GetPhoneInfoManager::GetCountry()},
                             {"time", fmt::format("{}", gameTime)}});
    // Reset after it has been written to the form, so each report carries only the game time since
    // the previous one. Building this form therefore has an effect and should happen once per
    // report.
    gameTime = 0;
    return form;
}

HttpForm Net_http::SetAD(const std::string& advertise_id, const std::string& position) {
    HttpForm form = Common("device_code");
    form.insert(form.end(), {{"advertise_id", advertise_id},
                             {"position", position},
                             {"current_time", Sys::Instance().GetHttpData()},
                             {"country", GetPhoneInfoManager::GetCountry()}});
    return form;
}

HttpForm Net_http::SetLevel(int level, const std::string& reach_time) {
    HttpForm form = Common("device_code");
    // The time reached comes from the caller; unlike the other forms, this one does not read the
    // clock itself.
    form.insert(form.end(), {{"level", std::to_string(level)},
                             {"reach_time", reach_time},
                             {"country", GetPhoneInfoManager::GetCountry()}});
    return form;
}

HttpForm Net_http::SetLogin() {
    HttpForm form = Common("device_code");
    // Read when the session starts, so a login report that is only accepted in a later run still
    // carries the original time.
    form.insert(form.end(), {{"login_time", Sys::Instance().GetHttpData()},
                             {"country", GetPhoneInfoManager::GetCountry()}});
    return form;
}
