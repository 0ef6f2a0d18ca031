#include "save/save_writer.hpp"

#include "base/data_errors.hpp"
#include "base/png_writer.hpp"
#include "save/save_disk_platform.hpp"
#include "save/save_folder_names.hpp"
#include "save/save_folder_writer.hpp"

namespace {
const char* const pictureFile = "thumbnail.png";
}

SaveWriter::~SaveWriter()
{
    wait();
}

SaveWriter::Write& SaveWriter::next()
{
    wait();
    return write;
}

void SaveWriter::start(Pace pace)
{
    wait();
    finished.store(false, std::memory_order_relaxed);
    reachedDisk = false;
    started = true;
    // The thread is started and joined by the game thread alone; joining it is
    // what hands the outcome (and the buffers) back.
    worker = std::thread([this, pace] {
        if (pace == Pace::background)
            SaveDiskPlatform::yieldToTheGame();
        run();
        finished.store(true, std::memory_order_release);
    });
}

SaveWriter::Outcome SaveWriter::poll()
{
    if (!started)
        return Outcome::idle;
    if (!finished.load(std::memory_order_acquire))
        return Outcome::writing;
    return collect();
}

SaveWriter::Outcome SaveWriter::wait()
{
    if (!started)
        return Outcome::idle;
    return collect();
}

SaveWriter::Outcome SaveWriter::collect()
{
    worker.join();
    started = false;
    return reachedDisk ? Outcome::written : Outcome::failed;
}

// On the worker thread: the steps SaveFolderWriter describes, in its order.
void SaveWriter::run()
{
    SaveFolderWriter folder(write.saveName);
    bool pictureSaved = false;
    if (folder.ok() && !write.pixels.empty()) {
        if (PngWriter::encode(write.pixels.data(), write.pictureSize, PngWriter::Rows::bottomUp, pictureBytes))
            pictureSaved = folder.writePicture(pictureFile, pictureBytes);
        else
            DataErrors::report(SaveFolderNames::newFolderOf(write.saveName) + "/" + pictureFile, 0,
                               "the picture could not be encoded");
    }
    // Without a new picture the folder keeps its old one rather than none.
    if (!pictureSaved)
        folder.keepOldFile(pictureFile);
    for (const auto& [name, content] : write.files)
        folder.writeFile(name, content);
    reachedDisk = folder.commit();
}
