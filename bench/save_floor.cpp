/*
 * Draws a drawable onto an off-screen surface and reads the pixels back with OpenGL into a buffer
 * kept for the object's life. It encodes them as a PNG into a kept string, then writes that and
 * the small files into a staging folder and flushes them. It then swaps the staging folder in for
 * the live one by renames and removes the old copy. The constructor sizes the pixel buffer and the
 * row pointers into it, so those buffers must keep their size afterwards.
 */
#include "save_floor.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/OpenGL.hpp>
#include <png.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr unsigned width = 800;
constexpr unsigned height = 600;

// libpng write callback: the io pointer is the string given to png_set_write_fn, so each encoded
// chunk is appended to it.
void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp)
{
}

// Loops because write may take fewer bytes than asked; stops on an error or a zero write, and
// returns silently if the file cannot be opened.
void writeFile(const fs::path& path, const std::string& content, bool flush)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
        if (written <= 0)
            break;
        done += static_cast<std::size_t>(written);
    }
    if (flush)
        ::fsync(fd);
    ::close(fd);
}

// Syncing the directory makes the names created or renamed in it durable, not just the files'
// contents.
void flushFolder(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
}   // namespace

KeptSaveFloor::KeptSaveFloor(const fs::path& savesFolder, std::vector<std::pair<std::string, std::string>> files)
    : saves(savesFolder),
      folder(savesFolder / "floor"),
      newFolder(savesFolder / ".floor.new"),
      oldFolder(savesFolder / ".floor.old"),
      smallFiles(std::move(files))
{
    fs::create_directories(saves);
    surface.create(width, height);
    // 800 x 600 x 4 = 1,920,000 bytes of RGBA.
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    rows.resize(height);
    // OpenGL gives the rows from the bottom up; the PNG takes them from the top.
    for (unsigned y = 0; y < height; ++y)
        rows[y] = pixels.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
}

void KeptSaveFloor::operator()(const sf::Drawable& world)
{
    surface.clear(sf::Color::Black);
    surface.draw(world);
    surface.display();
    // The surface's context must be current for glReadPixels to read from it.
    surface.setActive(true);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    surface.setActive(false);
    // When encoding fails, nothing on disk is touched.
    if (!encode())
        return;

    ::mkdir(newFolder.c_str(), 0755);
    const fs::path picture = newFolder / "thumbnail.png";
    const fs::path temporary = newFolder / ".thumbnail.tmp.png";
    writeFile(temporary, bytes, true);
    ::rename(temporary.c_str(), picture.c_str());
    for (const auto& [name, content] : smallFiles)
        writeFile(newFolder / name, content, true);
    flushFolder(newFolder);
    writeFile(newFolder / "complete.data", "text.data number.data meta.data thumbnail.png\n", false);
    flushFolder(newFolder);
    // Fails when there is no live folder yet (a first save), so there is then nothing to remove.
    const bool hadFolder = ::rename(folder.c_str(), oldFolder.c_str()) == 0;
    ::rename(newFolder.c_str(), folder.c_str());
    flushFolder(saves);
    if (hadFolder) {
        std::error_code ignored;
        fs::remove_all(oldFolder, ignored);
    }
}

fs::path KeptSaveFloor::picturePath() const
{
    return folder / "thumbnail.png";
}

bool KeptSaveFloor::encode()
{
    // Clearing keeps the string's capacity for the next save.
    bytes.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool done = false;
    // libpng jumps back here on an error, leaving done false; the structs are destroyed on both
    // paths.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &bytes, appendBytes, flushNothing);
        png_set_compression_level(png, Z_BEST_SPEED);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                     PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
        // Input rows carry a fourth byte after RGB, which libpng drops: each 3200-byte row is
        // written as 2400 bytes.
        png_set_filler(png, 0, PNG_FILLER_AFTER);
        png_write_image(png, const_cast<png_bytepp>(rows.data()));
        png_write_end(png, nullptr);
        done = true;
    }
    png_destroy_write_struct(&png, &info);
    return done;
}
