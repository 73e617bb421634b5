// The kinds of telemetry report and the path of each under the collection server's base.
#pragma once

#include <string>
#include <utility>
#include <vector>

enum class Http_OP {
    NULL_OP = 0,  // "NULL" is taken by the C library
    EQUIPSIGN = 1,
    PROP = 2,
    UIINTERFACE = 3,
    LEVEL = 4,
    AD = 5,
    LOGIN = 6,
};

// A report's form: name/value text fields in the order they are sent.
using HttpForm = std::vector<std::pair<std::string, std::string>>;

// One queued report.
struct MessageData {
    float _timeout = 30;
    Http_OP _OP = Http_OP::NULL_OP;
    HttpForm _dic;
    std::string keptKey;  // where the settings store keeps it until accepted; empty if nowhere
};

// What a listener of the telemetry client is handed after each answer.
struct TokenMsg {
    std::string hander;  // the answer's text
    Http_OP _OP = Http_OP::NULL_OP;
    HttpForm dic;
};
