#include "world/room_format_reader.hpp"

#include "base/integer_scan.hpp"
#include "script/action.hpp"
#include "script/action_reader.hpp"
#include "world/room.hpp"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>

namespace {
std::string text(long long value)
{
    return std::to_string(value);
}

// The blanks that formatted input skips in the classic locale, as a table: the
// grid reader asks for every byte of the grid.
struct Blanks {
    bool table[256] = {};
    constexpr Blanks()
    {
        for (const unsigned char c : {' ', '\n', '\t', '\r', '\v', '\f'})
            table[c] = true;
    }
};
constexpr Blanks blanks;

bool isFormatSpace(char c)
{
    return blanks.table[static_cast<unsigned char>(c)];
}

bool isDigit(char c)
{
    return static_cast<unsigned char>(c - '0') <= 9;
}
}

// The whole format text, taken from its stream in large blocks and then read
// from memory: the grid straight through pointers, everything else (and the
// line numbers of reports) through an ordinary stream over it.
class RoomFormatReader::Text final : public std::streambuf {
public:
    explicit Text(std::istream& source)
    {
        if (source.good()) {
            takeAll(*source.rdbuf());
            source.setstate(std::ios::eofbit);
        }
        setg(content.data(), content.data(), content.data() + content.size());
    }
    explicit Text(std::string whole) : content(std::move(whole))
    {
        setg(content.data(), content.data(), content.data() + content.size());
    }

    const char* position() const { return gptr(); }
    const char* end() const { return egptr(); }
    void moveTo(const char* at) { setg(eback(), eback() + (at - eback()), egptr()); }

protected:
    pos_type seekoff(off_type offset, std::ios::seekdir from, std::ios::openmode which) override
    {
        const off_type base = from == std::ios::beg ? 0 : from == std::ios::cur ? gptr() - eback() : egptr() - eback();
        const off_type target = base + offset;
        if (!(which & std::ios::in) || target < 0 || target > egptr() - eback())
            return pos_type(off_type(-1));
        setg(eback(), eback() + target, egptr());
        return pos_type(target);
    }
    pos_type seekpos(pos_type at, std::ios::openmode which) override
    {
        return seekoff(off_type(at), std::ios::beg, which);
    }

private:
    // Block by block to the end, never sized from a seek: a folder seeks to
    // 2^63 - 1 and a sparse file to any size. What the stream says it holds
    // ready is only a hint for the first reservation, and a bounded one.
    void takeAll(std::streambuf& from)
    {
        constexpr std::streamsize largestHint = std::streamsize(64) << 20;
        const std::streamsize ready = from.in_avail();
        if (ready > 0)
            content.reserve(static_cast<std::size_t>(std::min(ready, largestHint)));
        char block[65536];
        while (true) {
            // Into the room already reserved while there is some, else through a block.
            const std::size_t before = content.size();
            const std::size_t spare = content.capacity() - before;
            std::streamsize got = 0;
            if (spare > 0) {
                content.resize(content.capacity());
                got = from.sgetn(content.data() + before, static_cast<std::streamsize>(spare));
                content.resize(before + static_cast<std::size_t>(std::max<std::streamsize>(got, 0)));
            } else {
                got = from.sgetn(block, sizeof block);
                if (got > 0)
                    content.append(block, static_cast<std::size_t>(got));
            }
            if (got <= 0)
                return;
        }
    }

    std::string content;
};

RoomFormatReader::RoomFormatReader(std::istream& source, const std::string& path)
    : content(std::make_unique<Text>(source)), in(content.get()), file(path), lines(file)
{
    if (!source.good() && !source.eof())
        in.setstate(std::ios::failbit);
}

RoomFormatReader::RoomFormatReader(std::string text, const std::string& path)
    : content(std::make_unique<Text>(std::move(text))), in(content.get()), file(path), lines(file)
{
}

RoomFormatReader::~RoomFormatReader() = default;

void RoomFormatReader::report(const std::string& message)
{
    lines.report(in, message);
}

RoomFormatReader::Stop RoomFormatReader::readInts(int* into, std::size_t count, std::size_t& done, int low, int high)
{
    done = 0;
    if (!in.good()) {
        in.setstate(std::ios::failbit);
        return Stop::Failed;
    }
    const char* at = content->position();
    const char* const end = content->end();
    Stop stop = Stop::Done;
    while (done < count) {
        while (at != end && isFormatSpace(*at))
            ++at;
        // A grid is mostly short unsigned numbers: up to nine digits are taken
        // here, anything else (a sign, a longer number, no digit) by IntegerScan.
        int value = 0;
        const char* digit = at;
        const char* const shortEnd = end - at > 9 ? at + 9 : end;
        while (digit != shortEnd && isDigit(*digit))
            value = value * 10 + (*digit++ - '0');
        if (digit != at && (digit == end || !isDigit(*digit))) {
            at = digit;
        } else {
            const IntegerScan scan = IntegerScan::read(at, end, std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max());
            at = scan.next;
            if (scan.result != IntegerScan::Result::Number) {
                stop = Stop::Failed;
                break;
            }
            value = static_cast<int>(scan.value);
        }
        into[done++] = value;
        if (value < low || value > high) {
            stop = Stop::OutOfRange;
            break;
        }
        // A number that ends the text leaves the stream at its end: the next one fails.
        if (at == end && done < count) {
            stop = Stop::Failed;
            break;
        }
    }
    content->moveTo(at);
    if (at == end)
        in.setstate(std::ios::eofbit);
    if (stop == Stop::Failed)
        in.setstate(std::ios::failbit);
    return stop;
}

