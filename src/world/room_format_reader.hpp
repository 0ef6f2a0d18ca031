#pragma once
#include "base/data_errors.hpp"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>

class Room;
struct CellType;

// Reads a room's format.txt into a Room: the size, the grid of cell codes and
// the cell type records with their action records. The whole text is taken
// from its stream at once and read from memory, the grid straight through
// pointers, so a grid of millions of cells reads in a moment.
//
// Every fault is reported with the file and line; a file full of faults
// reports only its first few (action records included) and then how many
// more there were. What was read before a fault is kept, and the room never
// holds a code without a cell type.
class RoomFormatReader final {
public:
    // A grid larger than this, or a code above the highest code allowed, would
    // ask for memory no room needs: such a file is refused rather than believed.
    static constexpr std::int64_t maxCellCount = 4096 * 4096;
    static constexpr int maxCellCode = 65535;

    // `path` names the text in reports.
    RoomFormatReader(std::istream& source, const std::string& path);
    // The same over the whole text already in memory, taken over without a copy.
    RoomFormatReader(std::string text, const std::string& path);
    RoomFormatReader(const RoomFormatReader&) = delete;
    RoomFormatReader& operator=(const RoomFormatReader&) = delete;
    ~RoomFormatReader();

    // Reads the text into `room` (which holds no grid yet). False when it
    // gives no usable size: nothing is read then, and `room` is left as it was.
    bool readInto(Room& room);

private:
    enum class Stop { Done, Failed, OutOfRange };

    // Reads up to `count` whitespace-separated decimal integers into `into`,
    // each exactly as `in >> value` reads it (the same texts accepted, the same
    // stream state left behind), but straight from memory: a grid of a million
    // cells reads many times faster. Stops at the first number that fails
    // (Failed; nothing stored for it) or that lies outside low..high (OutOfRange;
    // stored, and counted in `done`), with the stream right after it.
    Stop readInts(int* into, std::size_t count, std::size_t& done, int low, int high);
    bool readInt(int& value);
    void report(const std::string& message);

    bool readSize(Room& room);
    int readCells(Room& room);
    void readCellTypes(Room& room, int highestCode);
    bool readActions(int count, CellType* into);

    class Text;
    std::unique_ptr<Text> content;
    std::istream in;   // over `content`: action records and line numbers read through it
    DataSource file;
    DataSource::Lines lines;
};
