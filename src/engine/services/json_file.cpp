#include "engine/services/json_file.h"

#include <algorithm>
#include <vector>

namespace gloam {
namespace {

void Place(std::string_view text, size_t byte, JsonError& e) {
    // An error at the end of input may point one past the last character, hence size + 1.
    byte = std::min(byte, text.size() + 1);
    e.line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i + 1 < byte && i < text.size(); ++i)
        if (text[i] == '\n') {
            ++e.line;
            lineStart = i + 1;
        }
    e.column = int(byte - lineStart);
}

// Where the nesting first goes past the limit: found again by a flat scan,
// only once the parse has refused the text.
size_t DeepPlace(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skipping the escaped character keeps \" from ending the string; brackets inside
            // strings must not count as nesting.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i + 1;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// "syntax error while parsing value - unexpected end of input; expected ..."
// -> "unexpected end of input"
std::string Reason(const std::string& what) {
    std::string m = what;
    // The prefix goes first, then the tail; a message lacking either mark keeps that part whole.
    if (size_t dash = m.find(" - "); dash != std::string::npos) m = m.substr(dash + 3);
    if (size_t semi = m.find("; "); semi != std::string::npos) m.resize(semi);
    return m;
}

// Hands the parser one byte at a time and remembers the last one handed over,
// so that a key's callback can tell where in the text the key stands.
class TrackedChars {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    TrackedChars(const char* p, const char** last) : p_(p), last_(last) {}
    reference operator*() const {
        *last_ = p_;
        return *p_;
    }
    TrackedChars& operator++() {
        ++p_;
        return *this;
    }
    TrackedChars operator++(int) {
        TrackedChars was = *this;
        ++p_;
        return was;
    }
    bool operator==(const TrackedChars& o) const { return p_ == o.p_; }
    bool operator!=(const TrackedChars& o) const { return p_ != o.p_; }

private:
    const char* p_;
    const char** last_;
};

// A new key of an object; false, with `key` untouched, when the object has it already.
template <class J>
J* AddKey(typename J::object_t& object, typename J::string_t& key) {
    if constexpr (requires { object.try_emplace(std::move(key)); }) {
        auto [it, fresh] = object.try_emplace(std::move(key));
        return fresh ? &it->second : nullptr;
    } else {
        auto [it, fresh] = object.emplace(std::move(key), J());
        return fresh ? &it->second : nullptr;
    }
}

// Builds the value, refusing depth on the way down and a key that its object
// already holds (the last would silently win).
template <class J>
class CheckedBuilder {
public:
    // `last`, when given, tells where the parser has read to (see TrackedChars).
    CheckedBuilder(J& out, const char* const* last) : root_(out), last_(last) {}
    using number_integer_t = typename J::number_integer_t;
    using number_unsigned_t = typename J::number_unsigned_t;
    using number_float_t = typename J::number_float_t;
    using string_t = typename J::string_t;
    using binary_t = typename J::binary_t;

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(number_integer_t v) { return Put(v); }
    bool number_unsigned(number_unsigned_t v) { return Put(v); }
    bool number_float(number_float_t v, const string_t&) { return Put(v); }
    bool string(string_t& v) { return Put(std::move(v)); }
    bool binary(binary_t& v) { return Put(J::binary(std::move(v))); }
    bool start_object(std::size_t) { return Deeper() && Open(J::value_t::object); }
    bool key(string_t& k) {
        slot_ = AddKey<J>(*stack_.back()->template get_ptr<typename J::object_t*>(), k);
        if (slot_) return true;
        duplicate_ = k;
        duplicated_ = true;
        if (last_) duplicateEnd_ = *last_;  // the key's closing quote
        return false;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Deeper() && Open(J::value_t::array); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& e) {
        failed_ = true;
        byte_ = byte;
        reason_ = Reason(e.what());
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    bool failed() const { return failed_; }
    size_t byte() const { return byte_; }
    const std::string& reason() const { return reason_; }
    // The key given twice, and where its second copy ends (when told where the parser is).
    bool duplicated() const { return duplicated_; }
    const std::string& duplicate() const { return duplicate_; }
    const char* duplicateEnd() const { return duplicateEnd_; }

private:
    template <class V>
    J* Store(V&& v) {
        if (stack_.empty()) {
            root_ = J(std::forward<V>(v));
            return &root_;
        }
        J& top = *stack_.back();
        if (top.is_array()) {
            auto& array = *top.template get_ptr<typename J::array_t*>();
            array.emplace_back(std::forward<V>(v));
            return &array.back();
        }
        *slot_ = J(std::forward<V>(v));
        return slot_;
    }
    template <class V>
    bool Put(V&& v) {
        Store(std::forward<V>(v));
        return true;
    }
    bool Open(typename J::value_t kind) {
        stack_.push_back(Store(kind));
        return true;
    }
    bool Close() {
        --depth_;
        stack_.pop_back();
        return true;
    }
    bool Deeper() {
        if (++depth_ <= kMaxJsonDepth) return true;
        tooDeep_ = true;
        return false;
    }
    J& root_;
    const char* const* last_;
    std::vector<J*> stack_;
    J* slot_ = nullptr;  // the value of the key just read
    int depth_ = 0;
    bool tooDeep_ = false, failed_ = false;
    size_t byte_ = 0;
    std::string reason_;
    std::string duplicate_;
    bool duplicated_ = false;
    const char* duplicateEnd_ = nullptr;
};

// The opening quote of the string whose closing quote is at `close`: the
// first quote before it that no backslash escapes.
size_t OpeningQuote(std::string_view text, size_t close) {
    for (size_t i = close; i-- > 0;) {
        if (text[i] != '"') continue;
        size_t slashes = 0;
        while (slashes < i && text[i - 1 - slashes] == '\\') ++slashes;
        if (slashes % 2 == 0) return i;
    }
    return 0;
}

template <class J>
bool Parse(std::string_view text, const std::string& file, J& out, JsonError& error) {
    J value;
    CheckedBuilder<J> sax(value, nullptr);
    const char* begin = text.data();
    const char* end = begin + text.size();
    bool ok = J::sax_parse(begin, end, &sax, nlohmann::detail::input_format_t::json, true, false);
    if (ok && !sax.failed() && !sax.tooDeep() && !sax.duplicated()) {
        out = std::move(value);
        return true;
    }
    error = JsonError{file, 0, 0, {}};
    if (sax.tooDeep()) {
        Place(text, DeepPlace(text), error);
        error.what = "nested deeper than " + std::to_string(kMaxJsonDepth);
    } else if (sax.duplicated()) {
        // Parsed again counting the bytes, which only a refused text pays for.
        const char* last = begin;
        J again;
        CheckedBuilder<J> counted(again, &last);
        J::sax_parse(TrackedChars(begin, &last), TrackedChars(end, &last), &counted,
                     nlohmann::detail::input_format_t::json, true, false);
        size_t close = counted.duplicateEnd() ? size_t(counted.duplicateEnd() - begin) : 0;
        Place(text, OpeningQuote(text, close) + 1, error);
        error.what =
            "duplicate key " + J(sax.duplicate()).dump(-1, ' ', false, J::error_handler_t::replace);
    } else {
        Place(text, sax.byte(), error);
        error.what = sax.reason();
    }
    // The half-built value can be deep only up to the limit; dropping it is safe.
    return false;
}

template <class J>
bool ParseFile(const std::string& path, const FileKind& kind, J& out, JsonError& error) {
    std::string text, why;
    if (ReadWholeFile(path, kind, text, &why) != ReadResult::Read) {
        error = JsonError{path, 0, 0, "cannot read the file (" + why + ")"};
        return false;
    }
    return Parse(text, path, out, error);
}

}  // namespace

std::string JsonError::Message() const {
    if (line == 0) return what;
    return "not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
           ": " + what;
}

bool ParseJsonText(std::string_view text, const std::string& file, nlohmann::json& out,
                   JsonError& error) {
    return Parse(text, file, out, error);
}

bool ParseJsonText(std::string_view text, const std::string& file, nlohmann::ordered_json& out,
                   JsonError& error) {
    return Parse(text, file, out, error);
}

bool ParseJsonFile(const std::string& path, const FileKind& kind, nlohmann::json& out,
                   JsonError& error) {
    return ParseFile(path, kind, out, error);
}

bool ParseJsonFile(const std::string& path, const FileKind& kind, nlohmann::ordered_json& out,
                   JsonError& error) {
    return ParseFile(path, kind, out, error);
}

}  // namespace gloam
