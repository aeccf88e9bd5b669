#include "IntegerScanner.h"

#include <cstdint>
#include <limits>
#include <string>

namespace {

bool is_space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

} // namespace

IntegerScanner::IntegerScanner(std::streambuf* buffer)
    : buffer(buffer)
{
}

IntegerScanner::Result IntegerScanner::next(int& value)
{
    // A file stream's buffer throws when the operating system refuses the
    // read (a folder opened as a file, for one); that is just the end of the
    // readable input.
    try {
        return scan(value);
    } catch (...) {
        return Result::END;
    }
}

IntegerScanner::Result IntegerScanner::scan(int& value)
{
    using traits = std::char_traits<char>;
    if (buffer == nullptr)
        return Result::END;
    int c = buffer->sgetc();
    while (c != traits::eof() && is_space(c))
        c = buffer->snextc();
    if (c == traits::eof())
        return Result::END;

    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = buffer->snextc();
    }
    if (!is_digit(c))
        return Result::NOT_A_NUMBER;

    // The magnitude stops growing once it is past the 32-bit range, so any
    // number of digits can be read without overflow.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    std::int64_t magnitude = 0;
    while (is_digit(c)) {
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (c - '0');
        c = buffer->snextc();
    }
    std::int64_t const signed_value = negative ? -magnitude : magnitude;
    if (signed_value > std::numeric_limits<int>::max() || signed_value < std::numeric_limits<int>::min())
        return Result::OUT_OF_RANGE;
    value = static_cast<int>(signed_value);
    return Result::VALUE;
}
