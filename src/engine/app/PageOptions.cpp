/*
 * Reads a page's query string into options for the game. The string is cut at each & and each pair
 * at its first = while still encoded, and only then are key and value decoded, so an encoded & or
 * = stays part of its value. A value that does not fit its key leaves the option as it was and
 * adds a line to problems; unknown keys pass without one. For a key given twice the later good
 * value wins, except that watch adds up.
 */
#include "engine/app/PageOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace escort {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "+" is a space; "%41" is "A"; a "%" not followed by two hex digits stays as it is.
std::string decoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            // For %41 this is 4 * 16 + 1 = 65, the code of A. The result is not decoded again, so
            // %2541 gives the text %41.
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A name the save or a scene can have: letters, digits, "-" and "_", at most 64.
bool isName(const std::string& text)
{
    return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
        // The cast matters: isalnum takes no negative value but EOF, and a decoded byte such as
        // %E9 is negative where char is signed.
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
    });
}

template <class Number> std::optional<Number> wholeNumber(const std::string& text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared too: 12ab is
    // refused, as is a number too large for the type. A minus is refused even where Number is
    // signed.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty() || text[0] == '-') return std::nullopt;
    return value;
}

std::optional<bool> flag(const std::string& text)
{
    // An empty value means yes, so a bare mute in the query turns it on.
    if (text == "1" || text == "true" || text.empty()) return true;
    if (text == "0" || text == "false") return false;
    return std::nullopt;
}

}  // namespace

PageOptions readPageOptions(std::string_view query)
{
    PageOptions options;
    const auto refuse = [&](const std::string& key, const std::string& value, const char* wanted) {
        options.problems.push_back("escort: the page's address gives " + key + "=" + value.substr(0, 40) + ", not " +
            wanted + "; it is left out");
    };
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t equals = pair.find('=');
        const std::string key = decoded(pair.substr(0, equals));
        const std::string value = equals == std::string_view::npos ? "" : decoded(pair.substr(equals + 1));
        if (key == "scene") {
            if (isName(value))
                options.scene = value;
            else
                refuse(key, value, "a scene's name");
        } else if (key == "seed") {
            if (const auto seed = wholeNumber<std::uint64_t>(value))
                options.seed = seed;
            else
                refuse(key, value, "a whole number");
        } else if (key == "fixedFps") {
            if (const auto fps = wholeNumber<int>(value); fps && *fps >= 1 && *fps <= 1000)
                options.fixedFps = fps;
            else
                refuse(key, value, "frames a second from 1 to 1000");
        } else if (key == "trace" || key == "mute") {
            if (const auto on = flag(value))
                (key == "trace" ? options.trace : options.mute) = *on;
            else
                refuse(key, value, "1 or 0");
        } else if (key == "data") {
            if (isName(value))
                options.data = value;
            else
                refuse(key, value, "a name of letters, digits, - and _");
        } else if (key == "replay") {
            options.replay = value;
        } else if (key == "watch") {
            // Names as the scene spells them ("Sphere(Clone)" too), between commas.
            for (std::size_t from = 0; from <= value.size();) {
                // With no comma left, the name runs to the end of the value. A,,B gives A and B,
                // the empty name between them being skipped; after B, from is past the size and
                // the loop ends.
                const std::size_t comma = std::min(value.find(',', from), value.size());
                if (comma > from) options.watch.push_back(value.substr(from, comma - from));
                from = comma + 1;
            }
        }
        // Any other key is the page's own business.
    }
    return options;
}

}  // namespace escort