bool RoomFormatReader::readInt(int& value)
{
    std::size_t done = 0;
    return readInts(&value, 1, done, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()) ==
           Stop::Done;
}

bool RoomFormatReader::readInto(Room& room)
{
    if (!readSize(room))
        return false;
    const int highestCode = readCells(room);
    room.cellTypes.resize(static_cast<std::size_t>(highestCode) + 1);
    // A grid cut short has been reported; no record can follow it.
    if (in.fail())
        return true;
    readCellTypes(room, highestCode);
    return true;
}

bool RoomFormatReader::readSize(Room& room)
{
    int rows = 0;
    int columns = 0;
    if (!(readInt(rows) && readInt(columns))) {
        report("the room size (height, width) is missing or not a number; the room is one solid cell");
        return false;
    }
    if (rows <= 0 || columns <= 0) {
        report("room size " + text(rows) + " x " + text(columns) +
                      " (height x width) has no cells; the room is one solid cell");
        return false;
    }
    if (static_cast<std::int64_t>(rows) * columns > maxCellCount) {
        report("room size " + text(rows) + " x " + text(columns) + " is larger than " + text(maxCellCount) +
                      " cells; the room is one solid cell");
        return false;
    }
    room.height = rows;
    room.width = columns;
    return true;
}

int RoomFormatReader::readCells(Room& room)
{
    const std::size_t count = static_cast<std::size_t>(room.width) * static_cast<std::size_t>(room.height);
    // The codes are read a block at a time and kept in 16 bits, as no code goes
    // above 65535; the grid grows block by block, so a large one is written once.
    room.cells.clear();
    room.cells.reserve(count);
    int block[4096];
    int highest = 0;
    for (std::size_t i = 0; i < count;) {
        std::size_t done = 0;
        const std::size_t wanted = std::min(count - i, std::size(block));
        const Stop stop = readInts(block, wanted, done, 0, maxCellCode);
        if (stop == Stop::OutOfRange) {
            report("cell code " + text(block[done - 1]) + " is outside 0.." + text(maxCellCode) +
                          "; the cell gets code 0");
            block[done - 1] = 0;
        }
        room.cells.resize(i + done);
        Room::CellCode* const into = room.cells.data() + i;
        for (std::size_t k = 0; k < done; ++k) {
            into[k] = static_cast<Room::CellCode>(block[k]);
            highest = std::max(highest, block[k]);
        }
        i += done;
        if (stop == Stop::Failed) {
            report("the grid ends or holds something that is not a number after " + text(i) + " of " +
                          text(count) + " cell codes; the other cells get code 0");
            break;
        }
    }
    room.cells.resize(count);
    return highest;
}

void RoomFormatReader::readCellTypes(Room& room, int highestCode)
{
    const int needed = highestCode + 1;
    for (int record = 0; record < needed; ++record) {
        int code = 0;
        int shape = 0;
        int actionCount = 0;
        if (!(readInt(code) && readInt(shape) && readInt(actionCount))) {
            report("cell type record " + text(record + 1) + " of " + text(needed) +
                          " is missing or not three numbers (code, shape, action count)");
            return;
        }
        CellType* target = nullptr;
        if (code < 0 || code > highestCode) {
            report("cell type record names code " + text(code) + ", outside 0.." + text(highestCode) +
                          "; the record is skipped");
        } else {
            target = &room.cellTypes[static_cast<std::size_t>(code)];
            target->shape = shape;
        }
        if (actionCount < 0) {
            report("negative action count " + text(actionCount) + " for code " + text(code) +
                          "; no actions read");
            actionCount = 0;
        }
        if (!readActions(actionCount, target))
            return;
    }
}

bool RoomFormatReader::readActions(int count, CellType* into)
{
    for (int i = 0; i < count; ++i) {
        // A record that failed has been reported by the record reader.
        if (in.fail())
            return false;
        if ((in >> std::ws).eof()) {
            report("the file ends after " + text(i) + " of " + text(count) + " action records");
            return false;
        }
        std::unique_ptr<Action> action = readAction(in, lines);
        if (into)
            into->actions.push_back(std::move(action));
    }
    return !in.fail();
}
