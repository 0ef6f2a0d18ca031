/*
 * Writes data-file problems to the error stream under a mutex, and finds the line a stream is
 * positioned on by rescanning from the start.
 */
#include "core/data_errors.hpp"

#include <iostream>
#include <mutex>

void DataErrors::report(const std::string& path, int line, const std::string& message)
{
    // Reports from several threads come out as whole lines, not interleaved.
    static std::mutex outputLock;
    std::lock_guard<std::mutex> guard(outputLock);
    std::cerr << (path.empty() ? std::string("<data>") : path);
    if (line > 0)
        std::cerr << ':' << line;
    std::cerr << ": " << message << std::endl;
}

int DataErrors::lineAt(std::istream& stream)
{
    const std::ios::iostate oldState = stream.rdstate();
    // tellg fails on a stream whose fail bit is set, so the state is cleared first and restored at
    // the end.
    stream.clear();
    const std::streampos here = stream.tellg();
    if (here == std::streampos(-1)) {
        stream.setstate(oldState);
        return 0;
    }
    stream.seekg(0);
    int line = 1;
    for (std::streamoff i = 0; i < static_cast<std::streamoff>(here); ++i) {
        int c = stream.get();
        if (c == std::char_traits<char>::eof())
            break;
        if (c == '\n')
            ++line;
    }
    stream.clear();
    stream.seekg(here);
    stream.setstate(oldState);
    return line;
}
