// How field values are read from scene and template files: the readers shared by every kind
// of field, and the errors they give.
#include "engine/core/FieldTraits.h"

#include <cmath>

namespace escort {

// Only numbers and texts are quoted in full; a list or an object is just named, so a large one
// cannot flood the error message.
std::string describeJsonType(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "true/false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "the number " + value.dump();
    case Json::value_t::string:
        return "the text " + value.dump();
    case Json::value_t::array:
        return "a list";
    case Json::value_t::object:
        return "an object";
    default:
        return "an unreadable value";
    }
}

void wrongType(const char* expected, const Json& value)
{
    throw FieldError(std::string("expected ") + expected + ", found " + describeJsonType(value));
}

// Accepts from minimum to count numbers and writes only as many as the list holds, so the caller
// must preset the optional rest. Entries are written as they are checked: a bad third number
// leaves the first two already in out.
void loadNumbers(float* out, std::size_t count, std::size_t minimum, const Json& j, const char* what)
{
    if (!j.is_array() || j.size() < minimum || j.size() > count) wrongType(what, j);
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) wrongType(what, j);
        const double d = j[i].get<double>();
        // The bound lies well under the largest float, about 3.4e38, so the cast below cannot
        // overflow.
        if (!std::isfinite(d) || std::abs(d) > 1e30) throw FieldError("the number " + j[i].dump() + " is out of range");
        out[i] = static_cast<float>(d);
    }
}

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// A colour is [r, g, b] or [r, g, b, a] with values 0 to 1, or "#rrggbb" / "#rrggbbaa".
void FieldTraits<Color>::load(Color& v, const Json& j, ReferenceResolver&)
{
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float parts[4] = {0, 0, 0, 1};
            bool ok = true;
            // Each step takes one pair of digits: in "#ff8000", i = 2 reads "80", which is 128,
            // and stores 128 / 255, about 0.502, in parts[1].
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                const int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
                if (hi < 0 || lo < 0) ok = false;
                // A bad digit gives a meaningless number here, but ok is then false and v stays
                // untouched.
                parts[i / 2] = float(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                v = {parts[0], parts[1], parts[2], parts[3]};
                return;
            }
        }
        throw FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " + j.dump());
    }
    // Alpha starts at 1, so a list of three numbers gives an opaque colour.
    float parts[4] = {0, 0, 0, 1};
    loadNumbers(parts, 4, 3, j, "a colour [r, g, b] or [r, g, b, a]");
    v = {parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace escort
