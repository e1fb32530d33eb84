/*
 * Walks C++ source once from front to back and gathers its string literals and included file names
 * with their line numbers. One position moves through the text: each step looks at the character
 * there and hands over to the reader for a comment, a raw string, a quoted text or a directive,
 * which leaves the position after what it read. The readers share the line count and a flag that
 * decides whether a # opens a directive.
 */
#include "SourceScan.h"

#include <cctype>

namespace escort::test {

namespace {

bool identifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

class Scanner {
public:
    explicit Scanner(std::string_view source) : s_(source) { }

    SourceNames scan()
    {
        while (at_ < s_.size()) step();
        // The names are moved out, so a Scanner serves for one scan.
        return std::move(names_);
    }

private:
    void step()
    {
        const char c = s_[at_];
        if (c == '\n') {
            ++line_;
            ++at_;
            lineStart_ = true;
        } else if (c == '#' && lineStart_) {
            directive();
        } else if (s_.substr(at_, 2) == "//") {
            // Stops on the newline, not past it, so the next step counts the line and lets a
            // directive open again.
            skipTo("\n", false);
        } else if (s_.substr(at_, 2) == "/*") {
            // The line-start flag stays as it was, so a # after a leading block comment still
            // opens a directive.
            skipTo("*/", true);
        } else if (c == 'R' && at_ + 1 < s_.size() && s_[at_ + 1] == '"' && rawPrefix()) {
            rawString();
        } else if (c == '"') {
            names_.literals.push_back({line_, quoted('"')});
        } else if (c == '\'' && !(at_ > 0 && std::isdigit(static_cast<unsigned char>(s_[at_ - 1])))) {
            quoted('\'');  // a character; after a digit, a digit separator
        } else {
            if (!std::isspace(static_cast<unsigned char>(c))) lineStart_ = false;
            ++at_;
        }
    }

    // R"( ... )" is raw unless the R ends a longer name; u8R, uR, UR and LR are raw too.
    bool rawPrefix() const
    {
        // In LR the L stands alone, so the string is raw; in myLR the y before the L makes it the
        // end of a longer name.
        if (at_ == 0 || !identifierChar(s_[at_ - 1])) return true;
        const std::string_view before = s_.substr(0, at_);
        for (const std::string_view prefix : {"u8", "u", "U", "L"})
            if (before.ends_with(prefix) &&
                (before.size() == prefix.size() || !identifierChar(before[before.size() - prefix.size() - 1])))
                return true;
        return false;
    }

    void skipTo(std::string_view end, bool past)
    {
        const auto found = s_.find(end, at_ + 2);
        const std::size_t stop = found == std::string_view::npos ? s_.size() : found + (past ? end.size() : 0);
        for (std::size_t i = at_; i < stop; ++i) line_ += s_[i] == '\n';
        at_ = stop;
    }

    // From the quote at `at_` to its closing one; the text between.
    std::string quoted(char quote)
    {
        std::string text;
        ++at_;
        while (at_ < s_.size() && s_[at_] != quote && s_[at_] != '\n') {
            // A backslash takes the next character with it, so an escaped quote does not end the
            // text.
            if (s_[at_] == '\\' && at_ + 1 < s_.size()) text += s_[at_++];
            text += s_[at_++];
        }
        ++at_;
        lineStart_ = false;
        return text;
    }

    void rawString()
    {
        const std::size_t open = s_.find('(', at_ + 2);
        if (open == std::string_view::npos) {
            at_ = s_.size();
            return;
        }
        // For R"x(a)x" the delimiter is x, so the text runs until )x" and a plain quote inside
        // does not end it.
        const std::string close = ")" + std::string(s_.substr(at_ + 2, open - at_ - 2)) + "\"";
        const std::size_t end = s_.find(close, open);
        const std::size_t stop = end == std::string_view::npos ? s_.size() : end;
        names_.literals.push_back({line_, std::string(s_.substr(open + 1, stop - open - 1))});
        // Counted after the literal is stored, so a text of several lines is reported at its
        // first.
        for (std::size_t i = at_; i < stop; ++i) line_ += s_[i] == '\n';
        at_ = end == std::string_view::npos ? s_.size() : end + close.size();
        lineStart_ = false;
    }

    // A preprocessor line: an #include names a file; other directives are read as code.
    void directive()
    {
        std::size_t i = at_ + 1;
        while (i < s_.size() && (s_[i] == ' ' || s_[i] == '\t')) ++i;
        if (s_.substr(i, 7) != "include") {
            // Passes the # alone, so a string in a #define is still collected by later steps.
            lineStart_ = false;
            ++at_;
            return;
        }
        i += 7;
        while (i < s_.size() && (s_[i] == ' ' || s_[i] == '\t')) ++i;
        const char open = i < s_.size() ? s_[i] : '\n';
        const char close = open == '<' ? '>' : '"';
        const std::size_t end = (open == '"' || open == '<') ? s_.find(close, i + 1) : std::string_view::npos;
        if (end != std::string_view::npos)
            names_.includes.push_back({line_, std::string(s_.substr(i + 1, end - i - 1))});
        // Going past the closing mark keeps the name from being read again as a literal.
        at_ = end == std::string_view::npos ? i : end + 1;
        lineStart_ = false;
    }

    std::string_view s_;
    std::size_t at_ = 0;
    int line_ = 1;
    bool lineStart_ = true;
    SourceNames names_;
};

}  // namespace

SourceNames namesIn(std::string_view source)
{
    return Scanner(source).scan();
}

}  // namespace escort::test
