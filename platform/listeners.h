// C++ callbacks added at run time to something that calls them later: a button's click, a
// slider's change, an ad's events.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace ws {

// Listeners belong to the live object: a copy (a clone of a template) starts with none.
template <typename... A>
class Listeners {
public:
    Listeners() = default;
    Listeners(const Listeners&) {}
    Listeners& operator=(const Listeners&) { return *this; }

    int AddListener(std::function<void(A...)> fn) {
        entries_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { entries_.clear(); }
    size_t count() const { return entries_.size(); }
    // Over a copy, so that a listener may add or remove listeners.
    void Invoke(A... args) const {
        std::vector<Entry> now = entries_;
        for (const Entry& e : now) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        std::function<void(A...)> fn;
    };
    std::vector<Entry> entries_;
    int lastId_ = 0;
};

}  // namespace ws
