#include "engine/services/json_file.h"

#include <algorithm>

namespace gloam {
namespace {

void Place(std::string_view text, size_t byte, JsonError& e) {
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
    if (size_t dash = m.find(" - "); dash != std::string::npos) m = m.substr(dash + 3);
    if (size_t semi = m.find("; "); semi != std::string::npos) m.resize(semi);
    return m;
}

// Builds the value as nlohmann's own DOM builder does, refusing depth on the way down.
template <class J>
class DepthLimitedSax {
public:
    explicit DepthLimitedSax(J& out) : dom_(out, false) {}
    using number_integer_t = typename J::number_integer_t;
    using number_unsigned_t = typename J::number_unsigned_t;
    using number_float_t = typename J::number_float_t;
    using string_t = typename J::string_t;
    using binary_t = typename J::binary_t;

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return dom_.number_float(v, s); }
    bool string(string_t& v) { return dom_.string(v); }
    bool binary(binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return Deeper() && dom_.start_object(n); }
    bool key(string_t& v) { return dom_.key(v); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Deeper() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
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

private:
    bool Deeper() {
        if (++depth_ <= kMaxJsonDepth) return true;
        tooDeep_ = true;
        return false;
    }
    nlohmann::detail::json_sax_dom_parser<J> dom_;
    int depth_ = 0;
    bool tooDeep_ = false, failed_ = false;
    size_t byte_ = 0;
    std::string reason_;
};

template <class J>
bool Parse(std::string_view text, const std::string& file, J& out, JsonError& error) {
    J value;
    DepthLimitedSax<J> sax(value);
    bool ok = J::sax_parse(text.begin(), text.end(), &sax, nlohmann::detail::input_format_t::json,
                           true, false);
    if (ok && !sax.failed() && !sax.tooDeep()) {
        out = std::move(value);
        return true;
    }
    error = JsonError{file, 0, 0, {}};
    if (sax.tooDeep()) {
        Place(text, DeepPlace(text), error);
        error.what = "nested deeper than " + std::to_string(kMaxJsonDepth);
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
