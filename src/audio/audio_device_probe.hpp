#pragma once

// Asks OpenAL once whether the default output device can be opened. On a
// machine without one (a server, a test machine) the game then never creates
// a sound object, so OpenAL and the sound system stay quiet instead of
// printing their complaints for every sound.
class AudioDeviceProbe final {
public:
    // True when the default device opened (it is closed again at once). The
    // messages the sound libraries print while trying are kept off the error stream.
    static bool defaultDeviceOpens();
};
