#include "game/services/Net_http.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/Http.h"
#include "game/core/RoutineRunner.h"
#include "game/core/Sys.h"
#include "game/data/GameDate.h"
#include "game/services/GetPhoneInfoManager.h"

void Net_http::Awake() {
    m_URLs = {
        {Http_OP::EQUIPSIGN, "game/signAdd"},    {Http_OP::PROP, "game/propAdd"},
        {Http_OP::UIINTERFACE, "game/interfaceAdd"}, {Http_OP::LEVEL, "game/levelAdd"},
        {Http_OP::AD, "game/advertiseAdd"},      {Http_OP::LOGIN, "game/loginAdd"},
    };
    m_ip = defaultBaseUrl;
}

void Net_http::Start() {
    TimeOut = 30;
}

void Net_http::SetInfo(Http_OP OP, HttpForm dic, float timeout) {
    messageDatas.push_back(MessageData{timeout, OP, std::move(dic)});
}

void Net_http::Report(Http_OP op, HttpForm form) {
    if (Net_http* client = instance()) client->SetInfo(op, std::move(form), 30);
}

void Net_http::Update() {
    gameTime += static_cast<float>(engine::Time::deltaTime());
    if (messageDatas.empty()) return;
    if (!is_send) {
        is_send = true;
        SendMessage(messageDatas.front()._OP, messageDatas.front()._dic);
    }
    if (TimeOut >= 0) {
        TimeOut -= static_cast<float>(engine::Time::unscaledDeltaTime());
        if (TimeOut < 0) {
            is_send = false;
            TimeOut = messageDatas.front()._timeout;
        }
    }
}

void Net_http::SendMessage(Http_OP http_OP, const HttpForm& mess) {
    engine::IHttpClient* http = world().services().http;
    if (!http || !http->Reachable()) return;
    if (auto* runner = FrameWork::RoutineRunner::instance()) runner->StartCor(PostSequence(http_OP, mess));
}

std::string Net_http::GetUrl(Http_OP op) const {
    auto it = m_URLs.find(op);
    return it == m_URLs.end() ? std::string() : m_ip + it->second;
}

engine::Routine Net_http::PostSequence(Http_OP op, HttpForm form) {
    std::string url = GetUrl(op);
    if (url.empty()) co_return;
    engine::IHttpClient* http = world().services().http;
    if (!http) co_return;
    // The answer lands in shared state, so a client torn down mid-request is never touched.
    auto answer = std::make_shared<std::optional<engine::HttpResponse>>();
    http->PostForm(url, form, 30, [answer](const engine::HttpResponse& r) { *answer = r; });
    co_await engine::WaitUntil([answer] { return answer->has_value(); });
    const engine::HttpResponse& r = **answer;
    if (!r.ok) {
        engine::Log::Info("telemetry error: {}", r.error);
        co_return;
    }
    engine::Log::Info("telemetry {} answered {} status {}", static_cast<int>(op), r.body, r.status);
    if (HTTPCallBack) {
        auto listener = std::move(HTTPCallBack);
        HTTPCallBack = nullptr;
        listener(TokenMsg{r.body, op, form});
    }
    OnAnswer(op, r.body);
}

void Net_http::OnAnswer(Http_OP op, const std::string& text) {
    if (RectMessage(op, text) == "1") {
        if (!messageDatas.empty() && messageDatas.front()._OP == op) {
            messageDatas.pop_front();
            if (messageDatas.empty()) {
                TimeOut = 30;
                is_send = false;
            }
        }
        is_send = false;
        if (!messageDatas.empty()) TimeOut = messageDatas.front()._timeout;
        return;
    }
    is_send = false;
    if (!messageDatas.empty()) TimeOut = messageDatas.front()._timeout;
}

std::string Net_http::RectMessage(Http_OP _OP, const std::string& hander) {
    if (_OP == Http_OP::NULL_OP) return "0";
    nlohmann::json answer = nlohmann::json::parse(hander, nullptr, false);
    if (!answer.is_object()) return "";
    auto it = answer.find("RT_D");
    if (it == answer.end() || !it->is_string()) return "";
    return it->get<std::string>();
}

// ---------------------------------------------------------------------------------------------
// Forms: every value is taken now, when the report is queued.

HttpForm Net_http::Common(const char* deviceField) const {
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

HttpForm Net_http::SetProp(const std::string& prop_id, const std::string& prop_type, const std::string& prop_num,
                           const std::string& prop_source) {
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
    form.insert(form.end(), {{"level", std::to_string(level)},
                             {"reach_time", reach_time},
                             {"country", GetPhoneInfoManager::GetCountry()}});
    return form;
}

HttpForm Net_http::SetLogin() {
    HttpForm form = Common("device_code");
    form.insert(form.end(), {{"login_time", Sys::Instance().GetHttpData()},
                             {"country", GetPhoneInfoManager::GetCountry()}});
    return form;
}
