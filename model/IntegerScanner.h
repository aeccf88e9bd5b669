#pragma once

#include <streambuf>

// Reads whitespace-separated decimal integers from a stream buffer the way
// formatted stream input does (optional sign, then digits, stopping at the
// first other character), but tells a number that does not fit in 32 bits,
// something that is not a number and the end of the input apart, and never
// throws.
class IntegerScanner {
public:
    enum class Result { VALUE, OUT_OF_RANGE, NOT_A_NUMBER, END };

    explicit IntegerScanner(std::streambuf* buffer);

    IntegerScanner(IntegerScanner const&) = delete;
    IntegerScanner& operator=(IntegerScanner const&) = delete;

    // On VALUE stores the number in value; otherwise leaves value alone.
    Result next(int& value);

private:
    Result scan(int& value);

    std::streambuf* buffer;
};
