// The telemetry client: a first-in-first-out queue of reports sent one at a time as form
// posts to the collection server. The next report goes out only once the server has accepted
// the current one ("RT_D" is "1"); a refused report is sent again at once, and one that got no
// answer is sent again when the 30-second real-time countdown runs out. The queue lives in
// memory only.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Routine.h"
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
    float TimeOut = 30;
    bool is_send = false;
    float gameTime = 0;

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

    void Awake() override;
    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "Net_http"; }

private:
    engine::Routine PostSequence(Http_OP op, HttpForm form);
    void OnAnswer(Http_OP op, const std::string& text);
    HttpForm Common(const char* deviceField) const;
};
