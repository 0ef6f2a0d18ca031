#pragma once
#include <SFML/System/InputStream.hpp>

#include <cstdint>
#include <string>

// An asset read piece by piece (a music track streamed while it plays) through
// the same checks as AssetFiles::readWhole: opened without waiting, it must be
// a regular file of at most the size its reader accepts, and it is never read
// beyond the length it had when it was opened, however it changes later.
class CheckedFileStream final : public sf::InputStream {
public:
    CheckedFileStream() = default;
    ~CheckedFileStream() override;
    CheckedFileStream(const CheckedFileStream&) = delete;
    CheckedFileStream& operator=(const CheckedFileStream&) = delete;

    // False when the file is missing (nothing reported) or refused (reported
    // with its path); the stream then reads nothing.
    bool open(const std::string& path, std::uint64_t maxBytes);
    bool isOpen() const { return fd >= 0; }
    // Lets go of the file; the stream reads nothing until opened again.
    void close();

    sf::Int64 read(void* data, sf::Int64 size) override;
    // Any position from 0 to the file's length; -1 for any other.
    sf::Int64 seek(sf::Int64 position) override;
    sf::Int64 tell() override;
    sf::Int64 getSize() override;

private:
    int fd = -1;
    sf::Int64 length = 0;
    sf::Int64 position = 0;
};
