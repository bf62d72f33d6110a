/*
 * Builds JSON text by plain string concatenation. JsonObject's typed adders turn their value into
 * text and end in Raw, which escapes the key and joins the pair to the body; JsonList does the
 * joining for arrays.
 */
#include "app/json_out.h"

#include <cmath>
#include <cstdio>

namespace wsapp {

std::string JsonString(std::string_view s) {
    std::string out = "\"";
    // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative, pass for control characters
    // and get escaped.
    for (unsigned char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string JsonList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (const std::string& item : items) {
        if (out.size() > 1) out += ",";
        out += item;
    }
    return out + "]";
}

// `json` goes in unchecked, so it must already be valid JSON.
JsonObject& JsonObject::Raw(std::string_view key, const std::string& json) {
    if (!body_.empty()) body_ += ",";
    body_ += JsonString(key) + ":" + json;
    return *this;
}

std::string JsonNumber(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

}  // namespace wsapp
