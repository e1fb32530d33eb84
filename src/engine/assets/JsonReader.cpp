#include "engine/assets/JsonReader.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace escort {
namespace {

using Json = nlohmann::json;

// Deeper than any file of ours; nlohmann reads deeper text without recursing.
constexpr int kDeepest = 256;
// Longer numbers are left to nlohmann, as are integers that might not fit 64 bits.
constexpr std::size_t kLongestNumber = 40;
constexpr std::size_t kMostIntegerDigits = 18;

// Reads one value at a time from the text; every read returns false, leaving `out` in any
// state, at the first thing it is not sure of.
class PlainReader {
public:
    explicit PlainReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) { }

    bool readWhole(Json& out)
    {
        skipSpace();
        if (!value(out, 0)) return false;
        skipSpace();
        return at_ == end_;
    }

private:
    bool value(Json& out, int depth)
    {
        if (at_ == end_) return false;
        switch (*at_) {
        case '{':
            return object(out, depth + 1);
        case '[':
            return array(out, depth + 1);
        case '"': {
            std::string text;
            if (!string(text)) return false;
            out = std::move(text);
            return true;
        }
        case 't':
            return word("true", out, true);
        case 'f':
            return word("false", out, false);
        case 'n':
            return word("null", out, nullptr);
        default:
            return number(out);
        }
    }

    bool object(Json& out, int depth)
    {
        if (depth > kDeepest) return false;
        ++at_;
        out = Json::object();
        auto& members = out.get_ref<Json::object_t&>();
        skipSpace();
        if (at_ != end_ && *at_ == '}') {
            ++at_;
            return true;
        }
        std::string key;
        for (;;) {
            skipSpace();
            if (at_ == end_ || *at_ != '"' || !string(key)) return false;
            skipSpace();
            if (at_ == end_ || *at_ != ':') return false;
            ++at_;
            skipSpace();
            // A key met again takes the later value, as nlohmann's does.
            if (!value(members[key], depth)) return false;
            skipSpace();
            if (at_ == end_) return false;
            if (*at_ == '}') {
                ++at_;
                return true;
            }
            if (*at_ != ',') return false;
            ++at_;
        }
    }

    bool array(Json& out, int depth)
    {
        if (depth > kDeepest) return false;
        ++at_;
        out = Json::array();
        auto& items = out.get_ref<Json::array_t&>();
        skipSpace();
        if (at_ != end_ && *at_ == ']') {
            ++at_;
            return true;
        }
        for (;;) {
            skipSpace();
            items.emplace_back();
            if (!value(items.back(), depth)) return false;
            skipSpace();
            if (at_ == end_) return false;
            if (*at_ == ']') {
                ++at_;
                return true;
            }
            if (*at_ != ',') return false;
            ++at_;
        }
    }

    // From the opening quote; ASCII and the escapes that stand for one ASCII character only.
    bool string(std::string& out)
    {
        ++at_;
        out.clear();
        for (;;) {
            const char* run = at_;
            while (at_ != end_ && plainLetter(*at_)) ++at_;
            out.append(run, at_);
            if (at_ == end_) return false;
            const char c = *at_++;
            if (c == '"') return true;
            if (c != '\\' || at_ == end_) return false;  // a control character, or beyond ASCII
            switch (*at_++) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            default:
                return false;  // \u, or not an escape at all
            }
        }
    }

    static bool plainLetter(char c)
    {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
    }

    template <typename Value> bool word(std::string_view spelled, Json& out, Value value)
    {
        if (std::size_t(end_ - at_) < spelled.size() || std::string_view(at_, spelled.size()) != spelled) return false;
        at_ += spelled.size();
        out = value;
        return true;
    }

    // JSON's grammar for numbers, and nlohmann's choice of type: a whole number is unsigned, or
    // signed when it has a minus; anything with a point or an exponent is a double, read by
    // strtod as nlohmann reads it.
    bool number(Json& out)
    {
        const char* const start = at_;
        if (at_ != end_ && *at_ == '-') ++at_;
        if (at_ == end_ || !digit(*at_)) return false;
        if (*at_ == '0') {
            ++at_;
        } else {
            while (at_ != end_ && digit(*at_)) ++at_;
        }
        bool whole = true;
        if (at_ != end_ && *at_ == '.') {
            whole = false;
            ++at_;
            if (!digits()) return false;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            whole = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (!digits()) return false;
        }
        const std::size_t length = std::size_t(at_ - start);
        if (length > kLongestNumber) return false;
        if (whole) {
            const bool negative = *start == '-';
            if (length - (negative ? 1 : 0) > kMostIntegerDigits) return false;
            if (negative) {
                std::int64_t n = 0;
                std::from_chars(start, at_, n);
                out = n;
            } else {
                std::uint64_t n = 0;
                std::from_chars(start, at_, n);
                out = n;
            }
            return true;
        }
        // nlohmann puts the locale's decimal point in place of the point before strtod.
        char spelled[kLongestNumber + 1];
        std::memcpy(spelled, start, length);
        spelled[length] = '\0';
        const char* point = std::localeconv()->decimal_point;
        if (point != nullptr && *point != '.')
            if (char* p = std::strchr(spelled, '.')) *p = *point;
        const double n = std::strtod(spelled, nullptr);
        if (!std::isfinite(n)) return false;
        out = n;
        return true;
    }

    bool digits()
    {
        if (at_ == end_ || !digit(*at_)) return false;
        while (at_ != end_ && digit(*at_)) ++at_;
        return true;
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }

    void skipSpace()
    {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    const char* at_;
    const char* const end_;
};

}  // namespace

std::optional<Json> readPlainJson(std::string_view text)
{
    Json value;
    if (!PlainReader(text).readWhole(value)) return std::nullopt;
    return value;
}

Json parseJson(std::string_view text)
{
    if (auto plain = readPlainJson(text)) return std::move(*plain);
    return Json::parse(text);
}

Json parseJsonOrDiscard(std::string_view text)
{
    if (auto plain = readPlainJson(text)) return std::move(*plain);
    return Json::parse(text, nullptr, false);
}

}  // namespace escort
