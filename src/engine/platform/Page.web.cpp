/*
 * Passes text between the game and its page through a few C functions. Reads go through pageText,
 * which sizes the buffer; line streams gather characters and send each finished line by tellPage.
 */
#include "engine/platform/Page.h"

#include <streambuf>

namespace escort::platform {

namespace {

extern "C" {
int escort_page_query(char* out, int room);
void escort_tell_page(const char* name, const char* text, int withText);
void escort_console(const char* text);
int escort_save_folder(char* out, int room);
int escort_save_lock();
}

// A text the page hands over, whatever its length.
template <class Read> std::string pageText(Read read)
{
    std::string text(256, '\0');
    const int length = read(text.data(), int(text.size()));
    // The length leaves out the closing zero, so 255 characters fit in the first 256 bytes, while
    // 256 need a second read with room for 257.
    if (length >= int(text.size())) {
        text.resize(std::size_t(length) + 1);
        read(text.data(), int(text.size()));
    }
    text.resize(std::size_t(length));
    return text;
}

// Gathers a line at a time and hands each one over whole.
class LineBuffer final : public std::streambuf {
public:
    LineBuffer(std::string function, bool console) : function_(std::move(function)), console_(console) { }

protected:
    int overflow(int c) override
    {
        // No put area is set, so every character arrives here; an end-of-file mark carries none
        // and must not join the line.
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        if (c == '\n') {
            tellPage(function_, line_);
            if (console_) escort_console(line_.c_str());
            line_.clear();
        } else {
            line_ += char(c);
        }
        return c;
    }

private:
    std::string function_;
    bool console_;
    std::string line_;
};

class LineStream final : public std::ostream {
public:
    LineStream(std::string function, bool console) : std::ostream(nullptr), buffer_(std::move(function), console)
    {
        // The base is built before buffer_, so it starts with no buffer; attaching one here also
        // clears the error state that left.
        rdbuf(&buffer_);
    }

private:
    LineBuffer buffer_;
};

}  // namespace

std::string pageQuery()
{
    return pageText(escort_page_query);
}

void tellPage(std::string_view function, std::string_view text, bool withText)
{
    // A view need not end in a zero, so both are copied for the length of the call.
    escort_tell_page(std::string(function).c_str(), std::string(text).c_str(), withText ? 1 : 0);
}

std::unique_ptr<std::ostream> pageLines(std::string function, bool console)
{
    return std::make_unique<LineStream>(std::move(function), console);
}

PageSave pageSave()
{
    PageSave save;
    save.folder = pageText(escort_save_folder);
    const int lock = escort_save_lock();
    // Any answer but 0 or 1 counts as having no locks.
    save.lock = lock == 0 ? PageSave::Lock::Held
        : lock == 1       ? PageSave::Lock::HeldByAnotherTab
                          : PageSave::Lock::NoLocks;
    return save;
}

}  // namespace escort::platform
