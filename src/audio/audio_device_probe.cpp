#include "audio/audio_device_probe.hpp"

#include <AL/alc.h>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Points the error stream at /dev/null while it lives: the sound libraries
// write several lines there for a missing card, which says nothing to a player.
class QuietErrorStream final {
public:
    QuietErrorStream()
    {
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        const int nowhere = open("/dev/null", O_WRONLY);
        if (saved >= 0 && nowhere >= 0)
            dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0)
            close(nowhere);
    }
    ~QuietErrorStream()
    {
        std::fflush(stderr);
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            close(saved);
        }
    }
    QuietErrorStream(const QuietErrorStream&) = delete;
    QuietErrorStream& operator=(const QuietErrorStream&) = delete;

private:
    int saved = -1;
};
}

bool AudioDeviceProbe::defaultDeviceOpens()
{
    QuietErrorStream quiet;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return false;
    alcCloseDevice(device);
    return true;
}
