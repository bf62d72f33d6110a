/*
 * Turns the JSON text of a play script into checked PlayStep values, or into a single message
 * about the first fault. ReadPlayScript loads a file within the size limit and passes its text to
 * ParsePlayScript, which checks the outer object and calls Step for each entry. Step and its
 * helpers report a bad value by throwing StepFault; ParsePlayScript catches it and puts the source
 * and step index in front. A script with a fault yields no steps at all, even if earlier ones were
 * good.
 */
#include "engine/scene/script_file.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/scene/scene_doc.h"

namespace ws {
namespace {

using Json = nlohmann::ordered_json;

// A step that cannot be played: thrown inside this file only, turned into the message.
struct StepFault {
    std::string what;
};

// The text continues a sentence that starts "step 3 ", so it begins with a verb or with the quoted
// key it is about.
[[noreturn]] void Fault(std::string what) { throw StepFault{std::move(what)}; }

// Step recognises an action by this list, and its last branch takes whatever is left as "bot"; a
// new action needs its own branch before that one and a place in the "needs one action" message.
constexpr const char* kActions[] = {"hold", "press", "axis", "key", "click", "aim", "bot"};

std::string Kind(const Json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "a list";
    return "an object";
}

double Seconds(const Json& step, const char* key, bool positive) {
    // Must come before the lookup: the step is const, and indexing a const object by a key it
    // lacks is undefined.
    if (!step.contains(key)) Fault(std::string("needs \"") + key + "\" (seconds)");
    const Json& v = step[key];
    if (!v.is_number()) Fault(std::string("\"") + key + "\" must be a number, not " + Kind(v));
    double s = v.get<double>();
    // Zero is accepted for "at", a step at the very start, but not for "for", a span that would
    // last no time.
    if (!std::isfinite(s) || s < 0 || (positive && s == 0))
        Fault(std::string("\"") + key + "\" must be " + (positive ? "above 0" : "0 or more") +
              ", not " + v.dump());
    return s;
}

std::string Name(const Json& v, const char* key) {
    // An empty string is shown as "" in the message, since Kind would only say "a string".
    if (!v.is_string() || v.get<std::string>().empty())
        Fault(std::string("\"") + key + "\" must be a non-empty string, not " +
              (v.is_string() ? std::string("\"\"") : Kind(v)));
    return v.get<std::string>();
}

PlayStep::Target AimTarget(const Json& v) {
    if (!v.is_object()) Fault("\"aim\" must be an object or null, not " + Kind(v));
    PlayStep::Target t;
    for (const auto& [key, value] : v.items()) {
        if (key == "tag") {
            t.tag = Name(value, "tag");
        } else if (key == "name") {
            t.name = Name(value, "name");
        } else if (key == "red") {
            if (!value.is_boolean()) Fault("\"red\" must be true or false, not " + Kind(value));
            t.red = value.get<bool>();
        } else {
            Fault("\"aim\" has an unknown key \"" + key + "\" (tag, name, red)");
        }
    }
    // Name refuses empty strings, so empty here means the key was not given. The two being equal
    // means both or neither were, and "red" alone is not enough.
    if (t.tag.empty() == t.name.empty()) Fault("\"aim\" needs either \"tag\" or \"name\"");
    return t;
}

PlayStep Step(const Json& j, int index) {
    if (!j.is_object()) Fault("must be an object, not " + Kind(j));
    PlayStep s;
    s.index = index;
    s.at = Seconds(j, "at", false);
    const char* action = nullptr;
    // Runs through the whole list instead of stopping at the first hit, so that a step with both
    // "hold" and "press" is rejected rather than played as a hold.
    for (const char* a : kActions)
        if (j.contains(a)) {
            if (action) Fault(std::string("has both \"") + action + "\" and \"" + a + "\"");
            action = a;
        }
    if (!action) Fault("needs one action: hold, press, axis, key, click, aim or bot");
    std::string act = action;
    const Json& v = j[action];
    bool usesFor = act == "hold" || act == "axis";
    bool usesValue = act == "axis";
    // The keys allowed depend on the action: "for" passes with hold and axis, "value" with axis
    // only, so a press step with "for" is a fault and not silently ignored.
    for (const auto& [key, value] : j.items()) {
        (void)value;
        if (key == "at" || key == action || (key == "for" && usesFor) ||
            (key == "value" && usesValue))
            continue;
        Fault("has an unknown key \"" + key + "\" for a \"" + act + "\" step");
    }
    if (act == "hold") {
        s.kind = PlayStep::Kind::Hold;
        s.name = Name(v, "hold");
        s.span = Seconds(j, "for", true);
    } else if (act == "press") {
        s.kind = PlayStep::Kind::Press;
        s.name = Name(v, "press");
    } else if (act == "axis") {
        s.kind = PlayStep::Kind::Axis;
        s.name = Name(v, "axis");
        if (!j.contains("value")) Fault("needs \"value\" (the axis value)");
        const Json& value = j["value"];
        if (!value.is_number()) Fault("\"value\" must be a number, not " + Kind(value));
        // Checked as a double before narrowing, because converting a number beyond float's range
        // is undefined: 1e39 is refused, 1e38 passes.
        if (!(std::abs(value.get<double>()) <= std::numeric_limits<float>::max()))
            Fault("\"value\" " + value.dump() + " is too large");
        s.value = value.get<float>();
        s.span = Seconds(j, "for", true);
    } else if (act == "key") {
        s.kind = PlayStep::Kind::Key;
        s.name = Name(v, "key");
        if (s.name != "Escape" && s.name != "Q")
            Fault("\"key\" must be \"Escape\" or \"Q\", not \"" + s.name + "\"");
    } else if (act == "click") {
        s.kind = PlayStep::Kind::Click;
        s.name = Name(v, "click");
    } else if (act == "aim") {
        s.kind = PlayStep::Kind::Aim;
        if (!v.is_null()) s.aim = AimTarget(v);
    } else {
        s.kind = PlayStep::Kind::Bot;
        if (!v.is_boolean()) Fault("\"bot\" must be true or false, not " + Kind(v));
        s.on = v.get<bool>();
    }
    return s;
}

}  // namespace

std::optional<PlayScript> ParsePlayScript(std::string_view text, std::string_view source,
                                          std::string& error) {
    const std::string prefix = std::string(source) + ": ";
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        // FailParse never returns; its SceneError is caught on the spot to take over the message
        // with line and column.
        try {
            scene::FailParse(std::string(source), text, e);
        } catch (const scene::SceneError& failure) {
            error = failure.message;
        }
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("steps") || !doc["steps"].is_array()) {
        error = prefix + "expected an object with a list \"steps\"";
        return std::nullopt;
    }
    // Unknown top-level keys are refused, so a misspelt one is reported rather than skipped.
    for (const auto& [key, value] : doc.items()) {
        (void)value;
        if (key != "steps") {
            error = prefix + "unknown key \"" + key + "\" (a script has only \"steps\")";
            return std::nullopt;
        }
    }
    PlayScript script;
    const Json& steps = doc["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        try {
            script.steps.push_back(Step(steps[i], static_cast<int>(i)));
        } catch (const StepFault& f) {
            error = prefix + "step " + std::to_string(i) + " " + f.what;
            return std::nullopt;
        } catch (const Json::exception& e) {
            // An exception from the JSON library is a message of its own, hence the colon that the
            // StepFault text does without.
            error = prefix + "step " + std::to_string(i) + ": " + e.what();
            return std::nullopt;
        }
    }
    return script;
}

std::optional<PlayScript> ReadPlayScript(const std::string& path, std::string& error) {
    // Binary mode keeps line endings untranslated, so the limit and the parser's offsets count the
    // file's own bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    // Read at most one byte past the limit: enough to tell a script that is too long, and a
    // device that never ends (/dev/zero) stops there too.
    std::string text;
    char chunk[1 << 16];
    // The last, short read fails but still delivers bytes, so gcount decides: a file of 70000
    // bytes gives 65536, then 4464, then 0, which ends the loop. The text may pass the limit by up
    // to one chunk.
    while (text.size() <= kMaxScriptBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
        error = path + ": longer than " + std::to_string(kMaxScriptBytes >> 20) +
                " MB; that is no play script";
        return std::nullopt;
    }
    // Tests bad() and not fail(), because simply reaching the end of the file sets the fail bit
    // too.
    if (in.bad()) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    return ParsePlayScript(text, path, error);
}

}  // namespace ws
