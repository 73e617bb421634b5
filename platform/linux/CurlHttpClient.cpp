// The HTTP client's worker: one thread driving a curl multi handle, woken by new requests and
// by shutdown, posting finished transfers into a queue the frame thread drains.
#include "platform/linux/CurlHttpClient.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <cmath>
#include <deque>
#include <map>
#include <thread>
#include <vector>

namespace platform {

using engine::FormFields;
using engine::HttpCallback;
using engine::HttpResponse;

namespace {

struct Request {
    uint64_t id;
    std::string url;
    FormFields fields;
    long timeoutMs;
};

struct Completion {
    uint64_t id;
    HttpResponse response;
};

// One running transfer; the easy handle points back here through CURLOPT_PRIVATE.
struct Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    std::string form;  // curl reads the posted body from here until the transfer ends
    std::string body;
    bool bodyTooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
    }
};

constexpr long kMaxConnectionsPerHost = 6;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long TimeoutMs(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) seconds = CurlHttpClient::kDefaultTimeoutSeconds;
    return std::max(1L, std::lround(seconds * 1000.0));
}

std::string Escape(CURL* easy, const std::string& text) {
    char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    std::string result = escaped ? escaped : "";
    curl_free(escaped);
    return result;
}

std::string EncodeForm(CURL* easy, const FormFields& fields) {
    std::string form;
    for (const auto& [name, value] : fields) {
        if (!form.empty()) form += '&';
        form += Escape(easy, name);
        form += '=';
        form += Escape(easy, value);
    }
    return form;
}

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->body.size() + bytes > CurlHttpClient::kMaxBodyBytes) {
        transfer->bodyTooLarge = true;
        return 0;  // makes curl abort the transfer
    }
    transfer->body.append(data, bytes);
    return bytes;
}

}  // namespace

class CurlHttpClient::Worker {
  public:
    Worker() : multi_(curl_multi_init()) {
        // Bursts of posts queue inside curl and reuse a few kept-alive connections instead of
        // opening a socket each.
        curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxConnectionsPerHost);
        // A form post gets no "Expect: 100-continue" round trip.
        headers_ = curl_slist_append(headers_, "Content-Type: application/x-www-form-urlencoded");
        headers_ = curl_slist_append(headers_, "Expect:");
        thread_ = std::thread([this] { Run(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        curl_multi_cleanup(multi_);
        curl_slist_free_all(headers_);
    }

    void Submit(Request request) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(request));
        }
        curl_multi_wakeup(multi_);
    }

    std::vector<Completion> TakeCompletions() {
        std::lock_guard lock(mutex_);
        return std::exchange(finished_, {});
    }

  private:
    void Run() {
        while (!StartIncoming()) {
            int running = 0;
            curl_multi_perform(multi_, &running);
            CollectFinished();
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Shutting down: abort whatever is still in flight; nobody will read its answer.
        for (auto& [easy, transfer] : active_) curl_multi_remove_handle(multi_, easy);
        active_.clear();
    }

    // Moves newly posted requests into curl; returns true once shutdown was asked for.
    bool StartIncoming() {
        std::deque<Request> requests;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return true;
            requests.swap(incoming_);
        }
        for (Request& request : requests) Start(request);
        return false;
    }

    void Start(const Request& request) {
        auto transfer = std::make_unique<Transfer>();
        transfer->id = request.id;
        transfer->easy = curl_easy_init();
        CURL* easy = transfer->easy;
        if (!easy) return Fail(request.id, "could not create a transfer");
        transfer->form = EncodeForm(easy, request.fields);
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->form.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->form.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Ringfire");
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.timeoutMs);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, request.timeoutMs);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // time-outs must not use signals in a thread
        // Aborting mid-lookup leaves the resolver thread to finish on its own instead of waiting
        // for a slow name server, so shutdown stays prompt.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK)
            return Fail(request.id, "could not start the transfer");
        active_.emplace(easy, std::move(transfer));
    }

    void CollectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            auto node = active_.extract(easy);
            curl_multi_remove_handle(multi_, easy);
            if (!node.empty()) Finish(*node.mapped(), result);
        }
    }

    void Finish(Transfer& transfer, CURLcode result) {
        HttpResponse response;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
        response.ok = result == CURLE_OK;
        if (response.ok) {
            response.body = std::move(transfer.body);
        } else if (transfer.bodyTooLarge) {
            response.error = "the answer is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
        } else {
            response.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(result);
        }
        Queue({transfer.id, std::move(response)});
    }

    void Fail(uint64_t id, const std::string& why) {
        HttpResponse response;
        response.error = why;
        Queue({id, std::move(response)});
    }

    void Queue(Completion completion) {
        std::lock_guard lock(mutex_);
        finished_.push_back(std::move(completion));
    }

    CURLM* multi_;
    curl_slist* headers_ = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> active_;  // worker thread only

    std::mutex mutex_;
    std::deque<Request> incoming_;
    std::vector<Completion> finished_;
    bool stopping_ = false;
    std::thread thread_;
};

CurlHttpClient::CurlHttpClient() {
    InitCurlOnce();
    worker_ = std::make_unique<Worker>();
}

CurlHttpClient::~CurlHttpClient() {
    worker_.reset();  // joins the worker first, so nothing can complete while callbacks go
}

void CurlHttpClient::PostForm(const std::string& url, const FormFields& fields, double timeoutSeconds,
                              HttpCallback done) {
    uint64_t id;
    {
        std::lock_guard lock(callbacksMutex_);
        id = ++nextRequest_;
        callbacks_.emplace(id, std::move(done));
    }
    worker_->Submit({id, url, fields, TimeoutMs(timeoutSeconds)});
}

void CurlHttpClient::DeliverCompletions() {
    // Completions posted while these callbacks run wait for the next call.
    for (Completion& completion : worker_->TakeCompletions()) {
        HttpCallback callback;
        {
            std::lock_guard lock(callbacksMutex_);
            auto node = callbacks_.extract(completion.id);
            if (node.empty()) continue;
            callback = std::move(node.mapped());
        }
        if (callback) callback(completion.response);
    }
}

bool CurlHttpClient::Reachable() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return true;  // cannot tell: let the request itself find out
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next)
        up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
    freeifaddrs(list);
    return up;
}

}  // namespace platform
