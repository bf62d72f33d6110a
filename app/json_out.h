// A small writer for the one-line JSON objects the tools print.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wsapp {

std::string JsonString(std::string_view s);
// A number as JSON writes it (6 significant digits); null when it is not finite.
std::string JsonNumber(double v);
// A list of values already written as JSON.
std::string JsonList(const std::vector<std::string>& items);

class JsonObject {
public:
    JsonObject& Raw(std::string_view key, const std::string& json);
    JsonObject& Str(std::string_view key, std::string_view v) { return Raw(key, JsonString(v)); }
    JsonObject& Int(std::string_view key, int64_t v) { return Raw(key, std::to_string(v)); }
    JsonObject& Num(std::string_view key, double v) { return Raw(key, JsonNumber(v)); }
    JsonObject& Bool(std::string_view key, bool v) { return Raw(key, v ? "true" : "false"); }
    std::string str() const { return "{" + body_ + "}"; }

private:
    std::string body_;
};

}  // namespace wsapp
